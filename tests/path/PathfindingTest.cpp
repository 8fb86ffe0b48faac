// The path search: its grid, its nodes, and the paths it chooses. These
// paths decide how passengers walk and which cells count as reachable, so both the
// edge cases and the tie-breaks are pinned here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/Grid.h"
#include "board/PathNode.h"
#include "board/Pathfinding.h"

namespace quillrow {
namespace {

using Cell = std::pair<int, int>;

// Turns node pointers into coordinates, so a path can be compared with a written list or with a
// path from another grid, whose nodes have different addresses.
std::vector<Cell> Cells(const std::vector<PathNode*>& path) {
	std::vector<Cell> cells;
	for (const PathNode* node : path)
		cells.emplace_back(node->X, node->Y);
	return cells;
}

// Each cell must lie inside the grid: the lookup answers null outside it, and the result is
// dereferenced unchecked.
void Block(Pathfinding& search, const std::vector<Cell>& cells) {
	for (const auto& [x, y] : cells)
		search.GetGrid().GetGridObject(x, y)->IsWalkable = false;
}

// Shortest number of steps over walkable cells (the start may be blocked), or -1.
int StepsByFlood(Pathfinding& search, Cell start, Cell end) {
	// Breadth-first, so the first count a cell gets is its smallest. `steps` is also the visited
	// mark, with -1 for a cell not reached yet.
	const Grid<PathNode>& grid = search.GetGrid();
	std::vector<int> steps(static_cast<std::size_t>(grid.GetWidth() * grid.GetHeight()), -1);
	// Column times height plus row: on a 7 x 8 grid (3, 5) is slot 29. Only cells inside the grid
	// may be passed, since (2, 8) would give 24, the slot of (3, 0).
	const auto slot = [&](Cell c) { return static_cast<std::size_t>(c.first * grid.GetHeight() + c.second); };
	std::deque<Cell> queue{start};
	steps[slot(start)] = 0;
	while (!queue.empty()) {
		const Cell at = queue.front();
		queue.pop_front();
		if (at == end)
			return steps[slot(at)];
		for (const Cell& next : {Cell{at.first - 1, at.second}, Cell{at.first + 1, at.second},
				 Cell{at.first, at.second - 1}, Cell{at.first, at.second + 1}}) {
			const PathNode* node = grid.GetGridObject(next.first, next.second);
			// The null test must come before `slot`, which would otherwise alias another cell or
			// index out of bounds. A blocked end is never queued, so it yields -1 unless it is the
			// start.
			if (node == nullptr || !node->IsWalkable || steps[slot(next)] >= 0)
				continue;
			steps[slot(next)] = steps[slot(at)] + 1;
			queue.push_back(next);
		}
	}
	return -1;
}

TEST(Grid, FillsColumnsOuterRowsInnerAndAnswersNoneOutside) {
	std::vector<Cell> calls;
	Grid<Cell> grid(3, 2, [&](Grid<Cell>&, int x, int y) {
		calls.emplace_back(x, y);
		return Cell{x, y};
	});
	// The row moves fastest. Code that walks the cells by index depends on a fixed order like this
	// one.
	EXPECT_EQ(calls, (std::vector<Cell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
	EXPECT_EQ(grid.GetWidth(), 3);
	EXPECT_EQ(grid.GetHeight(), 2);

	for (const auto& [x, y] : std::vector<Cell>{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 1}}) {
		ASSERT_NE(grid.GetGridObject(x, y), nullptr) << x << "," << y;
		EXPECT_EQ(*grid.GetGridObject(x, y), (Cell{x, y}));
	}
	// Each coordinate needs its own bound: (0, 2) is outside, though counting two on from (0, 0)
	// in fill order would land on (1, 0).
	for (const auto& [x, y] : std::vector<Cell>{{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-1, -1}, {3, 2}})
		EXPECT_EQ(grid.GetGridObject(x, y), nullptr) << x << "," << y;
}

TEST(PathNode, StartsWalkableWithoutCostsAndPrintsItsCell) {
	PathNode node(3, 5);
	EXPECT_TRUE(node.IsWalkable);
	EXPECT_EQ(node.CameFromNode, nullptr);
	EXPECT_EQ(node.ToString(), "3,5");
	node.GCost = 20;
	node.HCost = 14;
	node.CalculateFCost();
	EXPECT_EQ(node.FCost, 34);
}

struct NoPathCase {
	const char* name;
	Cell start;
	Cell end;
	std::vector<Cell> blocked;
};

TEST(FindPath, AnswersNoneForOutsideBlockedOrUnreachableEnds) {
	// Columns run 0 to 6 and rows 0 to 7, so (7, 2) and (3, 8) are just outside. Four blocked
	// sides are enough to wall in the start because there are no diagonal steps.
	const std::vector<NoPathCase> cases = {
		{"end left of the grid", {3, 5}, {-1, 2}, {}},
		{"end right of the grid", {3, 5}, {7, 2}, {}},
		{"end above the grid", {3, 5}, {3, 8}, {}},
		{"start outside", {-1, 0}, {3, 2}, {}},
		{"start below the grid", {3, -1}, {3, 2}, {}},
		{"end not walkable", {3, 5}, {3, 2}, {{3, 2}}},
		{"wall across the grid", {3, 5}, {3, 2}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}},
		{"start walled in", {3, 5}, {3, 2}, {{2, 5}, {4, 5}, {3, 4}, {3, 6}}},
	};
	for (const NoPathCase& c : cases) {
		Pathfinding search(7, 8);
		Block(search, c.blocked);
		EXPECT_FALSE(search.FindPath(c.start.first, c.start.second, c.end.first, c.end.second).has_value())
			<< c.name;
	}
}

// A blocked cell is refused as a goal reached from elsewhere, but not when the search already
// stands on it.
TEST(FindPath, SameCellIsAOneNodePathWhateverItsWalkability) {
	for (const bool walkable : {true, false}) {
		Pathfinding search(7, 5);
		search.GetGrid().GetGridObject(2, 3)->IsWalkable = walkable;
		const auto path = search.FindPath(2, 3, 2, 3);
		ASSERT_TRUE(path.has_value()) << "walkable " << walkable;
		EXPECT_EQ(Cells(*path), (std::vector<Cell>{{2, 3}}));
	}
}

// `expected` runs from start to end and includes both.
struct PathCase {
	const char* name;
	Cell start;
	Cell end;
	std::vector<Cell> blocked;
	std::vector<Cell> expected;
};

// The staircase by the literal search's costs: once (2, 1) is expanded, (2, 2) has F 20 + 14 = 34
// and (3, 1) has 20 + 20 = 40, so the walk turns at (2, 2). Then (3, 2) and (2, 3) tie at 40, and
// (3, 2) wins because it was opened first.
TEST(FindPath, ChoosesTheseExactPaths) {
	const std::vector<PathCase> cases = {
		{"straight down the middle", {3, 5}, {3, 2}, {}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
		{"from a blocked start, as a standing passenger does", {3, 5}, {3, 2}, {{3, 5}},
			{{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
		// Both sides of the start cost the same; the left one joins the open list first
		// and the walk goes round on the left.
		{"round a blocker, left first", {3, 5}, {3, 3}, {{3, 4}}, {{3, 5}, {2, 5}, {2, 4}, {2, 3}, {3, 3}}},
		{"round a blocker whose left is walled", {3, 5}, {3, 3}, {{3, 4}, {2, 5}, {2, 4}},
			{{3, 5}, {4, 5}, {4, 4}, {4, 3}, {3, 3}}},
		// The diagonal estimate favours a staircase over an L among equally short ways.
		{"diagonal goal walks a staircase of straight steps", {1, 1}, {3, 3}, {},
			{{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}},
	};
	for (const PathCase& c : cases) {
		Pathfinding search(7, 8);
		Block(search, c.blocked);
		const auto path = search.FindPath(c.start.first, c.start.second, c.end.first, c.end.second);
		ASSERT_TRUE(path.has_value()) << c.name;
		EXPECT_EQ(Cells(*path), c.expected) << c.name;
	}
}

// On random boards the search finds a way exactly when a flood fill does, the way is
// as short as the flood fill's, uses straight steps over walkable cells only, and a
// search on a grid that has searched before answers as a fresh one does.
TEST(FindPath, MatchesAFloodFillOnRandomBoards) {
	// A fresh seed each run; QUILLROW_TEST_SEED replays the one a failure printed.
	const char* given = std::getenv("QUILLROW_TEST_SEED");
	const std::uint32_t seed = given ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
	std::mt19937 random(seed);
	SCOPED_TRACE("seed " + std::to_string(seed) + " (set QUILLROW_TEST_SEED to repeat)");
	for (int board = 0; board < 200; ++board) {
		const int width = 7 + static_cast<int>(random() % 5);
		const int height = 5 + static_cast<int>(random() % 19);
		Pathfinding search(width, height);
		for (PathNode& node : search.GetGrid().Cells())
			node.IsWalkable = random() % 100 >= 35;
		for (int query = 0; query < 5; ++query) {
			const Cell start{static_cast<int>(random() % width), static_cast<int>(random() % height)};
			const Cell end{static_cast<int>(random() % width), static_cast<int>(random() % height)};
			const auto path = search.FindPath(start.first, start.second, end.first, end.second);
			const bool endOpen = search.GetGrid().GetGridObject(end.first, end.second)->IsWalkable || start == end;
			const int steps = endOpen ? StepsByFlood(search, start, end) : -1;
			ASSERT_EQ(path.has_value(), steps >= 0) << "board " << board << " query " << query;
			if (!path)
				continue;
			const std::vector<Cell> cells = Cells(*path);
			ASSERT_EQ(static_cast<int>(cells.size()), steps + 1) << "board " << board << " query " << query;
			EXPECT_EQ(cells.front(), start);
			EXPECT_EQ(cells.back(), end);
			for (std::size_t i = 1; i < cells.size(); ++i) {
				const int dx = std::abs(cells[i].first - cells[i - 1].first);
				const int dy = std::abs(cells[i].second - cells[i - 1].second);
				EXPECT_EQ(dx + dy, 1) << "step " << i << " of board " << board;
				EXPECT_TRUE(search.GetGrid().GetGridObject(cells[i].first, cells[i].second)->IsWalkable);
			}

			Pathfinding fresh(width, height);
			for (std::size_t n = 0; n < fresh.GetGrid().Cells().size(); ++n)
				fresh.GetGrid().Cells()[n].IsWalkable = search.GetGrid().Cells()[n].IsWalkable;
			const auto again = fresh.FindPath(start.first, start.second, end.first, end.second);
			ASSERT_TRUE(again.has_value());
			EXPECT_EQ(Cells(*again), cells) << "board " << board << " query " << query;
		}
	}
}

}  // namespace
}  // namespace quillrow
