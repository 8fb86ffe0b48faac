// Which tile each tunnel ends up facing once the board is built, also where tunnels
// cannot be turned apart.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "level/LevelCensus.h"
#include "level/LevelInfo.h"

namespace quillrow {
namespace {

// A layout drawn as rows of cells, front row first: "P" a passenger, "." an empty
// tile, "T" a tunnel holding one passenger, "t" an empty tunnel, "#" a hole.
LevelInfo Drawn(const std::vector<std::string>& rows, int gridX = 7) {
	LevelInfo level;
	level.gridX = gridX;
	level.gridY = static_cast<int>(rows.size());
	level.busConfigs = {{0, 3, 0}};
	for (const std::string& row : rows) {
		CellMatrixClass cells;
		std::istringstream words(row);
		std::string word;
		while (words >> word) {
			PassengerClass cell;
			cell.isTunnel = word == "T" || word == "t";
			cell.isDisabled = word == "#";
			if (word == "P" || word == "T")
				cell.passengers = {ColorClass{}};
			cells.cellArray.push_back(cell);
		}
		level.newCellMatrix.push_back(cells);
	}
	level.cellMatrix = level.newCellMatrix;
	return level;
}

using Exits = std::vector<LevelCensus::TunnelExit>;

struct ExitCase {
	const char* name;
	std::vector<std::string> rows;
	Exits exits;
	bool settled;
};

TEST(SettleTunnelExits, FacesTheFirstEmptyTileAndTurnsSharedExitsApart) {
	const std::vector<ExitCase> cases = {
		{"a passenger on the left, nothing on the right",
			{"P P P P P P P", "P P P P P P P", "P P P T . P P"}, {{3, 5, 4, 5}}, true},
		{"a front-row tunnel boxed in at its sides faces the exit row",
			{"P P T P P"}, {{3, 3, 3, 2}}, true},
		{"left before right", {"P P P P P P P", "P . T . P"}, {{3, 4, 2, 4}}, true},
		{"away from the exit row last", {"P P P P P P P", "P P T P P", "P P . P P"}, {{3, 4, 3, 5}}, true},
		{"an empty tunnel faces nothing", {"P t P"}, {}, true},
		// Both pick the tile between them; the first turns to the exit row.
		{"two tunnels with one tile between them", {"P P T . T P P"}, {{2, 3, 2, 2}, {4, 3, 3, 3}}, true},
		{"two tunnels with nowhere else to turn",
			{"P P P P P P P", "P P T . T P P", "P P P P P P P"}, {{2, 4, 3, 4}, {4, 4, 3, 4}}, false},
		// The right tunnel can only leave the shared tile for one that a third tunnel
		// faces, and from there it turns back first: the turning would never end.
		{"turning that goes round for ever",
			{"P P P P P P P", "P T . T P P P", "P P P . P P P", "P P P T P P P"},
			{{1, 4, 2, 4}, {3, 4, 2, 4}, {3, 6, 3, 5}}, false},
	};
	for (const ExitCase& c : cases) {
		const LevelInfo level = Drawn(c.rows);
		const LevelCensus::ExitSettling settling = LevelCensus::SettleTunnelExits(level, true);
		EXPECT_EQ(settling.settled, c.settled) << c.name;
		if (c.settled) {
			EXPECT_EQ(settling.exits, c.exits) << c.name;
		}
	}
}

// A front-row tunnel boxed in at its sides faces the exit row. On the middle cell,
// the one passengers board by, the passenger it keeps there blocks every other
// way to the boats; beside it, or on one of an even board's two middle cells, it
// does not.
TEST(SettleTunnelExits, RefusesATunnelFacingTheCellPassengersBoardBy) {
	const struct {
		const char* name;
		std::vector<std::string> rows;
		int gridX;
		bool refused;
	} cases[] = {
		{"odd board, the middle cell", {"P P T P P"}, 7, true},
		{"odd board, beside the middle", {"P T P P P"}, 7, false},
		{"even board, one of the two middle cells", {"P P P T P P"}, 8, false},
		{"even board, both middle cells", {"P P P T T P P P"}, 8, true},
	};
	for (const auto& c : cases) {
		int refusals = 0;
		for (const std::string& fault : LevelCensus::CheckLayout(Drawn(c.rows, c.gridX), true))
			refusals += fault.find("that passengers board by") != std::string::npos ? 1 : 0;
		EXPECT_EQ(refusals > 0, c.refused) << c.name;
	}
}

// Tunnels left facing one tile take turns on it, so the layout is no fault.
TEST(SettleTunnelExits, AcceptsTunnelsLeftSharingATile) {
	const LevelInfo level = Drawn({"P P P P P P P", "P P T . T P P", "P P P P P P P"});
	for (const std::string& fault : LevelCensus::CheckLayout(level, false))
		EXPECT_NE(fault.rfind("tunnels", 0), 0u) << fault;
}

}  // namespace
}  // namespace quillrow
