// The reference path search on the largest board, 11 cells wide with 20 level rows
// (23 grid rows): one search from the back of the board to the exit, and one
// re-check, which after every tap asks of each passenger still on the board whether
// it can reach some waiting slot.

#include <benchmark/benchmark.h>

#include <vector>

#include "board/Pathfinding.h"

namespace {

using quillrow::PathNode;
using quillrow::Pathfinding;

constexpr int Width = 11;
constexpr int Height = 23;
constexpr int FirstLevelRow = 3;
constexpr int ExitX = (Width - 1) / 2;
constexpr int ExitY = 2;

// A board in mid-play: the waiting rows with their locked end slots and three
// passengers waiting, the exit row free, and level rows mostly full with a few holes
// and a winding corridor of cleared cells from the back row to the front.
Pathfinding MakeBoard() {
	Pathfinding search(Width, Height);
	auto& grid = search.GetGrid();
	const int firstSlot = 2;  // waiting columns 2 to 8 on an 11-wide board
	grid.GetGridObject(firstSlot, 0)->IsWalkable = false;
	grid.GetGridObject(firstSlot + 6, 0)->IsWalkable = false;
	for (int x = firstSlot + 1; x <= firstSlot + 3; ++x)
		grid.GetGridObject(x, 0)->IsWalkable = false;
	for (int y = FirstLevelRow; y < Height; ++y)
		for (int x = 0; x < Width; ++x) {
			const bool hole = (x + 2 * y) % 13 == 0;
			const bool cleared = (x + y) % 5 == 0;
			grid.GetGridObject(x, y)->IsWalkable = !hole && cleared;
		}
	// The corridor: down column 1, along row 12, down column 9 to the front row.
	for (int y = FirstLevelRow; y < Height; ++y)
		grid.GetGridObject(y < 12 ? 9 : 1, y)->IsWalkable = true;
	for (int x = 1; x <= 9; ++x)
		grid.GetGridObject(x, 12)->IsWalkable = true;
	return search;
}

void BM_FindPathBackRowToExit(benchmark::State& state) {
	Pathfinding search = MakeBoard();
	for (auto _ : state)
		benchmark::DoNotOptimize(search.FindPath(1, Height - 1, ExitX, ExitY));
}
BENCHMARK(BM_FindPathBackRowToExit);

// The movability test of every passenger: scan the waiting slots row by row and
// stop at the first walkable one with a path, as the board's re-check does.
void BM_RecheckEveryPassenger(benchmark::State& state) {
	Pathfinding search = MakeBoard();
	auto& grid = search.GetGrid();
	std::vector<const PathNode*> passengers;
	for (int y = FirstLevelRow; y < Height; ++y)
		for (int x = 0; x < Width; ++x)
			if (!grid.GetGridObject(x, y)->IsWalkable && (x + 2 * y) % 13 != 0)
				passengers.push_back(grid.GetGridObject(x, y));
	int movable = 0;
	for (auto _ : state) {
		movable = 0;
		for (const PathNode* passenger : passengers) {
			bool found = false;
			for (int y = 0; y < 2 && !found; ++y)
				for (int x = 2; x <= 8 && !found; ++x)
					found = grid.GetGridObject(x, y)->IsWalkable
						&& search.FindPath(passenger->X, passenger->Y, x, y).has_value();
			movable += found ? 1 : 0;
		}
		benchmark::DoNotOptimize(movable);
	}
	state.counters["passengers"] = static_cast<double>(passengers.size());
	state.counters["movable"] = movable;
}
BENCHMARK(BM_RecheckEveryPassenger);

}  // namespace
