// Whether a cell can reach the waiting area, answered by one flood, against the
// literal question: a search from the cell to each walkable waiting cell in turn.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/Pathfinding.h"
#include "board/WaitingAreaReach.h"
#include "oracle/ReferencePathfinding.h"

namespace quillrow {
namespace {

// Every cell of the grid and a ring of cells just outside it; the first cell that
// answers differently, or an empty text.
std::string FirstDifference(Pathfinding& search, WaitingAreaReach& reach, const int boardWidth) {
	ReferencePathfinding literal(search.GetGrid());
	const auto isWaitingColumn = [boardWidth](int x) { return BoardRules::IsWaitingColumn(boardWidth, x); };
	const int width = search.GetGrid().GetWidth();
	const int height = search.GetGrid().GetHeight();
	for (int x = -1; x <= width; ++x)
		for (int y = -1; y <= height; ++y) {
			const bool expected =
				ReferenceCanReachWaitingArea(literal, search.GetGrid(), boardWidth, isWaitingColumn, x, y);
			if (reach.CanReach(x, y) != expected)
				return "(" + std::to_string(x) + "," + std::to_string(y) + ") should answer " +
					(expected ? "yes" : "no");
		}
	return {};
}

// A picture of the board for failure messages: rows from the back down to row 0.
std::string Picture(const Pathfinding& search) {
	std::string text;
	const auto& grid = search.GetGrid();
	for (int y = grid.GetHeight() - 1; y >= 0; --y) {
		for (int x = 0; x < grid.GetWidth(); ++x)
			text += grid.GetGridObject(x, y)->IsWalkable ? '.' : '#';
		text += '\n';
	}
	return text;
}

struct Case {
	const char* name;
	std::vector<std::string> rows;  // row 0 first; '#' taken, '.' free
	int x;
	int y;
	bool expected;
};

Pathfinding Board(const std::vector<std::string>& rows) {
	Pathfinding search(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
	for (int y = 0; y < static_cast<int>(rows.size()); ++y)
		for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
			search.SetWalkable(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.');
	return search;
}

// The cases where the flood and the search could part: the asking cell's own
// walkability, a waiting cell asking for itself, and a free cell boxed in.
TEST(WaitingAreaReach, AnswersTheEdgeCasesAsTheSearchDoes) {
	const std::vector<Case> cases = {
		{"a passenger's own taken cell does not stop it", {"###.###", "###.###", "###.###", "#######"}, 3, 3,
			true},
		{"no free waiting cell, no way", {"#######", "#######", ".......", "......."}, 3, 3, false},
		{"a free waiting cell answers for itself", {"###.###", "#######", "#######"}, 3, 0, true},
		{"a waiting passenger beside a free slot", {"##.####", "#######", "#######"}, 3, 0, true},
		{"a waiting passenger with every slot beside it taken", {"#.#####", "#######", "#######"}, 3, 0, false},
		{"a free cell boxed in by taken cells", {"...####", "#######", "###.###", "#######", "##...##"}, 3, 2,
			false},
		{"a cell two free steps from a slot", {"#.#####", "##...##", "###.###", "#######"}, 3, 3, true},
		{"the second row's slots count", {"#######", "..#####", "#......", "......."}, 6, 3, true},
		{"outside the grid", {".......", "......."}, 7, 0, false},
	};
	for (const Case& c : cases) {
		Pathfinding search = Board(c.rows);
		WaitingAreaReach reach(search, search.GetGrid().GetWidth());
		ReferencePathfinding literal(search.GetGrid());
		const auto all = [](int) { return true; };
		EXPECT_EQ(ReferenceCanReachWaitingArea(literal, search.GetGrid(), 7, all, c.x, c.y), c.expected)
			<< "the case itself is wrong: " << c.name;
		EXPECT_EQ(reach.CanReach(c.x, c.y), c.expected) << c.name;
	}
}

// Random boards of every width the game builds (the waiting columns move with it),
// from nearly empty to nearly full, then changed a cell at a time as play changes
// them: each answer must match the literal one, so the flood must also notice
// every change.
TEST(WaitingAreaReach, MatchesTheLiteralSearchOnRandomBoards) {
	const std::uint32_t seed = 20261224;
	std::mt19937 random(seed);
	const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
	for (int board = 0; board < 200; ++board) {
		const int width = 7 + below(6);
		const int height = 3 + below(21);
		const int blockedPercent = below(90);
		Pathfinding search(width, height);
		for (int x = 0; x < width; ++x)
			for (int y = 0; y < height; ++y)
				search.SetWalkable(x, y, below(100) >= blockedPercent);
		WaitingAreaReach reach(search, width);
		for (int change = 0; change < 6; ++change) {
			const std::string difference = FirstDifference(search, reach, width);
			ASSERT_TRUE(difference.empty()) << "seed " << seed << ", board " << board << ", change " << change
											<< ": " << difference << "\n" << Picture(search);
			search.SetWalkable(below(width), below(std::min(height, 4)), below(2) == 0);
			search.SetWalkable(below(width), below(height), below(2) == 0);
		}
	}
}

}  // namespace
}  // namespace quillrow
