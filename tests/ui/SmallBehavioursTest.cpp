// The small interface behaviours: a popup's backdrop closes it, spinners turn,
// marked objects are kept, panels keep to the safe area; and the theme shop's
// draw of a theme not owned.

#include <gtest/gtest.h>

#include <cmath>

#include "app/GameScene.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "ui/DoNotDestroyThis.h"
#include "ui/GameManager.h"
#include "ui/RotateZ.h"
#include "ui/SafeAreaRectTransform.h"
#include "ui/SceneBehaviours.h"
#include "ui/ThemePopUp.h"

namespace quillrow {
namespace {

// Checks small interface behaviours at three depths. The safe-area anchors and the backdrop rule
// are called directly as plain functions. The component tests each put a component on a node in a
// bare world, step it by this frame time and read the node back. The scene tests build the whole
// game scene, then open popups through the manager and tap nodes by id. Their outcome is read from
// state reached through static calls, so tests that loop over popups or seeds hide everything
// before the next round.
constexpr double Frame = 1.0 / 60;

TEST(SafeArea, AnchorsCoverExactlyTheReportedArea) {
	// An area is x, y, width, height, so the far anchor is the sum over the screen size: 60 + 2200
	// = 2260 of 2340. Y is not flipped.
	const struct {
		glm::vec4 area;
		glm::vec2 screen;
		glm::vec2 min, max;
	} cases[] = {
		{{0, 60, 1080, 2200}, {1080, 2340}, {0, 60.0f / 2340}, {1, 2260.0f / 2340}},
		{{90, 0, 2160, 1080}, {2340, 1080}, {90.0f / 2340, 0}, {2250.0f / 2340, 1}},
		{{0, 0, 1080, 1920}, {1080, 1920}, {0, 0}, {1, 1}},
		{{132, 102, 2532, 1068}, {2796, 1290}, {132.0f / 2796, 102.0f / 1290}, {2664.0f / 2796, 1170.0f / 1290}},
	};
	for (const auto& c : cases) {
		const auto [min, max] = SafeAreaRectTransform::AnchorsFor(c.area, c.screen);
		EXPECT_FLOAT_EQ(min.x, c.min.x);
		EXPECT_FLOAT_EQ(min.y, c.min.y);
		EXPECT_FLOAT_EQ(max.x, c.max.x);
		EXPECT_FLOAT_EQ(max.y, c.max.y);
	}
}

TEST(SafeArea, APanelFollowsTheAreaAndLeavesItsOffsetsAloneWhileItStays) {
	World world;
	world.SetScreen({1080, 2340}, {0, 60, 1080, 2200});
	Node& panel = world.CreateNode("panel");
	panel.rect = UiRect{};
	panel.AddComponent<SafeAreaRectTransform>();
	world.Step(Frame);
	EXPECT_FLOAT_EQ(panel.rect->anchorMin.y, 60.0f / 2340);
	EXPECT_FLOAT_EQ(panel.rect->anchorMax.y, 2260.0f / 2340);
	// Anything else may change the anchors in between; the same area is not applied again.
	panel.rect->anchorMin = {0.5f, 0.5f};
	world.Step(Frame);
	EXPECT_EQ(panel.rect->anchorMin, glm::vec2(0.5f, 0.5f));
	world.SetScreen({2340, 1080}, {90, 0, 2160, 1080});
	world.Step(Frame);
	EXPECT_FLOAT_EQ(panel.rect->anchorMin.x, 90.0f / 2340);
	EXPECT_FLOAT_EQ(panel.rect->anchorMax.x, 2250.0f / 2340);
	// The same area on a larger screen is a smaller part of it.
	world.SetScreen({4680, 1080}, {90, 0, 2160, 1080});
	// Only the screen width has changed here, so comparing areas alone would miss it: the right
	// edge stays at 2250 while its anchor halves.
	world.Step(Frame);
	EXPECT_FLOAT_EQ(panel.rect->anchorMax.x, 2250.0f / 4680);
}

TEST(RotateZ, TurnsFourHundredDegreesASecondTheNegativeWay) {
	World world;
	Node& spinner = world.CreateNode("spinner");
	spinner.AddComponent<RotateZ>();
	// Sixty frames of 1/60 s make one second, hence the full 400 degrees.
	for (int i = 0; i < 60; ++i)
		world.Step(Frame);
	// 400 degrees about -z is the same turn as 40 degrees back.
	const glm::quat expected = EulerToQuat({0, 0, -400});
	// A quaternion and its negative are the same rotation, so the sign of the dot product is
	// dropped.
	EXPECT_NEAR(std::abs(glm::dot(spinner.LocalRotation(), expected)), 1.0f, 1e-4f);
	EXPECT_NEAR(spinner.LocalEuler().z, -40.0f, 0.05f);
}

TEST(RotateZ, ATiltAtStartIsNegatedToo) {
	World world;
	Node& spinner = world.CreateNode("spinner");
	spinner.SetLocalEuler({10, 0, 0});
	// Zero speed takes the spin out, leaving only the tilt's change from 10 to -10.
	spinner.AddComponent<RotateZ>().speed = 0;
	world.Step(Frame);
	EXPECT_NEAR(std::abs(glm::dot(spinner.LocalRotation(), EulerToQuat({-10, 0, 0}))), 1.0f, 1e-5f);
}

TEST(DoNotDestroyThis, MarksItsObjectWhenItWakes) {
	World world;
	Node& kept = world.CreateNode("kept");
	// Goes through the same step without the component, showing that the mark belongs to one
	// object.
	Node& other = world.CreateNode("other");
	kept.AddComponent<DoNotDestroyThis>();
	world.Step(Frame);
	EXPECT_TRUE(DoNotDestroyThis::IsKept(kept));
	EXPECT_FALSE(DoNotDestroyThis::IsKept(other));
}

TEST(BackdropClose, ExactlyThePopupsTheBackKeyMayCloseCloseOnABackdropTap) {
	for (int i = 0; i < PopupKindCount; ++i) {
		const auto kind = static_cast<Popup>(i);
		// A popup kind added later is expected to close on a backdrop tap unless it is listed
		// here.
		const bool ownButtonsOnly = kind == Popup::RateUs || kind == Popup::LevelComplete || kind == Popup::GameOver ||
			kind == Popup::DailyReward;
		EXPECT_EQ(ClosesOnBackdropTap(kind), !ownButtonsOnly) << GeneralDataManager::PopupName(kind);
	}
}

class SceneTest : public ::testing::Test {
protected:
	SceneTest() {
		fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1");
		BuildGameScene(world);
		world.Step(Frame);
	}
	GameManager& Manager() { return *GameManager::Inst(); }
	// Steps one frame after queueing, so callers can check the result at once.
	void Tap(Node& node) {
		world.QueueTap(node.Id());
		world.Step(Frame);
	}

	// Must stay declared before the world, whose initialiser uses it; the world is also destroyed
	// first.
	FakePlatform fake;
	World world{fake.GetPlatform()};
};

TEST_F(SceneTest, ATapOnTheBackdropClosesTheTopPopupAndATapInsideDoesNot) {
	Manager().Show_Popup(Popup::Setting, true);
	Node& backdrop = *GeneralDataManager::ActivePopUpObj().Get();
	// The inner taps come first because the backdrop tap ends the popup.
	Tap(*backdrop.Find("panel"));
	Tap(*backdrop.Find("title"));
	EXPECT_EQ(GeneralDataManager::CurrentOpenedPopupList(), std::vector<Popup>{Popup::Setting});
	Tap(backdrop);
	EXPECT_TRUE(GeneralDataManager::CurrentOpenedPopupList().empty());
}

TEST_F(SceneTest, TheFourPopupsThatWaitForTheirButtonsIgnoreABackdropTap) {
	for (const Popup kind : {Popup::RateUs, Popup::LevelComplete, Popup::GameOver, Popup::DailyReward}) {
		Manager().Show_Popup(kind, true);
		Tap(*GeneralDataManager::ActivePopUpObj().Get());
		EXPECT_EQ(GeneralDataManager::CurrentOpenedPopupList(), std::vector<Popup>{kind})
			<< GeneralDataManager::PopupName(kind);
		Manager().HideAllPopUp();
	}
}

TEST_F(SceneTest, TheLastThemeIsTheOneBoughtWhateverTheDraws) {
	for (std::uint64_t seed = 1; seed <= 20; ++seed) {
		world.GetRandom().Seed(seed);
		// Of themes 0 to 5 only 3 is left out, so every seed must lead to it.
		GeneralDataManager::PurchaseTheme() = {0, 5, 1, 4, 2};
		// Exactly the price, so a completed purchase leaves 0 coins.
		GeneralDataManager::SetCoinCount(ThemePopUp::PriceFor(5));
		Manager().Show_Popup(Popup::Theme, true);
		Node* buy = world.FindNode("ThemePopUp.Coin_Btn_Click");
		ASSERT_NE(buy, nullptr);
		Tap(*buy);
		EXPECT_EQ(GeneralDataManager::CurrentTheme(), 3) << "seed " << seed;
		// A bought theme goes on the end of the list, which is not kept sorted.
		EXPECT_EQ(GeneralDataManager::PurchaseTheme().back(), 3) << "seed " << seed;
		EXPECT_EQ(GeneralDataManager::CoinCount(), 0) << "seed " << seed;
		EXPECT_FALSE(buy->IsShown());
		Manager().HideAllPopUp();
	}
}

}  // namespace
}  // namespace quillrow
