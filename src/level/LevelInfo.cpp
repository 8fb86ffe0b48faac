/*
 * Maps board cells back to entries of the chosen layout: the row comes from a fixed shift, the
 * column from centring each row by its own length, and the empty-tile test builds on that lookup.
 */
#include "level/LevelInfo.h"

#include <cstddef>

#include "facts/GameFacts.h"

namespace quillrow {

const std::vector<CellMatrixClass>& LevelInfo::GetCellData(const bool isPlayingMirror) const {
	return isPlayingMirror ? newCellMatrix : cellMatrix;
}

int LevelInfo::BoardWidth() const {
	return gridX > MinBoardWidth ? gridX : MinBoardWidth;
}

int LevelInfo::GridHeight() const {
	return gridY + FirstLevelRow;
}

int LevelInfo::RowOffset(const int boardWidth, const int rowSize) {
	// On an 8-wide board a full 8-cell row gives (8 - 8 + 1) / 2 = 0, so the extra never pushes it
	// off the edge.
	const int evenExtra = rowSize % 2 == 0 ? 1 : 0;
	// Integer division truncates toward zero, as the layout rule asks; the loader
	// never lets a row be wider than the board, so the numerator is not negative.
	return (boardWidth - rowSize + evenExtra) / 2;
}

int LevelInfo::BoardRow(const int layoutRow) {
	return layoutRow + FirstLevelRow;
}

const PassengerClass* LevelInfo::GetCellAt(const bool isPlayingMirror, const int x, const int y) const {
	const std::vector<CellMatrixClass>& rows = GetCellData(isPlayingMirror);
	const int r = y - FirstLevelRow;
	if (r < 0 || r >= static_cast<int>(rows.size()))
		return nullptr;
	const std::vector<PassengerClass>& cells = rows[static_cast<std::size_t>(r)].cellArray;
	// A 5-cell row on a 7-wide board starts at 1, so x = 0 gives j = -1 and no cell.
	const int j = x - RowOffset(BoardWidth(), static_cast<int>(cells.size()));
	if (x < 0 || x >= BoardWidth() || j < 0 || j >= static_cast<int>(cells.size()))
		return nullptr;
	return &cells[static_cast<std::size_t>(j)];
}

bool LevelInfo::IsEmptyTileAtBuild(const bool isPlayingMirror, const int x, const int y) const {
	// Must precede the exit-row answer, which is given without any column check.
	if (x < 0 || x >= BoardWidth())
		return false;
	if (y == FirstLevelRow - 1)
		return true;
	const PassengerClass* const cell = GetCellAt(isPlayingMirror, x, y);
	return cell != nullptr && !cell->isDisabled && !cell->isTunnel && cell->passengers.empty();
}

}  // namespace quillrow
