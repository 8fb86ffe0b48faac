#include "level/LevelInfo.h"

namespace quillrow {

const std::vector<CellMatrixClass>& LevelInfo::GetCellData(const bool isPlayingMirror) const {
	return isPlayingMirror ? newCellMatrix : cellMatrix;
}

int LevelInfo::BoardWidth() const {
	return gridX > MinBoardWidth ? gridX : MinBoardWidth;
}

int LevelInfo::GridHeight() const {
	return gridY + RowsBeforeLevel;
}

int LevelInfo::RowOffset(const int boardWidth, const int rowSize) {
	const int evenExtra = rowSize % 2 == 0 ? 1 : 0;
	// Integer division truncates toward zero, as the layout rule asks; the loader
	// never lets a row be wider than the board, so the numerator is not negative.
	return (boardWidth - rowSize + evenExtra) / 2;
}

int LevelInfo::BoardRow(const int layoutRow) {
	return layoutRow + RowsBeforeLevel;
}

}  // namespace quillrow
