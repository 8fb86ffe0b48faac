// The popup the command line opens: the level-end popups stand over a board of
// their own, as after a real loss or win, and opening them stores nothing.

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/StartPopup.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"

namespace quillrow {
namespace {

using Popup = GeneralDataManager::Popup;

// One row of three passengers of colour 1 and their boat, in both layouts.
constexpr const char* TinyLevel = R"({"gridX": 7, "gridY": 1,
	"cellMatrix": [{"cellArray": [{"passengers": [{"color": 1}]}, {"passengers": [{"color": 1}]},
		{"passengers": [{"color": 1}]}, {"passengers": []}, {"passengers": []}, {"passengers": []},
		{"passengers": []}]}],
	"newCellMatrix": [{"cellArray": [{"passengers": [{"color": 1}]}, {"passengers": [{"color": 1}]},
		{"passengers": [{"color": 1}]}, {"passengers": []}, {"passengers": []}, {"passengers": []},
		{"passengers": []}]}],
	"busConfigs": [{"color": 1, "passengerCapacity": 3, "reservedCount": 0}]})";

TEST(StartPopup, TheLevelEndPopupsComeOverABoardOfTheStoredLevel) {
	const struct {
		Popup popup;
		const char* field;  // what must be shown
		const char* text;   // and what it says, when a text
	} cases[] = {
		{Popup::GameOver, "GameOver/continueBtnObj", nullptr},
		{Popup::LevelComplete, "LevelComplete/levelNum", "Level 1"},
	};
	for (const auto& c : cases) {
		FakePlatform fake;
		fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1");
		fake.resources.SetText("LevelInfo/Level_1", TinyLevel);
		World world(fake.GetPlatform());
		BuildGameScene(world);
		world.Step(1.0 / 60);
		world.FindFirst<LaunchScreen>()->LoadNextScreen();
		for (int i = 0; i < 120; ++i)
			world.Step(1.0 / 60);
		OpenStartPopup(world, c.popup, 1.0 / 60);
		const char* name = GeneralDataManager::PopupName(c.popup);
		EXPECT_EQ(GeneralDataManager::ActiveScreen(), GeneralDataManager::Screens::GamePlay) << name;
		ASSERT_EQ(GeneralDataManager::CurrentOpenedPopupList(), std::vector<Popup>{c.popup}) << name;
		const Node* field = world.FindNode(c.field);
		ASSERT_NE(field, nullptr) << name;
		EXPECT_TRUE(field->IsShownInTree()) << name << ": " << c.field;
		if (c.text) {
			EXPECT_EQ(field->text->text, c.text) << name;
		}
		EXPECT_EQ(GeneralDataManager::CurrentLevel(), 1) << name << ": nothing of the progress is written";
		EXPECT_EQ(GeneralDataManager::LoadingLevel(), 1) << name;
	}
}

}  // namespace
}  // namespace quillrow
