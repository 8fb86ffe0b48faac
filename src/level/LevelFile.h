#pragma once
// Level files: the level record written as JSON with the record's own field names,
// one file per level at LevelInfo/Level_<n>.json. Reading checks everything the
// board relies on, so that a damaged or hand-edited file is refused with a message
// naming the file and the field instead of building a board that cannot work.
//
// What a file must hold (assets/LevelInfo/README.md has the format with examples):
// - required: gridX, gridY, cellMatrix, newCellMatrix, busConfigs; in a row
//   cellArray; in a cell passengers; in a passenger color; in a boat color and
//   reservedCount;
// - optional: the booleans isReserved, isSecret, isChained, isTunnel and isDisabled
//   (false when missing) and passengerCapacity (3 when missing; the board ignores it);
// - fields of other names are ignored, so newer tools may add notes.
//
// Rules past the types, checked on both layouts:
// - gridX 1 to MaxBoardWidth, gridY 1 to MaxGridY;
// - at most gridY rows, no row wider than the board (BoardWidth());
// - at least one boat, boat colours 0 to ColorCount - 1, reservedCount 0 to 3;
// - every passenger's colour 0 to ColorCount - 1;
// - a tunnel queue of at most MaxTunnelQueue passengers, and a tunnel with
//   passengers has an empty neighbour tile (left, right, toward the exit row, away
//   from it) when the board is built, so that it has a cell to release them onto.

#include <memory>
#include <string>
#include <string_view>

#include "level/LevelInfo.h"

namespace quillrow {

class Resources;

// A level read from a file, or why it could not be read. `error` is one line that
// names the file and the field ("Level_12: busConfigs[0].color: expected an integer,
// got a string"); it is empty exactly when `level` is set.
struct LevelLoad {
	std::shared_ptr<const LevelInfo> level;
	std::string error;
	bool Ok() const { return error.empty(); }
};

// Reads a level from the text of its file. fileName starts every error message.
LevelLoad ParseLevel(std::string_view text, std::string_view fileName);

// The rules past the types (see above) for a record built in memory, for tools that
// make levels: an empty text when the level may be shipped, else the first fault,
// worded as ParseLevel words it.
std::string CheckLevel(const LevelInfo& level, std::string_view fileName);

// Writes a level in the shipped form: one layout row or one boat a line, booleans
// written only when true. ParseLevel(WriteLevel(level)) gives the level back.
std::string WriteLevel(const LevelInfo& level);

// The resource path of level file n, "LevelInfo/Level_" + decimal n.
std::string LevelResourcePath(int levelNumber);

// Loads and reads level file n through the resource service; the error names the
// resource when it is missing or unreadable and the file when it is damaged.
LevelLoad LoadLevelFile(Resources& resources, int levelNumber);

}  // namespace quillrow
