#include "level/LevelCensus.h"

#include <algorithm>
#include <cstddef>

#include "facts/GameFacts.h"

namespace quillrow {
namespace {

bool IsColor(int color) {
	return color >= 0 && color < ColorCount;
}

// The passengers that stand on the board when it is built: the first entry of every
// plain cell. Tunnel passengers come out later and are left out on purpose, so the
// chain rule does not depend on where a tunnel happens to face.
bool HasStandingPassenger(const std::vector<CellMatrixClass>& rows, int row, int column) {
	if (row < 0 || row >= static_cast<int>(rows.size()))
		return false;
	const auto& cells = rows[static_cast<std::size_t>(row)].cellArray;
	if (column < 0 || column >= static_cast<int>(cells.size()))
		return false;
	const PassengerClass& cell = cells[static_cast<std::size_t>(column)];
	return !cell.isDisabled && !cell.isTunnel && !cell.passengers.empty();
}

struct Step {
	int dx;
	int dy;
};
// The order in which a tunnel looks for a tile to face.
constexpr Step FacingOrder[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Turning one tunnel can make it share another's exit, so the passes could go on
// for ever; the board lets them go after this many per tunnel and goes live with
// the exits as they stand (tunnels left sharing an exit then take turns on it).
constexpr int ExitPassesPerTunnel = 4;

// The first empty neighbour of (x, y) in facing order that is not (skipX, skipY).
bool FindFacing(const LevelInfo& level, bool isPlayingMirror, int x, int y, int skipX, int skipY,
	int& outX, int& outY) {
	for (const Step step : FacingOrder) {
		const int nx = x + step.dx;
		const int ny = y + step.dy;
		if ((nx != skipX || ny != skipY) && level.IsEmptyTileAtBuild(isPlayingMirror, nx, ny)) {
			outX = nx;
			outY = ny;
			return true;
		}
	}
	return false;
}

// Visits every cell of the chosen layout with its layout row and index and its board cell.
template <class Visit>
void ForEachLayoutCell(const LevelInfo& level, bool isPlayingMirror, Visit&& visit) {
	const auto& rows = level.GetCellData(isPlayingMirror);
	const int width = level.BoardWidth();
	for (std::size_t r = 0; r < rows.size(); ++r) {
		const auto& cells = rows[r].cellArray;
		const int row = static_cast<int>(r);
		const int offset = LevelInfo::RowOffset(width, static_cast<int>(cells.size()));
		for (std::size_t j = 0; j < cells.size(); ++j)
			visit(cells[j], row, static_cast<int>(j), offset + static_cast<int>(j), LevelInfo::BoardRow(row));
	}
}

}  // namespace

LevelCensus::ExitSettling LevelCensus::SettleTunnelExits(const LevelInfo& level, const bool isPlayingMirror) {
	ExitSettling settling;
	ForEachLayoutCell(level, isPlayingMirror, [&](const PassengerClass& cell, int, int, int x, int y) {
		if (cell.isDisabled || !cell.isTunnel || cell.passengers.empty())
			return;
		TunnelExit exit{x, y, 0, 0};
		if (FindFacing(level, isPlayingMirror, exit.tunnelX, exit.tunnelY, -1, -1, exit.exitX, exit.exitY))
			settling.exits.push_back(exit);
	});

	const auto sameTile = [](const TunnelExit& a, const TunnelExit& b) {
		return a.exitX == b.exitX && a.exitY == b.exitY;
	};
	const int passLimit = ExitPassesPerTunnel * static_cast<int>(settling.exits.size()) + 1;
	for (int turn = 0;; ++turn) {
		// Shared exit tiles in order of first appearance.
		std::vector<TunnelExit> shared;
		for (std::size_t i = 0; i < settling.exits.size(); ++i) {
			const TunnelExit& exit = settling.exits[i];
			const bool seenBefore = std::any_of(shared.begin(), shared.end(),
				[&](const TunnelExit& s) { return sameTile(s, exit); });
			const bool sharedLater = std::any_of(settling.exits.begin() + static_cast<long>(i) + 1, settling.exits.end(),
				[&](const TunnelExit& other) { return sameTile(other, exit); });
			if (!seenBefore && sharedLater)
				shared.push_back(exit);
		}
		if (shared.empty())
			return settling;
		if (turn >= passLimit)
			break;
		bool turned = false;
		for (const TunnelExit& tile : shared) {
			for (TunnelExit& exit : settling.exits) {
				if (!sameTile(exit, tile))
					continue;
				turned = FindFacing(level, isPlayingMirror, exit.tunnelX, exit.tunnelY, exit.exitX, exit.exitY,
					exit.exitX, exit.exitY);
				if (turned)
					break;
			}
			if (turned)
				break;
		}
		if (!turned)
			break;
	}
	settling.settled = false;
	return settling;
}

LevelCensus::Tallies LevelCensus::Count(const LevelInfo& level, const bool isPlayingMirror) {
	Tallies tallies{};
	for (const CellMatrixClass& row : level.GetCellData(isPlayingMirror))
		for (const PassengerClass& cell : row.cellArray) {
			if (cell.isDisabled)
				continue;
			const std::size_t counted = cell.isTunnel ? cell.passengers.size()
				: cell.passengers.empty() ? 0 : 1;
			for (std::size_t i = 0; i < counted; ++i) {
				const ColorClass& passenger = cell.passengers[i];
				if (!IsColor(passenger.color))
					continue;
				ColorTally& tally = tallies[static_cast<std::size_t>(passenger.color)];
				++tally.passengers;
				tally.reservedPassengers += passenger.isReserved ? 1 : 0;
			}
		}
	for (const BusConfiguration& boat : level.busConfigs) {
		if (!IsColor(boat.color))
			continue;
		ColorTally& tally = tallies[static_cast<std::size_t>(boat.color)];
		++tally.boats;
		tally.reservedSeats += boat.reservedCount;
	}
	return tallies;
}

std::vector<std::string> LevelCensus::CheckLayout(const LevelInfo& level, const bool isPlayingMirror) {
	std::vector<std::string> faults;
	const Tallies tallies = Count(level, isPlayingMirror);
	for (int color = 0; color < ColorCount; ++color) {
		const ColorTally& tally = tallies[static_cast<std::size_t>(color)];
		const std::string name = "colour " + std::to_string(color) + ": ";
		if (tally.passengers != SeatsPerBoat * tally.boats)
			faults.push_back(name + std::to_string(tally.passengers) + " passengers for "
				+ std::to_string(tally.boats) + " boats, which seat " + std::to_string(SeatsPerBoat * tally.boats));
		if (tally.reservedPassengers != tally.reservedSeats)
			faults.push_back(name + std::to_string(tally.reservedPassengers) + " reserved passengers for "
				+ std::to_string(tally.reservedSeats) + " reserved seats");
	}

	// Rows of different widths are centred on the board, so neighbours in the rows in
	// front and behind are found by board column, not by position in the row.
	const auto& rows = level.GetCellData(isPlayingMirror);
	const int width = level.BoardWidth();
	ForEachLayoutCell(level, isPlayingMirror, [&](const PassengerClass& cell, int row, int j, int x, int y) {
		// Neighbours are recorded once, as the board goes live; a passenger that
		// comes out of a tunnel later has none and would stay chained for good.
		// A chained passenger let out of a tunnel records the neighbours it comes out
		// among, which depend on the order of play: shipped levels keep chains out of
		// tunnels so that whether a level can be won does not hang on it.
		if (cell.isTunnel && !cell.isDisabled
			&& std::any_of(cell.passengers.begin(), cell.passengers.end(),
				[](const ColorClass& passenger) { return passenger.isChained; }))
			faults.push_back("tunnel at board cell " + std::to_string(x) + "," + std::to_string(y)
				+ " holds a chained passenger; chains belong on the board's own cells");
		if (cell.isDisabled || cell.isTunnel || cell.passengers.empty() || !cell.passengers.front().isChained)
			return;
		const auto columnIn = [&](int otherRow) {
			if (otherRow < 0 || otherRow >= static_cast<int>(rows.size()))
				return -1;
			const int size = static_cast<int>(rows[static_cast<std::size_t>(otherRow)].cellArray.size());
			return x - LevelInfo::RowOffset(width, size);
		};
		const int neighbours = (HasStandingPassenger(rows, row, j - 1) ? 1 : 0)
			+ (HasStandingPassenger(rows, row, j + 1) ? 1 : 0)
			+ (HasStandingPassenger(rows, row - 1, columnIn(row - 1)) ? 1 : 0)
			+ (HasStandingPassenger(rows, row + 1, columnIn(row + 1)) ? 1 : 0);
		if (neighbours < 2)
			faults.push_back("chained passenger at board cell " + std::to_string(x) + "," + std::to_string(y)
				+ " has " + std::to_string(neighbours) + " standing neighbours; it needs two to be freed");
	});

	// Passengers board by the middle of the exit row (on an even board by either of
	// the two middle cells). A front-row tunnel facing every one of those cells keeps
	// a passenger standing on it, and then no one else can ever reach a boat.
	const ExitSettling settling = SettleTunnelExits(level, isPlayingMirror);
	std::vector<int> boardingColumns;
	if (width % 2 != 0)
		boardingColumns = {(width - 1) / 2};
	else
		boardingColumns = {width / 2, width / 2 - 1};
	const auto blocked = [&](int column) {
		return std::any_of(settling.exits.begin(), settling.exits.end(),
			[&](const TunnelExit& e) { return e.exitY == LevelInfo::BoardRow(0) - 1 && e.exitX == column; });
	};
	if (std::all_of(boardingColumns.begin(), boardingColumns.end(), blocked))
		for (const TunnelExit& e : settling.exits)
			if (e.exitY == LevelInfo::BoardRow(0) - 1 && e.exitX == boardingColumns.front())
				faults.push_back("tunnel at board cell " + std::to_string(e.tunnelX) + "," + std::to_string(e.tunnelY)
					+ " faces the exit cell " + std::to_string(e.exitX) + "," + std::to_string(e.exitY)
					+ " that passengers board by; no one else could reach a boat");
	return faults;
}

}  // namespace quillrow
