// On every board the game ships, built and played as a player would: whether each
// cell can reach the waiting area, as the board answers it, against the literal
// search from the cell to each walkable waiting cell, before the first tap and
// after each of a run of taps; and every passenger's outline agrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BoardHarness.h"
#include "board/BoardRules.h"
#include "board/FloorTileController.h"
#include "board/PlayerController.h"
#include "engine/Node.h"
#include "oracle/ReferencePathfinding.h"
#include "shared/ShippedLevels.h"

namespace quillrow {
namespace {

// Every floor cell whose board answer differs from the literal one, and every
// passenger whose outline does not say what the literal answer says.
void ExpectLiteralAnswers(GamePlay3D& board, const std::string& where) {
	Pathfinding* const search = board.GetPathfinding();
	ASSERT_NE(search, nullptr) << where;
	ReferencePathfinding literal(search->GetGrid());
	const int width = board.GridWidth();
	const auto isWaitingColumn = [width](int x) { return BoardRules::IsWaitingColumn(width, x); };
	const auto expected = [&](const FloorTileController& tile) {
		return ReferenceCanReachWaitingArea(literal, search->GetGrid(), width, isWaitingColumn, tile.X, tile.Y);
	};
	for (const Ref<FloorTileController>& tile : board.AllFloor) {
		if (!tile)
			continue;
		EXPECT_EQ(board.CanPlayerMoveToWaitingArea(*tile), expected(*tile))
			<< where << ": cell (" << tile->X << "," << tile->Y << ")";
	}
	for (const Ref<PlayerController>& p : board.AllPlayers) {
		if (!p || !p->ParentTile || !p->IsMoveDone || !p->myMesh)
			continue;
		EXPECT_EQ(p->myMesh->look.outline, !p->IsChained() && expected(*p->ParentTile))
			<< where << ": outline of the passenger on (" << p->ParentTile->X << "," << p->ParentTile->Y << ")";
	}
}

// The boards are shared out over a few shards so that the test runner plays them
// side by side: shard k takes the level numbers that leave k when divided by Shards.
constexpr int Shards = 8;

class ShippedBoardsReach : public testing::TestWithParam<int> {};

TEST_P(ShippedBoardsReach, EveryCellAnswersAsTheLiteralSearchBeforeAndAfterTaps) {
	constexpr int Taps = 8;
	const std::vector<int> numbers = ShippedLevelNumbers();
	ASSERT_FALSE(numbers.empty()) << "no level files in " << ShippedLevelFolder;
	int tapsMade = 0;
	for (const int number : numbers) {
		if (number % Shards != GetParam())
			continue;
		BoardHarness h;
		h.SetLevel(ShippedLevelText(number), number, number);
		h.Open();
		const std::string level = "Level_" + std::to_string(number);
		ExpectLiteralAnswers(h.Board(), level + " as built");
		// Tap the first passenger that shows it can move, let the walk finish, and
		// ask again: walks, boarding and tunnels all change which cells are free.
		for (int tap = 1; tap <= Taps; ++tap) {
			const PlayerController* next = nullptr;
			for (const Ref<PlayerController>& p : h.Board().AllPlayers)
				if (p && p->ParentTile && !p->ParentTile->IsWaitingArea && p->IsMoveDone && p->myMesh &&
					p->myMesh->look.outline) {
					next = p.Get();
					break;
				}
			if (next == nullptr)
				break;
			h.Tap(next->ParentTile->X, next->ParentTile->Y);
			++tapsMade;
			ExpectLiteralAnswers(h.Board(), level + " right after tap " + std::to_string(tap));
			h.Run(3.0);
			ExpectLiteralAnswers(h.Board(), level + " after tap " + std::to_string(tap));
		}
	}
	const int shard = GetParam();
	if (std::any_of(numbers.begin(), numbers.end(), [shard](int n) { return n % Shards == shard; })) {
		EXPECT_GT(tapsMade, 0) << "no board of this shard had a passenger to tap";
	}
}

INSTANTIATE_TEST_SUITE_P(Shard, ShippedBoardsReach, testing::Range(0, Shards));

}  // namespace
}  // namespace quillrow
