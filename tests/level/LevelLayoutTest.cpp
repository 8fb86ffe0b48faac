// Where a layout lands on the board, which layout is played, and the level counters'
// rules: the pure helpers the board and the stored progress build on.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/LevelCatalogue.h"
#include "level/LevelCensus.h"
#include "level/LevelInfo.h"

namespace quillrow {
namespace {

struct OffsetCase {
	int boardWidth;
	int rowSize;
	int offset;
};

TEST(LevelInfo, CentresRowsWithEvenRowsHalfACellRight) {
	const std::vector<OffsetCase> cases = {
		{7, 7, 0}, {7, 6, 1}, {7, 5, 1}, {7, 4, 2}, {7, 3, 2}, {7, 2, 3}, {7, 1, 3},
		{8, 8, 0}, {8, 7, 0}, {8, 6, 1},
		{9, 9, 0}, {9, 8, 1}, {9, 7, 1},
		{10, 10, 0}, {10, 9, 0}, {11, 11, 0}, {11, 10, 1},
	};
	for (const OffsetCase& c : cases)
		EXPECT_EQ(LevelInfo::RowOffset(c.boardWidth, c.rowSize), c.offset) << c.rowSize << " cells on " << c.boardWidth;
	// A six-cell row on a seven-wide board covers x = 1 to 6 and leaves x = 0 blocked.
	EXPECT_EQ(LevelInfo::RowOffset(7, 6) + 6, 7);
	EXPECT_EQ(LevelInfo::BoardRow(0), 3);
}

TEST(LevelInfo, BoardIsNeverNarrowerThanTheWaitingArea) {
	const std::vector<std::pair<int, int>> widths = {{1, 7}, {5, 7}, {7, 7}, {8, 8}, {10, 10}, {11, 11}};
	for (const auto& [gridX, width] : widths) {
		LevelInfo level;
		level.gridX = gridX;
		level.gridY = 9;
		EXPECT_EQ(level.BoardWidth(), width) << "gridX " << gridX;
		EXPECT_EQ(level.GridHeight(), 12);
	}
}

TEST(LevelInfo, TheLayoutFlagPicksTheLayout) {
	LevelInfo level;
	level.cellMatrix = {{{{{{1}}, false, false}}}};
	level.newCellMatrix = {{{{{{2}}, false, false}}}, {}};
	EXPECT_EQ(&level.GetCellData(true), &level.newCellMatrix);
	EXPECT_EQ(&level.GetCellData(false), &level.cellMatrix);
}

TEST(LevelInfo, FindsTheCellOnEveryBoardCell) {
	LevelInfo level;
	level.gridX = 5;
	level.gridY = 2;
	// Six cells in front (x = 1 to 6), then a hole, an empty tile and a passenger (x = 2 to 4).
	CellMatrixClass front;
	for (int color = 0; color < 6; ++color)
		front.cellArray.push_back(PassengerClass{{ColorClass{color}}, false, false});
	CellMatrixClass back{{PassengerClass{{}, false, true}, PassengerClass{}, PassengerClass{{ColorClass{7}}, false, false}}};
	level.newCellMatrix = {front, back};
	level.cellMatrix = {back};

	EXPECT_EQ(level.GetCellAt(true, 0, 3), nullptr);
	ASSERT_NE(level.GetCellAt(true, 1, 3), nullptr);
	EXPECT_EQ(level.GetCellAt(true, 1, 3)->passengers.front().color, 0);
	EXPECT_EQ(level.GetCellAt(true, 6, 3)->passengers.front().color, 5);
	EXPECT_EQ(level.GetCellAt(true, 7, 3), nullptr);
	EXPECT_EQ(level.GetCellAt(true, -1, 3), nullptr);
	EXPECT_EQ(level.GetCellAt(true, 3, 2), nullptr);
	EXPECT_EQ(level.GetCellAt(true, 3, 5), nullptr);
	EXPECT_EQ(level.GetCellAt(true, 4, 4)->passengers.front().color, 7);
	EXPECT_EQ(level.GetCellAt(false, 4, 3)->passengers.front().color, 7);

	const std::vector<std::pair<std::pair<int, int>, bool>> empty = {
		{{0, 2}, true}, {{6, 2}, true}, {{7, 2}, false}, {{3, 1}, false},
		{{2, 4}, false}, {{3, 4}, true}, {{4, 4}, false}, {{0, 3}, false}, {{1, 3}, false},
	};
	for (const auto& [cell, isEmpty] : empty)
		EXPECT_EQ(level.IsEmptyTileAtBuild(true, cell.first, cell.second), isEmpty) << cell.first << "," << cell.second;
}

struct LoadingCase {
	int value;
	int stored;
	bool flips;
};

TEST(LevelCatalogue, LoadingLevelWrapsToTheRepeatFileAndFlipsTheLayout) {
	const std::vector<LoadingCase> cases = {
		{1, 1, false}, {2, 2, false}, {457, 457, false}, {458, 458, false},
		{459, 100, true}, {1000000, 100, true},
	};
	for (const LoadingCase& c : cases) {
		const auto write = LevelCatalogue::WriteLoadingLevel(c.value);
		EXPECT_EQ(write.storedValue, c.stored) << c.value;
		EXPECT_EQ(write.flipsLayout, c.flips) << c.value;
	}
}

TEST(LevelCatalogue, TheLayoutFlagIsTrueOnlyForAStoredOne) {
	const std::vector<std::pair<int, bool>> cases = {{1, true}, {0, false}, {2, false}, {-1, false}};
	for (const auto& [stored, flag] : cases)
		EXPECT_EQ(LevelCatalogue::IsPlayingMirrorFromStored(stored), flag) << stored;
	EXPECT_EQ(LevelCatalogue::StoredFromIsPlayingMirror(true), 1);
	EXPECT_EQ(LevelCatalogue::StoredFromIsPlayingMirror(false), 0);
}

ColorClass Plain(int color) { return ColorClass{color, false, false, false}; }
ColorClass Reserved(int color) { return ColorClass{color, true, false, false}; }
ColorClass Chained(int color) { return ColorClass{color, false, false, true}; }
PassengerClass On(ColorClass passenger) { return PassengerClass{{passenger}, false, false}; }

TEST(LevelCensus, CountsFirstPassengersWholeTunnelsAndNoHoles) {
	LevelInfo level;
	level.gridX = 3;
	level.gridY = 2;
	level.newCellMatrix = {
		{{On(Plain(0)), PassengerClass{{Plain(1), Plain(0), Plain(0)}, false, false}, On(Reserved(1))}},
		{{PassengerClass{{Plain(2), Reserved(1)}, true, false}, PassengerClass{{Plain(2)}, false, true}}},
	};
	level.busConfigs = {{1, 3, 1}, {0, 3, 0}, {2, 3, 0}};
	const LevelCensus::Tallies tallies = LevelCensus::Count(level, true);
	EXPECT_EQ(tallies[0], (LevelCensus::ColorTally{1, 0, 1, 0}));
	EXPECT_EQ(tallies[1], (LevelCensus::ColorTally{3, 2, 1, 1}));
	EXPECT_EQ(tallies[2], (LevelCensus::ColorTally{1, 0, 1, 0}));
	EXPECT_EQ(LevelCensus::Count(level, false)[1], (LevelCensus::ColorTally{0, 0, 1, 1}));

	const std::vector<std::string> faults = LevelCensus::CheckLayout(level, true);
	EXPECT_EQ(faults, (std::vector<std::string>{
		"colour 0: 1 passengers for 1 boats, which seat 3",
		"colour 1: 2 reserved passengers for 1 reserved seats",
		"colour 2: 1 passengers for 1 boats, which seat 3",
	}));
}

TEST(LevelCensus, FindsChainedPassengersThatCanNeverBeFreed) {
	LevelInfo level;
	level.gridX = 7;
	level.gridY = 3;
	level.busConfigs = {{0, 3, 0}, {0, 3, 0}, {0, 3, 0}};
	// Front row of five, then a row of three behind its middle (a tunnel, a chained
	// passenger, an empty tile), then one cell behind that. The chained passenger of
	// the second row has the front row and the back cell as neighbours; the tunnel
	// beside it holds nobody yet. The one at the front left corner has one neighbour
	// beside it and none behind. Without the back cell the second one is stuck too.
	level.newCellMatrix = {
		{{On(Chained(0)), On(Plain(0)), On(Plain(0)), On(Plain(0)), On(Plain(0))}},
		{{PassengerClass{{Plain(0)}, true, false}, On(Chained(0)), PassengerClass{}}},
		{{On(Plain(0))}},
	};
	level.cellMatrix = level.newCellMatrix;
	level.cellMatrix[2].cellArray.clear();
	level.cellMatrix[1].cellArray[0].passengers.push_back(Chained(0));
	const auto chainFaults = [&](bool isPlayingMirror) {
		std::vector<std::string> faults;
		for (const std::string& fault : LevelCensus::CheckLayout(level, isPlayingMirror))
			if (fault.rfind("chained", 0) == 0)
				faults.push_back(fault);
		return faults;
	};
	EXPECT_EQ(chainFaults(true), (std::vector<std::string>{
		"chained passenger at board cell 1,3 has 1 standing neighbours; it needs two to be freed",
	}));
	EXPECT_EQ(chainFaults(false), (std::vector<std::string>{
		"chained passenger at board cell 1,3 has 1 standing neighbours; it needs two to be freed",
		"chained passenger at board cell 3,4 has 1 standing neighbours; it needs two to be freed",
	}));
	// The second layout's tunnel also queues a chained passenger.
	const auto faults = LevelCensus::CheckLayout(level, false);
	EXPECT_NE(std::find(faults.begin(), faults.end(),
		"tunnel at board cell 2,4 holds a chained passenger; chains belong on the board's own cells"), faults.end());
}

}  // namespace
}  // namespace quillrow
