// The screen and popup manager on a tiny scene: screen switches, popup stacking
// with the list and the container in step, the back key, the toast's timing and
// the rating offer.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "facts/GameFacts.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/ToastController.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds a small node tree with one live GameManager on a fake platform, then drives it by direct
// calls or by queued back presses and reads the outcome from the nodes and from
// GeneralDataManager. Time moves through the fixture's frame steps, which advance the fake clock
// and the world by the same amount. Popup state is held twice, as a list of kinds and as instances
// in a container, so the popup tests compare the two after each case. The popup templates build
// nothing and just record what they saw, which lets a test check the order of steps inside an
// opening.
constexpr double Frame = 1.0 / 60.0;

// Counts how often its node was shown (a screen's activation).
class ActivationCounter : public Component {
public:
	int activations = 0;

protected:
	// Showing a node that is shown already does not add to the count, so the total tells a real
	// return to a screen from a repeated switch.
	void OnEnable() override { ++activations; }
};

// What a popup saw at its set-up: the list of open kinds and the top popup then.
struct SetupSeen {
	std::vector<Popup> list;
	// None when no popup was open before this one.
	NodeId activeBefore;
};

// Wires the manager by hand to stand-alone nodes, with no game scene involved. The manager and
// counter pointers are borrowed from nodes in the world, so they hold only while those nodes
// exist.
class GameManagerTest : public ::testing::Test {
protected:
	GameManagerTest() {
		Node& canvas = world.CreateNode("canvasRt");
		// Starts each node hidden, so that finding it shown later proves the manager did it.
		auto hiddenChild = [&](const char* name) -> Node& {
			Node& n = world.CreateNode(name, &canvas);
			n.SetShown(false);
			return n;
		};
		Node& launch = hiddenChild("launchScreen");
		Node& home = hiddenChild("homeScreen");
		Node& board = hiddenChild("gamePlayScreen");
		homeActivations = &home.AddComponent<ActivationCounter>();
		boardActivations = &board.AddComponent<ActivationCounter>();
		Node& managerNode = world.CreateNode("GameManager");
		manager = &managerNode.AddComponent<GameManager>();
		manager->canvasRt = Ref<Node>(&canvas);
		manager->launchScreen = Ref<Node>(&launch);
		manager->homeScreen = Ref<Node>(&home);
		manager->gamePlayScreen = Ref<Node>(&board);
		manager->gamePlayUI = Ref<Node>(&hiddenChild("gamePlayUI"));
		manager->mainBg = Ref<Node>(&hiddenChild("mainBg"));
		manager->noClickPanel = Ref<Node>(&hiddenChild("noClickPanel"));
		manager->adLoaderPanel = Ref<Node>(&hiddenChild("adLoaderPanel"));
		Node& coins = world.CreateNode("coinPanel", &canvas);
		// A starting layer different from the 4 that a back press may set, so the test of the coin
		// panel can see both that it stayed and that it changed.
		coins.layer = 6;
		manager->coinPanel = Ref<Node>(&coins);
		manager->popupsParent = Ref<Node>(&world.CreateNode("popupsParent", &canvas));
		manager->toastTemplate = ToastController::Build;
		// All kinds share one recording template. It runs during Show_Popup, so it captures the
		// list and the active popup as they stand in the middle of the opening.
		for (int i = 0; i < PopupKindCount; ++i)
			manager->popupTemplates[static_cast<size_t>(i)] = [this](Node&) {
				seen.push_back({GeneralDataManager::CurrentOpenedPopupList(), GeneralDataManager::ActivePopUpObj().Id()});
			};
	}

	// The clock moves before the world in each frame, so code that reads the time during the step
	// sees the new time.
	void Step(int frames = 1) {
		for (int i = 0; i < frames; ++i) {
			fake.clock.AdvanceSeconds(Frame);
			world.Step(Frame);
		}
	}
	// Adding 0.5 rounds to the nearest frame, where plain truncation could lose one to
	// floating-point error: 0.15 s gives 9.5, cut to 9 frames.
	void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
	// The press is queued for the next frame and that frame is played at once, so its effect is
	// visible on return.
	void Back() {
		world.QueueBackKey();
		Step();
	}

	// Returns a copy, so later changes to the live list do not alter what a test holds.
	std::vector<Popup> List() const { return GeneralDataManager::CurrentOpenedPopupList(); }
	Node& Container() const { return *manager->popupsParent; }
	bool Shown(const Ref<Node>& n) const { return n->IsShown(); }

	// The list and the container agree: one instance per kind, in the same order,
	// and the top popup is the last instance.
	void ExpectInStep() const {
		// Instances are matched to kinds by node name. Comparing the whole sequences catches a
		// missing, doubled or misplaced popup alike.
		std::vector<std::string> names;
		for (const Node* child : Container().Children())
			names.push_back(child->Name());
		std::vector<std::string> kinds;
		for (Popup p : List())
			kinds.push_back(GeneralDataManager::PopupName(p));
		EXPECT_EQ(names, kinds);
		// With an empty container this is null, which must equal the empty active reference.
		const Node* last = Container().ChildCount() ? Container().Child(Container().ChildCount() - 1) : nullptr;
		EXPECT_EQ(GeneralDataManager::ActivePopUpObj().Get(), last);
	}

	FakePlatform fake;
	// Declared after the platform because it is built from it, and so destroyed before it.
	World world{fake.GetPlatform()};
	GameManager* manager = nullptr;
	ActivationCounter* homeActivations = nullptr;
	ActivationCounter* boardActivations = nullptr;
	std::vector<SetupSeen> seen;
};

TEST_F(GameManagerTest, ScreensShowTheirRootsTheBackgroundAndTheInGameControls) {
	manager->Show_Screen(Screens::Home);  // the start value already: nothing happens
	EXPECT_FALSE(Shown(manager->homeScreen));
	EXPECT_FALSE(GeneralDataManager::ActiveScreenObj());

	struct Case {
		Screens to;
		bool launch, home, board, bg, controls;
	};
	// The rows run in sequence on one manager, each starting from the screen the row before left.
	// Home comes twice on purpose: once from the launch screen, where its root is up already, and
	// once from the board, where it was hidden.
	const std::vector<Case> cases = {
		{Screens::Launch, true, true, false, true, false},
		{Screens::Home, false, true, false, true, false},
		{Screens::GamePlay, false, false, true, false, true},
		{Screens::Home, false, true, false, true, false},
	};
	for (const Case& c : cases) {
		manager->Show_Screen(c.to);
		const std::string where = GeneralDataManager::ScreenName(c.to);
		EXPECT_EQ(GeneralDataManager::ActiveScreen(), c.to);
		EXPECT_EQ(Shown(manager->launchScreen), c.launch) << where;
		EXPECT_EQ(Shown(manager->homeScreen), c.home) << where;
		EXPECT_EQ(Shown(manager->gamePlayScreen), c.board) << where;
		EXPECT_EQ(Shown(manager->mainBg), c.bg) << where;
		EXPECT_EQ(Shown(manager->gamePlayUI), c.controls) << where;
	}
	// Launch to home only hid the launch root: the home screen woke once for the
	// launch, once on the return from the board.
	EXPECT_EQ(homeActivations->activations, 2);
	EXPECT_EQ(boardActivations->activations, 1);
	manager->Show_Screen(Screens::Home);
	EXPECT_EQ(homeActivations->activations, 2) << "switching to the shown screen does nothing";
}

TEST_F(GameManagerTest, PopupsStackReplaceAndCloseInStepWithTheContainer) {
	struct Case {
		const char* name;
		std::function<void(GameManager&)> act;
		std::vector<Popup> expected;
	};
	// Each action starts with nothing open, and the expected kinds run from the bottom of the
	// stack to the top.
	const std::vector<Case> cases = {
		{"free coins over the game over stack",
			[](GameManager& m) {
				// The second argument chooses between replacing and stacking: true closes the top
				// popup first, false leaves it beneath. With nothing open, true simply opens.
				m.Show_Popup(Popup::GameOver, true);
				m.Show_Popup(Popup::FreeCoin, false);
			},
			{Popup::GameOver, Popup::FreeCoin}},
		{"closing the top leaves the one below",
			[](GameManager& m) {
				m.Show_Popup(Popup::GameOver, true);
				m.Show_Popup(Popup::FreeCoin, false);
				m.HidePopUp();
			},
			{Popup::GameOver}},
		{"a replacing popup closes the top one",
			[](GameManager& m) {
				m.Show_Popup(Popup::Setting, true);
				m.Show_Popup(Popup::Theme, true);
			},
			{Popup::Theme}},
		{"a kind already open is not opened again, nor is anything closed",
			[](GameManager& m) {
				m.Show_Popup(Popup::Pause, true);
				m.Show_Popup(Popup::Setting, false);
				// Pause is open beneath Setting: it is neither doubled nor raised to the top, and
				// Setting is not closed to make way for it.
				m.Show_Popup(Popup::Pause, true);
				// Here the kind asked for is itself on top, so the check for an open kind has to
				// come before the closing step, or Setting would be lost.
				m.Show_Popup(Popup::Setting, true);
			},
			{Popup::Pause, Popup::Setting}},
		{"close all",
			[](GameManager& m) {
				m.Show_Popup(Popup::Pause, true);
				m.Show_Popup(Popup::Setting, false);
				m.Show_Popup(Popup::RateUs, false);
				m.HideAllPopUp();
			},
			{}},
		{"closing with nothing open", [](GameManager& m) { m.HidePopUp(); }, {}},
		{"close all with nothing open", [](GameManager& m) { m.HideAllPopUp(); }, {}},
	};
	for (const Case& c : cases) {
		// The manager is shared by all rows, so leftovers of the previous one are cleared first.
		manager->HideAllPopUp();
		c.act(*manager);
		EXPECT_EQ(List(), c.expected) << c.name;
		ExpectInStep();
	}
}

TEST_F(GameManagerTest, ClosingWithNothingOpenBringsAStaleListBackInStep) {
	// Writes to the live list directly, leaving a kind listed with no instance in the container.
	GeneralDataManager::CurrentOpenedPopupList().push_back(Popup::Pause);
	manager->HidePopUp();
	EXPECT_TRUE(List().empty());
}

TEST_F(GameManagerTest, APopupsSetUpSeesItselfListedAndThePreviousTopStillActive) {
	manager->Show_Popup(Popup::GameOver, true);
	// Keeps the id to compare with twice: as the active popup during the next set-up, and again
	// after that popup closes.
	const NodeId gameOver = GeneralDataManager::ActivePopUpObj().Id();
	manager->Show_Popup(Popup::FreeCoin, false);
	ASSERT_EQ(seen.size(), 2u);
	EXPECT_THAT(seen[0].list, ElementsAre(Popup::GameOver));
	EXPECT_TRUE(seen[0].activeBefore.IsNone());
	EXPECT_THAT(seen[1].list, ElementsAre(Popup::GameOver, Popup::FreeCoin));
	EXPECT_EQ(seen[1].activeBefore, gameOver);
	manager->HidePopUp();
	EXPECT_EQ(GeneralDataManager::ActivePopUpObj().Id(), gameOver);
}

TEST_F(GameManagerTest, BackKeyOpensClosesOrLeavesAlone) {
	struct Case {
		const char* name;
		Screens screen;
		std::vector<Popup> open;
		const char* blocker;  // a panel shown during the press, or nullptr
		std::vector<Popup> after;
	};
	// With nothing open the screen decides: home asks to quit, the others pause. With popups open
	// the top one decides, so free coins close even though the game over popup below would stay.
	const std::vector<Case> cases = {
		{"home, nothing open: quit?", Screens::Home, {}, nullptr, {Popup::Quit}},
		{"home, quit open: closed", Screens::Home, {Popup::Quit}, nullptr, {}},
		{"board, nothing open: pause", Screens::GamePlay, {}, nullptr, {Popup::Pause}},
		{"launch, nothing open: pause", Screens::Launch, {}, nullptr, {Popup::Pause}},
		{"board, pause open: closed", Screens::GamePlay, {Popup::Pause}, nullptr, {}},
		{"two open: the top closes", Screens::GamePlay, {Popup::Pause, Popup::Setting}, nullptr, {Popup::Pause}},
		{"rate us stays", Screens::Home, {Popup::RateUs}, nullptr, {Popup::RateUs}},
		{"level complete stays", Screens::GamePlay, {Popup::LevelComplete}, nullptr, {Popup::LevelComplete}},
		{"game over stays", Screens::GamePlay, {Popup::GameOver}, nullptr, {Popup::GameOver}},
		{"daily reward stays", Screens::Home, {Popup::DailyReward}, nullptr, {Popup::DailyReward}},
		{"free coins over game over closes", Screens::GamePlay, {Popup::GameOver, Popup::FreeCoin}, nullptr,
			{Popup::GameOver}},
		{"no-click panel up", Screens::Home, {}, "noClickPanel", {}},
		{"ad loader up", Screens::GamePlay, {Popup::Pause}, "adLoaderPanel", {Popup::Pause}},
	};
	for (const Case& c : cases) {
		manager->HideAllPopUp();
		// Sets the active screen value directly, since the back key's choice is under test and the
		// screen roots need not change.
		GeneralDataManager::ActiveScreen() = c.screen;
		// Stacks without replacing, so the row's whole list is open, its last entry on top.
		for (Popup p : c.open)
			manager->Show_Popup(p, false);
		// The panel must be up during the frame that handles the press, and is hidden again
		// afterwards so that it does not block the next row.
		Node* blocker = c.blocker ? world.FindNode(c.blocker) : nullptr;
		if (blocker)
			blocker->SetShown(true);
		Back();
		if (blocker)
			blocker->SetShown(false);
		EXPECT_EQ(List(), c.after) << c.name;
		ExpectInStep();
	}
}

TEST_F(GameManagerTest, BackKeyClosingTheOnlyHomePopupPutsTheCoinPanelBehind) {
	GeneralDataManager::ActiveScreen() = Screens::Home;
	manager->Show_Popup(Popup::Theme, true);
	manager->Show_Popup(Popup::FreeCoin, false);
	Back();
	EXPECT_EQ(manager->coinPanel->layer, 6) << "two were open";
	Back();
	// The layer drops from 6 to 4 on the press that closes the last popup, not on the one before
	// it.
	EXPECT_EQ(manager->coinPanel->layer, 4);
	EXPECT_TRUE(List().empty());
	Back();
	EXPECT_THAT(List(), ElementsAre(Popup::Quit)) << "after closing everything the back key asks to quit";
}

TEST_F(GameManagerTest, AKeyThatDidNotGoDownThisFrameDoesNothing) {
	GeneralDataManager::ActiveScreen() = Screens::Home;
	Step(3);
	EXPECT_TRUE(List().empty()) << "no key went down";
	Back();
	ASSERT_THAT(List(), ElementsAre(Popup::Quit)) << "the one press asks to quit";
	// Seen again on a later frame, the same press would close the quit popup.
	Step(3);
	EXPECT_THAT(List(), ElementsAre(Popup::Quit)) << "the press counts on its own frame only";
}

TEST_F(GameManagerTest, ToastFadesInStaysAndIsGoneAtTwoAndAHalfSeconds) {
	manager->Show_Toast("Not Movable!");
	const Ref<Node> toast = manager->CurrentToast();
	ASSERT_TRUE(toast);
	EXPECT_EQ(toast->opacity.value_or(1), 0.0f) << "made fully transparent";
	Seconds(0.4);
	// The fallback is the opposite of the expected value in these checks, so an opacity that was
	// never set fails instead of passing by accident.
	EXPECT_EQ(toast->opacity.value_or(0), 1.0f);
	EXPECT_EQ(toast->Find("messageTxt")->text->text, "Not Movable!");
	Seconds(1.8);  // 2.2 s
	EXPECT_EQ(toast->opacity.value_or(0), 1.0f);
	Seconds(0.2);  // 2.4 s: fading out
	ASSERT_TRUE(toast);
	EXPECT_LT(*toast->opacity, 1.0f);
	EXPECT_GT(*toast->opacity, 0.0f);
	Seconds(0.15);  // 2.55 s
	EXPECT_FALSE(toast);
	EXPECT_FALSE(manager->CurrentToast());
	// The message text outlives the toast's node.
	EXPECT_EQ(GameManager::ToastMsg(), "Not Movable!");
}

TEST_F(GameManagerTest, ANewToastReplacesTheOldAtTheEndOfTheFrame) {
	manager->Show_Toast("first");
	Seconds(1.0);
	// This reference does not keep the toast alive: it turns empty once the node is destroyed,
	// which is how the test sees the replacement.
	const Ref<Node> first = manager->CurrentToast();
	manager->Show_Toast("second");
	EXPECT_TRUE(first) << "still there until the frame ends";
	Step();
	EXPECT_FALSE(first);
	const Ref<Node> second = manager->CurrentToast();
	EXPECT_EQ(second->Find("messageTxt")->text->text, "second");
	// With the single step before, this is 145 frames, about 2.42 s. The first toast would have
	// ended 1.5 s after the second appeared, so its timing must not carry over.
	Seconds(2.4);
	EXPECT_TRUE(second) << "the new toast stays its full time";
	Seconds(0.2);
	EXPECT_FALSE(second);
}

TEST_F(GameManagerTest, RatingOfferFollowsItsPolicy) {
	struct Case {
		const char* name;
		bool rated;
		bool network;
		std::optional<int> storedDaysAgo;  // nothing: no date stored
		std::vector<int> offerDaysLater;   // days moved forward before each call
		std::vector<bool> offered;         // whether each call opened the offer
	};
	// The rows place the limit between two and three days, in either direction, and an offer needs
	// the third call. In the fresh install row the first call stores a date one day back, so the
	// fourth call sees two days and the fifth sees three. The fourth call of the first row gets
	// nothing because the offer just made renewed the date.
	const std::vector<Case> cases = {
		{"five days old: the third call offers", false, true, 5, {0, 0, 0, 0}, {false, false, true, false}},
		{"rated already", true, true, 5, {0, 0, 0, 0}, {false, false, false, false}},
		{"no network", false, false, 5, {0, 0, 0}, {false, false, false}},
		{"two days old", false, true, 2, {0, 0, 0}, {false, false, false}},
		{"fresh install waits two days", false, true, std::nullopt, {0, 0, 0, 1, 1}, {false, false, false, false, true}},
		{"a clock moved back three days counts", false, true, -3, {0, 0, 0}, {false, false, true}},
	};
	for (const Case& c : cases) {
		// A platform and world of its own for each row keep the stored date, the clock and the
		// reachability from leaking into the next.
		FakePlatform platform;
		World w(platform.GetPlatform());
		Node& popups = w.CreateNode("popupsParent");
		GameManager& m = w.CreateNode("GameManager").AddComponent<GameManager>();
		m.popupsParent = Ref<Node>(&popups);
		platform.links.SetNetworkReachable(c.network);
		GeneralDataManager::SetUserGiveRating(c.rated);
		const LocalTime start = platform.clock.Now();
		// A row without a date leaves the key absent, which is a different case from a date of
		// today. A negative number of days puts the date in the future: -3 stores start plus three
		// days.
		if (c.storedDaysAgo)
			GeneralDataManager::SetLastRateShowDate(start - std::chrono::days(*c.storedDaysAgo));
		for (size_t i = 0; i < c.offered.size(); ++i) {
			platform.clock.Advance(std::chrono::days(c.offerDaysLater[i]));
			// The call reports nothing itself, so an offer is recognised by the list having grown.
			const size_t before = GeneralDataManager::CurrentOpenedPopupList().size();
			m.Show_Rate_Popup();
			const bool opened = GeneralDataManager::CurrentOpenedPopupList().size() > before;
			EXPECT_EQ(opened, c.offered[i]) << c.name << ", call " << i + 1;
			if (opened) {
				EXPECT_EQ(GeneralDataManager::CurrentOpenedPopupList().back(), Popup::RateUs);
				EXPECT_EQ(GeneralDataManager::LastRateShowDate(), platform.clock.Now()) << c.name;
			}
		}
		if (c.rated || !c.network) {
			EXPECT_EQ(platform.prefs.HasKey("LastRateShowDate"), c.storedDaysAgo.has_value())
				<< c.name << ": the date is not touched when no offer can come";
		}
	}
}

TEST_F(GameManagerTest, FirstRatingCallStoresADayBackAndADamagedDateIsRewritten) {
	// Text that does not parse as a date is treated like a missing one: the call replaces it with
	// the fake clock's time less one day.
	fake.prefs.SetString("LastRateShowDate", "yesterday");
	manager->Show_Rate_Popup();
	EXPECT_EQ(fake.prefs.GetString("LastRateShowDate"), "2026-05-31T10:00:00");
}

TEST_F(GameManagerTest, RatingOfferIsStackedOnWhatIsOpen) {
	manager->Show_Popup(Popup::Pause, true);
	// Ten days is well past the limit, so the third call below makes the offer, and Pause must
	// still be open under it.
	GeneralDataManager::SetLastRateShowDate(fake.clock.Now() - std::chrono::days(10));
	for (int i = 0; i < 3; ++i)
		manager->Show_Rate_Popup();
	EXPECT_THAT(List(), ElementsAre(Popup::Pause, Popup::RateUs));
}

TEST_F(GameManagerTest, InternetFollowsTheDevicesReachability) {
	EXPECT_TRUE(GameManager::Is_Internet_Available());
	fake.links.SetNetworkReachable(false);
	EXPECT_FALSE(GameManager::Is_Internet_Available());
}

}  // namespace
}  // namespace quillrow
