// The boosters on a live board: which stage of extra places is left and what each
// use opens, which waiting passenger undo takes, and a move whose chosen passenger
// no longer fits by the time its reward arrives.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../board/BoardHarness.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/PlayerController.h"
#include "boosters/GamePlayUI.h"

namespace quillrow {
namespace {

using nlohmann::json;

// The columns of the second waiting row that are open.
std::vector<int> OpenExtraColumns(const json& dump) {
	std::vector<int> open;
	for (const json& slot : dump["slots"])
		if (slot["y"] == 1 && slot["enabled"])
			open.push_back(slot["x"]);
	return open;
}

TEST(ExtraPlace, EachUseOpensTheNextStageAndTheControlStopsBeforeTheOuterTwoBelowLevel100) {
	struct Case {
		int level;
		int uses;
		std::vector<int> open;
		bool controlMayOpenMore;
		bool continueMayOpenMore;
	};
	const std::vector<Case> cases = {
		{20, 0, {}, true, true},
		{20, 1, {2, 3, 4}, true, true},
		{20, 2, {1, 2, 3, 4, 5}, false, true},
		{20, 3, {0, 1, 2, 3, 4, 5, 6}, false, false},
		{99, 2, {1, 2, 3, 4, 5}, false, true},
		{100, 2, {1, 2, 3, 4, 5}, true, true},
		{120, 3, {0, 1, 2, 3, 4, 5, 6}, false, false},
		{120, 4, {0, 1, 2, 3, 4, 5, 6}, false, false},
	};
	for (const Case& c : cases) {
		BoardHarness h;
		h.SetLevel(LevelText(7, 1, {"1 2 . . . . ."}, {{1}}), c.level);
		h.Open();
		for (int i = 0; i < c.uses; ++i)
			h.Board().AddWaitingArea();
		const std::string name = "level " + std::to_string(c.level) + ", " + std::to_string(c.uses) + " uses";
		EXPECT_EQ(OpenExtraColumns(h.Dump()), c.open) << name;
		EXPECT_EQ(h.Board().CanUseAddPower(false), c.controlMayOpenMore) << name;
		EXPECT_EQ(h.Board().CanUseAddPower(true), c.continueMayOpenMore) << name;
		EXPECT_EQ(h.Board().IsGameStart, c.uses > 0) << name << ": opening places begins the level";
	}
}

TEST(Undo, TakesTheSecondRowBeforeTheFirstAndTheHighestColumnFirst) {
	BoardHarness h;
	// Six passengers no boat takes: five fill the first row's usable slots (1 to 5 on
	// level 20), the sixth goes to the middle slot of the second row once it is open.
	h.SetLevel(LevelText(7, 1, {"2 2 2 2 2 2 ."}, {{1}, {2}, {2}}));
	h.Open(0.5);
	h.Board().AddWaitingArea();
	for (int x = 0; x < 6; ++x)
		h.Tap(x, 3);
	h.Run(2.5);
	std::vector<std::pair<int, int>> order;
	for (int i = 0; i < 6; ++i) {
		PlayerController* p = h.Board().GetUndoObject();
		ASSERT_NE(p, nullptr) << i;
		order.emplace_back(p->ParentTile->X, p->ParentTile->Y);
		p->MoveForUndo();
		h.Run(0.6);
	}
	EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}));
	EXPECT_EQ(h.Board().GetUndoObject(), nullptr);
}

TEST(Undo, FreeingASlotWithdrawsAPendingLoss) {
	BoardHarness h;
	// The five usable slots fill while the first boat (a colour nobody has) sails in.
	h.SetLevel(LevelText(7, 1, {"2 2 2 2 2 2 ."}, {{1}, {2}, {2}}));
	h.Open(0.5);
	for (int x = 0; x < 5; ++x)
		h.Tap(x, 3);
	h.Run(1.0);
	ASSERT_TRUE(h.Board().IsGameOverPending());
	h.Board().GetUndoObject()->MoveForUndo();
	EXPECT_FALSE(h.Board().IsGameOverPending());
	h.Run(4.0);
	EXPECT_FALSE(h.Board().IsGameOverPending()) << "the round check finds a free slot again";
}

TEST(MoveBooster, AChoiceThatNoLongerFitsWhenTheRewardArrivesIsMadeAgain) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"2 2 . . . . ."}, {{2}, {2}}));
	Node& controlsNode = h.GetWorld().CreateNode("gamePlayUI");
	GamePlayUI& controls = GamePlayUI::Build(controlsNode);
	h.Open();
	h.Fake().prefs.SetInt("CoinCount", 0);  // the press asks for an ad (none is on hand here)
	controls.SetUIText();
	controls.MovePlayer_Btn_Click();
	// While the ad plays the player sends the chosen passenger into the boat by hand.
	h.Tap(0, 3);
	ASSERT_EQ(h.Passenger(0)["state"], "toSeat");
	controls.DoMove(false);
	EXPECT_EQ(h.Passenger(1)["state"], "seated") << "the reward moves the passenger that fits now";
	EXPECT_EQ(h.Board().CurrentBoat->PassengerInBoat, 2) << "and only one";
	EXPECT_EQ(h.Fake().prefs.GetInt("CoinCount", -1), 0);
}

}  // namespace
}  // namespace quillrow
