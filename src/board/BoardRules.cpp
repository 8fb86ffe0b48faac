/*
 * Works out the board's rules from plain numbers, with no state kept between calls. Each result
 * depends only on the arguments and on constants such as FirstLevelRow and SeatsPerBoat;
 * FindExitPath also runs the search it is given. The column helpers build on each other, and
 * NextTutorialCell and HandPosition share the same three tutorial columns, so they must change
 * together.
 */
#include "board/BoardRules.h"

#include <algorithm>
#include <cmath>

#include "board/Pathfinding.h"
#include "facts/GameFacts.h"

namespace quillrow {

int BoardRules::WaitingColumnStart(const int boardWidth) {
	if (boardWidth < 8)
		return 0;
	// Taking off the parity first keeps the division exact: 11 gives (11 - 1 - 6) / 2 = 2, so the
	// seven slots cover columns 2 to 8.
	return (boardWidth - boardWidth % 2 - 6) / 2;
}

bool BoardRules::IsWaitingColumn(const int boardWidth, const int x) {
	const int c0 = WaitingColumnStart(boardWidth);
	return x >= c0 && x < c0 + WaitingSlots;
}

std::vector<int> BoardRules::ExitColumns(const int boardWidth) {
	if (boardWidth % 2 != 0)
		return {(boardWidth - 1) / 2};
	// A width of 8 gives 4, then 3.
	return {boardWidth / 2, boardWidth / 2 - 1};
}

std::optional<std::vector<PathNode*>> BoardRules::FindExitPath(Pathfinding& search, const int boardWidth,
	const int x, const int y) {
	// The order decides, not the length: a long path to the first column wins over a shorter one
	// to the second.
	for (const int column : ExitColumns(boardWidth))
		if (auto path = search.FindPath(x, y, column, ExitRow))
			return path;
	return std::nullopt;
}

std::vector<BoardCell> BoardRules::WalkedCells(const std::vector<BoardCell>& path) {
	std::vector<BoardCell> kept;
	bool frontRowSeen = false;
	for (const BoardCell& cell : path) {
		// Rows before the first level row are the exit and waiting rows. The cells that remain
		// keep their path order.
		if (cell.second < FirstLevelRow)
			continue;
		if (cell.second == FirstLevelRow) {
			if (frontRowSeen)
				continue;
			frontRowSeen = true;
		}
		kept.push_back(cell);
	}
	return kept;
}

bool BoardRules::CanBoard(const BoardingQuery& q) {
	if (q.passengerColor != q.boatColor || !q.boatAtPos || q.passengersInBoat == SeatsPerBoat)
		return false;
	// All reserved seats are filled (or there were none): no further reserved passenger.
	if (q.reservedAboard == q.reservedCount)
		return !q.passengerReserved;
	// The free seats are exactly the reserved seats still open: reserved passengers only.
	const int remainReserved = q.reservedCount - q.reservedAboard;
	// With three seats, two reserved and one ordinary passenger aboard, 2 + 1 fills the boat, so
	// an ordinary passenger is refused.
	if (remainReserved + q.passengersInBoat == SeatsPerBoat)
		return q.passengerReserved;
	return true;
}

BoardCell BoardRules::NextTutorialCell(BoardCell cell) {
	// (3, 2) goes to (4, 2), and (4, 2) to (2, 3). After (4, 4) comes (2, 5), which IsTutorialOver
	// treats as the end.
	if (cell.first == 4) {
		cell.second += 1;
		cell.first = 2;
	} else {
		cell.first += 1;
	}
	return cell;
}

glm::vec3 BoardRules::HandPosition(const BoardCell cell) {
	const float h = cell.first == 2 ? -1.5f : cell.first == 4 ? 1.5f : 0.0f;
	const float v = cell.second == FirstLevelRow ? -6.0f : -7.5f;
	return {h, 2.2f, v};
}

float BoardRules::CameraPitch(const int boardWidth, const int gridY) {
	// The longer side decides: 7 by 10 gives 63.
	return static_cast<float>(std::max(boardWidth, gridY) + 53);
}

float BoardRules::OrthographicSize(const int boardWidth, const int gridY, const float canvasWidth) {
	const int m = std::max(boardWidth, gridY);
	// 7 by 10 gives 20, or 21 on a canvas narrower than 750.
	return static_cast<float>(2 * m + (canvasWidth < 750 ? 1 : 0));
}

float BoardRules::LogValue(const float canvasWidth) {
	// Natural logarithm, so the width must be above zero; 750 gives about 4.94.
	return std::log(canvasWidth) * 6.6225f - 38.9013f;
}

glm::vec3 BoardRules::BoatParentPosition(const int theme) {
	switch (theme) {
		case 0: return {0, 0.61f, 3};
		case 1: return {0, 0.85f, 3};
		case 2: return {0, 0.5f, 2.25f};
		case 3: return {-0.85f, 1.3f, 2.5f};
		case 4: return {-1, 0.65f, 3.1f};
		case 5: return {-1, 0.1f, 2.85f};
		default: return {-1, 0.1f, 3};
	}
}

int BoardRules::HullFolder(const int theme) {
	// Themes from 2 upward share folder 2.
	return std::min(theme, 2);
}

int BoardRules::SeatPicture(const int theme) {
	switch (theme) {
		case 0: return 0;
		case 1: return 1;
		case 2: return 1;
		case 3: return 3;
		case 4: return 2;
		case 5: return 1;
		default: return 3;
	}
}

}  // namespace quillrow
