// The first scene as the player meets it: the launch screen hands over to the
// home screen, the daily reward comes once a day, the buttons of the screens and
// popups lead where they should.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "board/BoardApi.h"
#include "board/BoardHarness.h"
#include "engine/Interface.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"
#include "ui/LevelCompletePopUp.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;

// The shipped configuration text, so that only the faults a test is about are reported.
constexpr const char* AppDetails = "https://p.example/privacy$help@example.com$1";

// Each test gets its own fake platform and world, and the scene is not built until Start, so a
// test can store preferences first and have the scene come up with them. Time passes only through
// Step, which makes every delay an exact count of frames.
class GameSceneTest : public ::testing::Test {
protected:
	GameSceneTest() { fake.resources.SetText("App_Details", AppDetails); }

	// Preferences have to be set before this call. Its one frame already counts towards the launch
	// screen's wait, so the times in the tests run 1/60 s ahead of the seconds they name.
	void Start() {
		BuildGameScene(world);
		Step();
	}
	void Step(int frames = 1) {
		for (int i = 0; i < frames; ++i) {
			// The clock moves before the world does, so whatever reads the time during a frame
			// sees that frame's time and not the one before.
			fake.clock.AdvanceSeconds(1.0 / 60);
			world.Step(1.0 / 60);
		}
	}
	// The half is there to round: 7.4 * 60 may come out a hair under 444, and the cast alone would
	// then drop a whole frame.
	void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
	// Presses a button as a tap on it would, in the next frame.
	void Press(const char* name) {
		Node* button = world.FindNode(name);
		// A failed ASSERT in here returns from Press only; the test is marked as failed but still
		// runs its next line.
		ASSERT_NE(button, nullptr) << name;
		ASSERT_TRUE(button->IsShownInTree()) << name;
		world.QueueTap(button->Id());
		Step();
	}
	std::vector<Popup> List() const { return GeneralDataManager::CurrentOpenedPopupList(); }
	// The path has to name an existing node that carries text, since neither is checked.
	std::string Text(const char* path) const { return world.FindNode(path)->text->text; }

	// Declared before the world because the world is constructed from it; members are destroyed in
	// reverse, so the platform also outlives the world.
	FakePlatform fake;
	World world{fake.GetPlatform()};
};

TEST_F(GameSceneTest, LaunchScreenHandsOverToHomeAfterSevenAndAHalfSeconds) {
	Start();
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Launch);
	EXPECT_TRUE(world.FindNode("homeScreen")->IsShown()) << "live beneath the launch screen";
	EXPECT_FALSE(world.FindNode("coinPanel")->IsShown());
	// The checks close in on the hand-over from both sides: 444 frames plus the one from Start is
	// about 7.42 s, and 12 more make about 7.62 s. The 7.5 s between them are the 7 s wait and the
	// half-second fade.
	Seconds(7.4);
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Launch);
	Seconds(0.2);
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home);
	EXPECT_FALSE(world.FindNode("launchScreen")->IsShown());
	Step();
	EXPECT_TRUE(world.FindNode("coinPanel")->IsShown());
	EXPECT_EQ(Text("coinTxt"), "200");
	EXPECT_TRUE(List().empty()) << "no daily reward on the day of installation";
}

TEST_F(GameSceneTest, ALaunchAdClosingEarlyHandsOverHalfASecondLaterAndOnlyOnce) {
	Start();
	Seconds(3);
	LaunchScreen* launch = world.FindFirst<LaunchScreen>();
	ASSERT_NE(launch, nullptr);
	launch->LoadNextScreen();
	Seconds(0.25);
	launch->LoadNextScreen();  // a second call mid-fade neither restarts nor lengthens it
	// By now 0.45 s have passed since the first call, and 0.55 s after the next wait. A fade
	// restarted by the second call would end only at 0.75 s, so the Home check below would fail.
	Seconds(0.2);
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Launch);
	Seconds(0.1);
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home);
	EXPECT_FALSE(world.FindNode("launchScreen")->IsShown());
	// The 7 s hand-over was cancelled: nothing brings the launch screen back.
	Seconds(5);
	// About 8.5 s after the start, well past the moment at which the uncancelled hand-over would
	// have come.
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home);
	EXPECT_FALSE(world.FindNode("launchScreen")->IsShown());
}

TEST_F(GameSceneTest, LeavingTheLaunchScreenEarlyIsNotUndoneByItsFade) {
	Start();
	Step();
	world.QueueBackKey();
	Step();
	// The back key already works on the launch screen and opens Pause, whose Home button is the
	// way out before the fade.
	ASSERT_THAT(List(), ElementsAre(Popup::Pause));
	Press("PausePopUp.Home_Btn_Click");
	Press("HomeScreen.Play_Btn_Click");
	ASSERT_EQ(GeneralDataManager::ActiveScreen(), Screens::GamePlay);
	// Long enough for the 7 s wait and its fade to have run out; a hand-over still pending would
	// switch from the board back to Home.
	Seconds(8);
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::GamePlay);
}

TEST_F(GameSceneTest, DailyRewardOpensASecondAfterHomeOnANewDay) {
	fake.prefs.SetString("PurchaseTheme", "[0]");  // not a first start
	fake.prefs.SetInt("LastRewardDay", 100);
	Start();
	Seconds(7.6);
	ASSERT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home);
	// Adds up to about 8.5 s, a second after the hand-over at the earliest, and the popup is not
	// there yet; the next 0.2 s must bring it.
	Seconds(0.9);
	EXPECT_TRUE(List().empty());
	Seconds(0.2);
	EXPECT_THAT(List(), ElementsAre(Popup::DailyReward));
	// The day is stored as the popup opens, before its close button is pressed, so the stored 100
	// has already been replaced here.
	EXPECT_EQ(GeneralDataManager::LastRewardDay(), 152);
	Seconds(1.6);  // the close button comes up after the first coins have set off
	Press("DailyRewardPopUp.Close_Btn_Click");
	EXPECT_TRUE(List().empty());
}

TEST_F(GameSceneTest, HomeShowsTheLevelAndPlayOpensTheBoard) {
	fake.prefs.SetInt("CurrentLevel", 12);
	Start();
	Seconds(7.6);
	EXPECT_EQ(Text("homeScreen/levelCard/levelTxt"), "Level 12");
	Press("HomeScreen.Play_Btn_Click");
	EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::GamePlay);
	EXPECT_TRUE(world.FindNode("gamePlayUI")->IsShown());
	EXPECT_FALSE(world.FindNode("mainBg")->IsShown());
	EXPECT_EQ(Text("gamePlayUI/gamePlayBar/levelNum"), "LEVEL 12");
	// The board's own back button opens Pause over the game and does not leave the screen by
	// itself.
	Press("GamePlayUI.Back_Btn_Click");
	EXPECT_THAT(List(), ElementsAre(Popup::Pause));
}

TEST_F(GameSceneTest, PopupButtonsLeadWhereTheySay) {
	struct Case {
		Popup open;
		const char* button;
		std::vector<Popup> after;
		Screens screenAfter;
		bool quits;
	};
	// Each row gives the popup to open, the button to tap, and then the popups, screen and quit
	// request expected afterwards. The Yes button of Quit is the one that leaves its popup listed:
	// it only raises the request.
	const std::vector<Case> cases = {
		{Popup::Pause, "PausePopUp.Close_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::Pause, "PausePopUp.Home_Btn_Click", {}, Screens::Home, false},
		{Popup::LevelComplete, "LevelCompletePopUp.Next_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::LevelComplete, "LevelCompletePopUp.Home_Btn_Click", {}, Screens::Home, false},
		{Popup::GameOver, "GameOverPopUp.Retry_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::GameOver, "GameOverPopUp.Home_Btn_Click", {}, Screens::Home, false},
		{Popup::Quit, "QuitPopUp.No_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::Quit, "QuitPopUp.Yes_Btn_Click", {Popup::Quit}, Screens::GamePlay, true},
		{Popup::Setting, "SettingPopUp.Close_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::RateUs, "RateUsPopUp.No_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::FreeCoin, "FreeCoinPopUp.Close_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::AddLife, "AddLifePopUp.Close_Btn_Click", {}, Screens::GamePlay, false},
		{Popup::Theme, "ThemePopUp.Close_Btn_Click", {}, Screens::GamePlay, false},
	};
	for (const Case& c : cases) {
		// A new platform and world for each row keep one row's screen, popups and preferences out
		// of the next. The fixture's own world stays without a scene here, as Start is not called.
		FakePlatform platform;
		platform.resources.SetText("App_Details", AppDetails);
		World w(platform.GetPlatform());
		BuildGameScene(w);
		w.Step(1.0 / 60);
		GameManager& manager = *GameManager::Inst();
		manager.Show_Screen(Screens::GamePlay);
		manager.Show_Popup(Popup::Pause, true);
		// With true the new popup takes the place of Pause, as the Yes row shows: its list ends as
		// Quit alone. Pause itself is shown a second time with false, and a single tap must still
		// empty the list.
		manager.Show_Popup(c.open, c.open != Popup::Pause);
		Node* button = w.FindNode(c.button);
		ASSERT_NE(button, nullptr) << c.button;
		w.QueueTap(button->Id());
		w.Step(1.0 / 60);
		EXPECT_EQ(GeneralDataManager::CurrentOpenedPopupList(), c.after) << c.button;
		EXPECT_EQ(GeneralDataManager::ActiveScreen(), c.screenAfter) << c.button;
		EXPECT_EQ(GameManager::IsQuitRequested(), c.quits) << c.button;
	}
}

TEST_F(GameSceneTest, AdLoaderPanelHidesItselfTwelveSecondsAfterEachShowing) {
	Start();
	Node& panel = *world.FindNode("adLoaderPanel");
	panel.SetShown(true);
	Seconds(6);
	// Hidden and shown again with no frame between, so the restart cannot depend on a frame that
	// sees the panel hidden.
	panel.SetShown(false);
	panel.SetShown(true);  // shown again: the wait starts afresh
	// This is 17.9 s after the first showing but 11.9 s after the second. Had the first wait
	// survived, it would have hidden the panel 6 s into this stretch.
	Seconds(11.9);
	EXPECT_TRUE(panel.IsShown());
	Seconds(0.2);
	EXPECT_FALSE(panel.IsShown());
	panel.SetShown(true);
	Seconds(5);
	EXPECT_TRUE(panel.IsShown()) << "the earlier wait does not cut the new one short";
}

TEST_F(GameSceneTest, CoinPanelButtonStacksFreeCoinsOnlyOverAnOpenPopup) {
	Start();
	Seconds(7.6);
	Press("CoinPanel.Coin_Btn_Click");
	EXPECT_THAT(List(), ElementsAre(Popup::FreeCoin));
	GameManager::Inst()->HideAllPopUp();
	GameManager::Inst()->Show_Popup(Popup::Theme, true);
	Press("CoinPanel.Coin_Btn_Click");
	EXPECT_THAT(List(), ElementsAre(Popup::Theme, Popup::FreeCoin));
}

// A toast never hides what the popup on top says: "Not Enough Coins!" over the
// game-over popup once covered "Retry or home costs a life". Every popup is opened
// over the board in turn with a toast, and no text of the popup lies under it.
TEST_F(GameSceneTest, AToastCoversNoTextOfThePopupOnTop) {
	Start();
	Seconds(8);
	GameManager::Inst()->Show_Screen(Screens::GamePlay);
	Seconds(3);
	for (int kind = 0; kind < PopupKindCount; ++kind) {
		const Popup popup = static_cast<Popup>(kind);
		GameManager::Inst()->HideAllPopUp();
		GameManager::Inst()->Show_Popup(popup, true);
		GameManager::Inst()->Show_Toast("Not Enough Coins!");
		Step(2);
		const Node* toast = GameManager::Inst()->CurrentToast().Get();
		ASSERT_NE(toast, nullptr);
		const CanvasRect t = LayoutRect(world, *toast);
		EXPECT_GE(t.min.y, 0) << GeneralDataManager::PopupName(popup);
		EXPECT_LE(t.min.y + t.size.y, world.CanvasSize().y) << GeneralDataManager::PopupName(popup);
		std::vector<const Node*> open{GeneralDataManager::ActivePopUpObj().Get()};
		while (!open.empty()) {
			const Node* node = open.back();
			open.pop_back();
			if (!node || !node->IsShown())
				continue;
			for (const Node* child : node->Children())
				open.push_back(child);
			if (!node->text || node->text->text.empty() || !node->rect)
				continue;
			const CanvasRect r = LayoutRect(world, *node);
			const bool overlaps = t.min.x < r.min.x + r.size.x && r.min.x < t.min.x + t.size.x &&
			                      t.min.y < r.min.y + r.size.y && r.min.y < t.min.y + t.size.y;
			EXPECT_FALSE(overlaps) << GeneralDataManager::PopupName(popup) << ": the toast covers '"
			                       << node->text->text << "'";
		}
	}
}

// The two counters at the top read as one row: the lives' bar and the coins' bar
// sit level (their middles within a unit of each other).
TEST_F(GameSceneTest, TheLivesAndCoinCountersSitLevel) {
	Start();
	Seconds(7.6);
	const float coins = LayoutRect(world, *world.FindNode("coinPanel/coinBg")).Center().y;
	const float lives = LayoutRect(world, *world.FindNode("lifePanel/bg")).Center().y;
	EXPECT_NEAR(lives, coins, 1.0f);
}

// A coin flight as the player sees it at the counter: every coin flies in an arc on
// the upper side of the straight way (each its own, so they fan out), and the
// counter counts the amount up as the coins land, never down, from the first
// landing to the new balance; the store takes the amount when the rules say.
TEST_F(GameSceneTest, CoinsFlyInArcsAndTheCounterCountsUpAsTheyLand) {
	Start();
	Seconds(7.6);
	ASSERT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home);
	GameManager& manager = *GameManager::Inst();
	const glm::vec2 start(540, 700);
	const glm::vec2 end = CoinPanel::Inst()->GetCoinPos().back();
	const glm::vec2 way = end - start;
	// How far a point lies off the straight way, on its upper side.
	const auto offTheWay = [&](glm::vec2 p) {
		return (way.x * (p.y - start.y) - way.y * (p.x - start.x)) / glm::length(way);
	};
	manager.StartRoutine(manager.CoinAnim(start, 50, 0, nullptr));
	std::map<std::pair<std::uint32_t, std::uint32_t>, float> highest;  // per coin
	std::vector<int> counter;
	for (int frame = 0; frame < 150; ++frame) {
		Step();
		const Node& flying = *manager.animParent.Get();
		for (int i = 0; i < flying.ChildCount(); ++i) {
			const Node& coin = *flying.Child(i);
			const float off = offTheWay(coin.rect->position);
			EXPECT_GT(off, -1.0f) << "a coin dips under the straight way at frame " << frame;
			float& top = highest[{coin.Id().index, coin.Id().generation}];
			top = std::max(top, off);
		}
		counter.push_back(std::stoi(Text("coinTxt")));
		if (frame == 58) {
			EXPECT_EQ(counter.back(), 200) << "nothing shows before the first coin lands";
		}
	}
	EXPECT_EQ(GeneralDataManager::CoinCount(), 250);
	ASSERT_GE(highest.size(), 8u);
	std::set<int> arcs;
	for (const auto& [coin, top] : highest) {
		EXPECT_GT(top, 0.1f * glm::length(way)) << "a coin flies too flat";
		arcs.insert(static_cast<int>(top / 10));
	}
	EXPECT_GE(arcs.size(), 4u) << "the coins fan out";
	EXPECT_TRUE(std::is_sorted(counter.begin(), counter.end())) << "the counter never counts down";
	EXPECT_EQ(counter.back(), 250);
	EXPECT_GE(std::set<int>(counter.begin(), counter.end()).size(), 9u) << "it counts up coin by coin";
}

// The win's own reward as the player sees it at the counter: the store takes it as
// the last boat leaves, but the counter keeps the old balance through the burst and
// the popup's reveal of "+28"; then the reward's coins fly from the popup and the
// counter counts up as they land, never down. However the popup goes (left alone,
// closed before its coins leave or while they fly, the board left before it opens,
// the reward doubled while they fly), the counter shows the store's balance the
// moment it has gone, and never more than the store holds.
TEST(WinOnTheCounter, TheRewardWaitsForItsRevealThenCountsUpAsItsCoinsLand) {
	enum class Then { WaitsForTheEnd, ClosesBeforeTheCoinsLeave, ClosesMidFlight, LeavesBeforeThePopup, Doubles };
	struct Case {
		const char* what;
		Then then;
		int balanceAfter;
	};
	const Case cases[] = {
		{"left alone", Then::WaitsForTheEnd, 228},
		{"next before the coins leave", Then::ClosesBeforeTheCoinsLeave, 228},
		{"home while they fly", Then::ClosesMidFlight, 228},
		{"the board left before the popup", Then::LeavesBeforeThePopup, 228},
		{"doubled while they fly", Then::Doubles, 256},
	};
	const std::string level = LevelText(7, 1, {"1 1 1 . . . ."}, {{1}});
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		FakePlatform fake;
		fake.resources.SetText("App_Details", AppDetails);
		fake.resources.SetText("LevelInfo/Level_20", level);
		fake.resources.SetText("LevelInfo/Level_21", level);
		fake.prefs.SetInt("CurrentLevel", 20);
		fake.prefs.SetInt("LoadingLevel", 20);  // the reward for level 21 is 28
		World world(fake.GetPlatform());
		BuildGameScene(world);
		std::vector<int> counter;
		const auto step = [&](double seconds) {
			for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0; --i) {
				fake.clock.AdvanceSeconds(1.0 / 60);
				world.Step(1.0 / 60);
				counter.push_back(std::stoi(world.FindNode("coinTxt")->text->text));
				// (A doubled reward's own coins may land a moment before it pays.)
				if (c.then != Then::Doubles) {
					EXPECT_LE(counter.back(), GeneralDataManager::CoinCount()) << "the counter runs ahead of the store";
				}
			}
		};
		const auto press = [&](const char* name) {
			world.QueueTap(world.FindNode(name)->Id());
			step(1.0 / 60);
		};
		step(7.6);
		GameManager::Inst()->Show_Screen(Screens::GamePlay);
		step(2.6);
		for (int x = 0; x < 3; ++x)
			ASSERT_TRUE(TapPassengerAt(x, 3));
		// Until the last boat sails the store keeps the old balance.
		while (GeneralDataManager::CoinCount() == 200 && counter.size() < 60 * 20)
			step(1.0 / 60);
		ASSERT_EQ(GeneralDataManager::CoinCount(), 228) << "the win pays as the last boat leaves";
		if (c.then == Then::LeavesBeforeThePopup) {
			step(1);
			EXPECT_EQ(counter.back(), 200);
			GameManager::Inst()->Show_Screen(Screens::Home);
			step(1.0 / 60);
			EXPECT_EQ(counter.back(), 228);
			step(5);
		} else {
			while (GeneralDataManager::CurrentOpenedPopupList().empty() && counter.size() < 60 * 30)
				step(1.0 / 60);
			ASSERT_THAT(GeneralDataManager::CurrentOpenedPopupList(), ElementsAre(Popup::LevelComplete));
			const size_t opened = counter.size();
			if (c.then == Then::ClosesBeforeTheCoinsLeave) {
				step(0.3);
				press("LevelCompletePopUp.Next_Btn_Click");
				EXPECT_EQ(counter.back(), 228);
			} else {
				// The reward is revealed, its coins leave and fly a second: the counter waits.
				step(1.9);
				EXPECT_EQ(counter.back(), 200) << "the counter moves before the reward's coins land";
				step(0.3);
				EXPECT_GT(counter.back(), 200) << "the first coins have landed";
				EXPECT_LT(counter.back(), 228) << "the last have not";
				if (c.then == Then::ClosesMidFlight) {
					press("LevelCompletePopUp.Home_Btn_Click");
					EXPECT_EQ(counter.back(), 228) << "the rest shows as the popup goes";
				} else if (c.then == Then::Doubles) {
					world.FindFirst<LevelCompletePopUp>()->OnDoubleReward();
				}
			}
			step(4);
			const std::set<int> values(counter.begin() + static_cast<std::ptrdiff_t>(opened), counter.end());
			if (c.then == Then::WaitsForTheEnd) {
				EXPECT_GE(values.size(), 8u) << "it counts up coin by coin";
			}
		}
		EXPECT_TRUE(std::is_sorted(counter.begin(), counter.end())) << "the counter never counts down";
		EXPECT_EQ(GeneralDataManager::CoinCount(), c.balanceAfter);
		EXPECT_EQ(counter.back(), c.balanceAfter);
	}
}

}  // namespace
}  // namespace quillrow
