#pragma once
// The level record: what one level file holds. A level is a grid of cells in rows,
// each cell a floor tile with at most one passenger, a tunnel with a queue of
// passengers, or a hole, plus the boats in the order they dock. Every level carries
// two layouts of its cells; the layout flag of the stored progress picks one.
//
// These are plain values. A loaded level is shared read-only (the board keeps
// references into it for as long as it plays it) and nothing writes to it.
//
// How a layout maps onto board cells: board width W = BoardWidth(); row r of the
// layout is board row y = r + 3 (y = 0 and 1 are the waiting rows, y = 2 the exit
// row; FirstLevelRow), and cell j of a row of S cells is board column x = RowOffset(W, S) + j.

#include <vector>

#include "facts/GameFacts.h"

namespace quillrow {

// Colour indices 0 to ColorCount - 1 have pictures (passenger, boat, flag).
inline constexpr int ColorCount = 10;
// The widest board the camera and the boat dock are laid out for.
inline constexpr int MaxBoardWidth = 11;
// No board is narrower than this: the waiting area alone is seven slots wide.
inline constexpr int MinBoardWidth = 7;
// The most level rows a board has room for; the path grid is then 23 rows high.
inline constexpr int MaxGridY = 20;
// A boat's reserved seats can be no more than its seats.
inline constexpr int MaxReservedCount = 3;
// The longest tunnel queue that has a count picture (0 to 40 inside).
inline constexpr int MaxTunnelQueue = 40;

// One passenger: standing on a cell, or waiting in a tunnel's queue.
struct ColorClass {
	int color = 0;
	bool isReserved = false;  // only a boat with reserved seats may take it, and must
	bool isSecret = false;    // its colour is hidden until it can first move
	bool isChained = false;   // cannot move until two recorded neighbours have left

	bool operator==(const ColorClass&) const = default;
};

// One cell of a row. A plain cell shows its first passenger (later entries are
// ignored; none is an empty floor tile); a tunnel cell releases all of them, first
// entry first; a hole has no tile and ignores the rest.
struct PassengerClass {
	std::vector<ColorClass> passengers;
	bool isTunnel = false;
	bool isDisabled = false;

	bool operator==(const PassengerClass&) const = default;
};

// One row of cells, left to right.
struct CellMatrixClass {
	std::vector<PassengerClass> cellArray;

	bool operator==(const CellMatrixClass&) const = default;
};

// One boat. Every boat seats SeatsPerBoat passengers; passengerCapacity is carried
// along in the record and not read by the board.
struct BusConfiguration {
	int color = 0;
	int passengerCapacity = SeatsPerBoat;
	int reservedCount = 0;  // reserved passengers this boat must seat

	bool operator==(const BusConfiguration&) const = default;
};

struct LevelInfo {
	int gridX = MinBoardWidth;  // nominal width; the board is never narrower than 7
	int gridY = 1;              // level rows the board has room for
	std::vector<CellMatrixClass> cellMatrix;     // layout played while the layout flag is false
	std::vector<BusConfiguration> busConfigs;    // boats in order of arrival
	std::vector<CellMatrixClass> newCellMatrix;  // layout played while the flag is true (the default)

	// newCellMatrix when isPlayingMirror is true, cellMatrix when it is false.
	const std::vector<CellMatrixClass>& GetCellData(bool isPlayingMirror) const;

	// The board width W in cells: gridX when it is above 7, else 7.
	int BoardWidth() const;
	// The path grid's height: the level rows plus the waiting and exit rows.
	int GridHeight() const;

	// The first board column of a row of rowSize cells on a board boardWidth wide:
	// (W - S + e) / 2 with e = 1 for an even row, so an even row sits half a cell to
	// the right of the middle (on a 7-wide board a 6-cell row covers x = 1 to 6).
	static int RowOffset(int boardWidth, int rowSize);
	// The board row of layout row r.
	static int BoardRow(int layoutRow);

	// The cell of the chosen layout at board cell (x, y), or nullptr where no row
	// reaches (outside the board, the waiting and exit rows, beside a short row).
	const PassengerClass* GetCellAt(bool isPlayingMirror, int x, int y) const;
	// Whether board cell (x, y) has a tile with nothing on it when the board is
	// built: every exit-row cell, and every level cell that is no hole, no tunnel
	// and has no passenger. A tunnel can face only such a tile.
	bool IsEmptyTileAtBuild(bool isPlayingMirror, int x, int y) const;

	bool operator==(const LevelInfo&) const = default;
};

}  // namespace quillrow
