// The game's side of saving: the writes of one game step go to the store as one
// step (a kill keeps all of them or none), and the player is told when the store
// stops taking the progress and when it takes it again.

#include <algorithm>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/LevelCompletePopUp.h"
#include "ui/ThemePopUp.h"

namespace quillrow {
namespace {

using ::testing::UnorderedElementsAreArray;
using Popup = GeneralDataManager::Popup;

class SavingProgressTest : public ::testing::Test {
protected:
	SavingProgressTest() { fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1"); }

	void Start() {
		BuildGameScene(world);
		Step();
	}
	void Step(int frames = 1) {
		for (int i = 0; i < frames; ++i) {
			fake.clock.AdvanceSeconds(1.0 / 60);
			world.Step(1.0 / 60);
		}
	}
	// The keys written in each step of the store since the last ClearWrites.
	std::vector<std::set<std::string>> StepKeys() const {
		std::vector<std::set<std::string>> steps;
		for (const FakePrefs::Step& step : fake.prefs.Steps()) {
			std::set<std::string> keys;
			for (size_t i = step.first; i < step.first + step.count; ++i)
				keys.insert(fake.prefs.Writes()[i].key);
			steps.push_back(keys);
		}
		return steps;
	}
	std::vector<std::string> WrittenKeys() const {
		std::vector<std::string> keys;
		for (const FakePrefs::Write& write : fake.prefs.Writes())
			keys.push_back(write.key);
		return keys;
	}

	FakePlatform fake;
	World world{fake.GetPlatform()};
};

// Before: the counters and the reward were separate writes 2.25 s apart, so a kill
// between them kept a win without its reward, or (the wrap) a level counter
// without its file number.
TEST_F(SavingProgressTest, WinWritesBothCountersAndTheRewardInOneStep) {
	struct Case {
		int loadingLevel;
		std::set<std::string> keys;
	};
	const Case cases[] = {
		{12, {"CurrentLevel", "LoadingLevel", "CoinCount"}},
		{458, {"CurrentLevel", "LoadingLevel", "IsPlayingMirror", "CoinCount"}},  // the wrap to 100
	};
	Start();
	Step(8 * 60);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.loadingLevel);
		GeneralDataManager::SetCurrentLevel(c.loadingLevel);
		GeneralDataManager::SetLoadingLevel(c.loadingLevel);
		const int coins = GeneralDataManager::CoinCount();
		fake.prefs.ClearWrites();
		const int tidies = fake.prefs.Tidies();
		LevelCompletePopUp::RecordWin();
		ASSERT_EQ(StepKeys().size(), 1u);
		EXPECT_EQ(StepKeys()[0], c.keys);
		EXPECT_EQ(fake.prefs.Writes().size(), c.keys.size()) << "every write of the win is inside its step";
		EXPECT_EQ(fake.prefs.Tidies(), tidies + 1) << "the end of a level is a moment to fold the log back";
		const std::optional<LevelCompletePopUp::Win> win = LevelCompletePopUp::WaitingWin();
		ASSERT_TRUE(win.has_value());
		EXPECT_EQ(GeneralDataManager::CoinCount(), coins + win->reward);

		// The popup shows the reward the win paid, and pays nothing more.
		fake.prefs.ClearWrites();
		GameManager::Inst()->Show_Popup(Popup::LevelComplete, true);
		Step();
		const LevelCompletePopUp* popup = world.FindFirst<LevelCompletePopUp>();
		ASSERT_NE(popup, nullptr);
		EXPECT_EQ(popup->LevelRewardValue(), win->reward);
		EXPECT_EQ(GeneralDataManager::CoinCount(), coins + win->reward);
		EXPECT_EQ(std::count(WrittenKeys().begin(), WrittenKeys().end(), "CoinCount"), 0);
		EXPECT_FALSE(LevelCompletePopUp::WaitingWin().has_value());
		GameManager::Inst()->HideAllPopUp();
	}
}

// Before: the owned list was written only at a pause, so a kill after a purchase
// kept the coins paid and lost the theme.
TEST_F(SavingProgressTest, PurchaseWritesCoinsThemeAndOwnedListInOneStep) {
	Start();
	Step(8 * 60);
	fake.prefs.ClearWrites();
	ASSERT_TRUE(ThemePopUp::BuyTheme(150));
	ASSERT_EQ(StepKeys().size(), 1u);
	EXPECT_EQ(StepKeys()[0], (std::set<std::string>{"CoinCount", "CurrentTheme", "PurchaseTheme"}));
	EXPECT_EQ(fake.prefs.Writes().size(), 3u);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 50);
	const std::string owned = "[0," + std::to_string(GeneralDataManager::CurrentTheme()) + "]";
	EXPECT_EQ(fake.prefs.GetString("PurchaseTheme"), owned);
}

// The player is told once when the store stops taking the progress and once when
// it takes it again, never over the launch screen.
TEST_F(SavingProgressTest, PlayerIsToldOnceWhenProgressIsNotSavedAndWhenItIsAgain) {
	fake.prefs.SetRefusing(true);  // a store that could not be written from the start
	Start();
	Step(2 * 60);
	EXPECT_NE(GameManager::ToastMsg(), GeneralDataManager::NotSavingToast) << "shown under the launch screen";
	Step(7 * 60);
	EXPECT_EQ(GameManager::ToastMsg(), GeneralDataManager::NotSavingToast);
	GameManager::Inst()->Show_Toast("Not Enough Coins!");
	Step(10 * 60);
	EXPECT_EQ(GameManager::ToastMsg(), "Not Enough Coins!") << "told once, not again and again";

	fake.prefs.SetRefusing(false);
	Step();
	EXPECT_EQ(GameManager::ToastMsg(), GeneralDataManager::SavingAgainToast);
	GameManager::Inst()->Show_Toast("Not Enough Coins!");
	Step(60);
	EXPECT_EQ(GameManager::ToastMsg(), "Not Enough Coins!");
	fake.prefs.SetRefusing(true);  // the disk fills during play
	Step();
	EXPECT_EQ(GameManager::ToastMsg(), GeneralDataManager::NotSavingToast);
}

}  // namespace
}  // namespace quillrow
