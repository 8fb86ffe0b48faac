/*
 * Turns a level into a flat board of cells and queues, then plays taps on it. LevelModel::Build
 * makes the fixed part: blocked cells, one queue of passengers per occupied cell or tunnel exit,
 * and chain links. Play keeps the changing part: how far each queue has emptied, who was tapped,
 * who waits and who sits in the docked boat. A turn asks AcceptedTaps or Moves for the choices,
 * passes one to Apply, and Apply docks the next boat when the current one is full. Play only
 * points at its model, so the model must outlive it.
 */
#include "LevelModel.h"

#include <algorithm>

#include "facts/GameFacts.h"
#include "level/LevelCensus.h"

namespace quillrow::levels {
namespace {

constexpr int SlotsAtStart = 5;
constexpr int FirstSlotUnlock = 75;
constexpr int LastSlotUnlock = 150;
constexpr int TutorialCells = 6;

// The four neighbours in the order the board records them: left, right, toward the
// exit row, away from it.
constexpr int StepX[4] = {-1, 1, 0, 0};
constexpr int StepY[4] = {0, 0, -1, 1};

// Scrambles a passenger number for Play's state key. Each step can be undone (the multipliers are
// odd), so two different passengers never get the same value.
std::uint64_t Mix(std::uint64_t x) {
	x += 0x9e3779b97f4a7c15ULL;
	x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
	x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
	return x ^ (x >> 31);
}

}  // namespace

// Five slots up to level 74, six from 75 to 149, seven from 150 on.
int UsableSlots(const int levelNumber) {
	return SlotsAtStart + (levelNumber >= FirstSlotUnlock ? 1 : 0) + (levelNumber >= LastSlotUnlock ? 1 : 0);
}

// Returns nothing, with a reason in error when that is not null, if a tunnel holds a chained
// passenger. The order of the passes matters: standing passengers first, then tunnel exits, then
// chains, which look up the queues made by both.
std::optional<LevelModel> LevelModel::Build(const LevelInfo& level, const bool isPlayingMirror,
	const int levelNumber, std::string* error) {
	LevelModel m;
	m._width = level.BoardWidth();
	m._height = level.GridHeight();
	m._slots = UsableSlots(levelNumber);
	m._tutorial = levelNumber == 1;
	m._boats = level.busConfigs;
	const int cells = m._width * m._height;
	m._queueAt.assign(static_cast<size_t>(cells), -1);
	// Every cell starts blocked and is opened only by the exit row below or by an enabled,
	// non-tunnel cell of the level, so cells that a short row does not cover stay walls.
	m._blocked.assign(static_cast<size_t>(cells), 1);
	for (int x = 0; x < m._width; ++x)
		m._blocked[static_cast<size_t>(ExitRow * m._width + x)] = 0;
	// An odd width has one middle cell, an even one has two: width 5 gives x = 2, width 4 gives x
	// = 2 and x = 1.
	if (m._width % 2 != 0)
		m._boardingCells = {ExitRow * m._width + (m._width - 1) / 2};
	else
		m._boardingCells = {ExitRow * m._width + m._width / 2, ExitRow * m._width + m._width / 2 - 1};

	const auto newQueue = [&m](int cell) {
		m._queues.push_back(Queue{cell, {}});
		m._queueAt[static_cast<size_t>(cell)] = static_cast<int>(m._queues.size()) - 1;
		return static_cast<int>(m._queues.size()) - 1;
	};
	const auto addPassenger = [&m](int queue, const ColorClass& c) {
		Passenger p;
		p.color = c.color;
		p.reserved = c.isReserved;
		p.chained = c.isChained;
		p.queue = queue;
		m._passengers.push_back(p);
		m._queues[static_cast<size_t>(queue)].passengers.push_back(static_cast<int>(m._passengers.size()) - 1);
	};

	// The standing passengers, in board order.
	const std::vector<CellMatrixClass>& rows = level.GetCellData(isPlayingMirror);
	std::vector<std::pair<int, const std::vector<ColorClass>*>> tunnels;  // tunnel cell, queue
	for (size_t r = 0; r < rows.size(); ++r) {
		const int y = LevelInfo::BoardRow(static_cast<int>(r));
		const auto& row = rows[r].cellArray;
		const int offset = LevelInfo::RowOffset(m._width, static_cast<int>(row.size()));
		for (size_t j = 0; j < row.size(); ++j) {
			const PassengerClass& cell = row[j];
			const int x = offset + static_cast<int>(j);
			if (x < 0 || x >= m._width || y >= m._height || cell.isDisabled)
				continue;
			const int index = y * m._width + x;
			// A tunnel's own cell stays blocked and gets no queue; its passengers are queued later
			// on the cell it faces.
			if (cell.isTunnel) {
				tunnels.emplace_back(index, &cell.passengers);
				for (const ColorClass& c : cell.passengers)
					if (c.isChained) {
						if (error)
							*error = "a chained passenger inside a tunnel";
						return std::nullopt;
					}
				continue;
			}
			m._blocked[static_cast<size_t>(index)] = 0;
			// Only the first passenger listed for an ordinary cell is used. A cell with none is
			// open floor without a queue.
			if (!cell.passengers.empty())
				addPassenger(newQueue(index), cell.passengers.front());
		}
	}

	// Tunnel exits, each filled by the tunnels facing it taking turns: the next comes
	// from the one that has let out the fewest, the first in board order on a tie.
	const LevelCensus::ExitSettling settling = LevelCensus::SettleTunnelExits(level, isPlayingMirror);
	std::vector<int> exitCells;
	for (const LevelCensus::TunnelExit& e : settling.exits) {
		const int cell = e.exitY * m._width + e.exitX;
		// Tunnels facing the same cell must share one queue, since _queueAt holds a single queue
		// per cell.
		if (std::find(exitCells.begin(), exitCells.end(), cell) == exitCells.end())
			exitCells.push_back(cell);
	}
	for (const int cell : exitCells) {
		std::vector<const std::vector<ColorClass>*> facing;
		for (const LevelCensus::TunnelExit& e : settling.exits)
			if (e.exitY * m._width + e.exitX == cell)
				for (const auto& [tunnelCell, queue] : tunnels)
					if (tunnelCell == e.tunnelY * m._width + e.tunnelX)
						facing.push_back(queue);
		const int queue = newQueue(cell);
		std::vector<size_t> emitted(facing.size(), 0);
		for (;;) {
			int next = -1;
			// The strict comparison keeps the earlier tunnel on a tie. With tunnels holding a1 a2
			// a3 and b1, the queue becomes a1 b1 a2 a3.
			for (size_t t = 0; t < facing.size(); ++t)
				if (emitted[t] < facing[t]->size() && (next < 0 || emitted[t] < emitted[static_cast<size_t>(next)]))
					next = static_cast<int>(t);
			if (next < 0)
				break;
			addPassenger(queue, (*facing[static_cast<size_t>(next)])[emitted[static_cast<size_t>(next)]++]);
		}
	}

	// Chains: the passengers standing on the four neighbours as the board goes live.
	for (int i = 0; i < static_cast<int>(m._passengers.size()); ++i) {
		Passenger& p = m._passengers[static_cast<size_t>(i)];
		if (!p.chained)
			continue;
		const int cell = m._queues[static_cast<size_t>(p.queue)].cell;
		const int x = cell % m._width;
		const int y = cell / m._width;
		for (int d = 0; d < 4; ++d) {
			const int nx = x + StepX[d];
			const int ny = y + StepY[d];
			if (nx < 0 || nx >= m._width || ny < 0 || ny >= m._height)
				continue;
			const int q = m._queueAt[static_cast<size_t>(ny * m._width + nx)];
			// Only the front passenger of a neighbouring queue is linked, so those behind it in a
			// tunnel never count toward the chain. The link is stored both ways.
			if (q >= 0 && !m._queues[static_cast<size_t>(q)].passengers.empty()) {
				const int other = m._queues[static_cast<size_t>(q)].passengers.front();
				p.neighbours.push_back(other);
				m._passengers[static_cast<size_t>(other)].chainedBy.push_back(i);
			}
		}
	}
	return m;
}

// --- Play ---------------------------------------------------------------------------

Play::Play(const LevelModel& model)
	: _model(&model), _pos(model.Queues().size(), 0), _isTapped(model.Passengers().size(), 0) {
	// The first boat docks with nobody waiting.
}

// A cell with a queue becomes free only when its last passenger has gone, so a tunnel exit blocks
// the way until the tunnels feeding it are empty.
bool Play::IsFree(const int cellIndex) const {
	if (_model->Blocked(cellIndex))
		return false;
	const int q = _model->QueueAt(cellIndex);
	return q < 0 || _pos[static_cast<size_t>(q)] >= _model->Queues()[static_cast<size_t>(q)].passengers.size();
}

// Flood fill from the free exit-row cells through free cells; the marked cells are those with an
// open path out.
std::vector<std::uint8_t> Play::Region() const {
	const int w = _model->Width();
	const int h = _model->Height();
	std::vector<std::uint8_t> region(static_cast<size_t>(w * h), 0);
	std::vector<int> stack;
	for (int x = 0; x < w; ++x) {
		const int c = ExitRow * w + x;
		if (IsFree(c)) {
			region[static_cast<size_t>(c)] = 1;
			stack.push_back(c);
		}
	}
	while (!stack.empty()) {
		const int c = stack.back();
		stack.pop_back();
		const int x = c % w;
		const int y = c / w;
		for (int d = 0; d < 4; ++d) {
			const int nx = x + StepX[d];
			const int ny = y + StepY[d];
			if (nx < 0 || nx >= w || ny < FirstLevelRow || ny >= h)
				continue;
			const int n = ny * w + nx;
			if (!region[static_cast<size_t>(n)] && IsFree(n)) {
				region[static_cast<size_t>(n)] = 1;
				stack.push_back(n);
			}
		}
	}
	return region;
}

// Finds the queues whose front passenger can walk out. An occupied cell is never in the region
// itself, so its neighbours are tested instead.
std::vector<int> Play::LeavingQueues(const std::vector<std::uint8_t>& region) const {
	const int w = _model->Width();
	const int h = _model->Height();
	std::vector<int> out;
	const auto& queues = _model->Queues();
	for (int q = 0; q < static_cast<int>(queues.size()); ++q) {
		if (_pos[static_cast<size_t>(q)] >= queues[static_cast<size_t>(q)].passengers.size())
			continue;
		const int c = queues[static_cast<size_t>(q)].cell;
		const int x = c % w;
		const int y = c / w;
		bool leaves = y == ExitRow;  // the open waiting rows lie right behind it
		for (int d = 0; d < 4 && !leaves; ++d) {
			const int nx = x + StepX[d];
			const int ny = y + StepY[d];
			if (nx >= 0 && nx < w && ny >= ExitRow && ny < h && region[static_cast<size_t>(ny * w + nx)])
				leaves = true;
		}
		if (leaves)
			out.push_back(q);
	}
	return out;
}

// The chain breaks once two of the linked neighbours have been tapped, whether they boarded or
// wait. With fewer than two links it never breaks.
bool Play::IsChained(const int passenger) const {
	const LevelModel::Passenger& p = _model->Passengers()[static_cast<size_t>(passenger)];
	if (!p.chained)
		return false;
	int gone = 0;
	for (const int n : p.neighbours)
		gone += _isTapped[static_cast<size_t>(n)];
	return gone < 2;
}

// The won check comes first because no boat is left to index then. Reserved and ordinary seats are
// counted apart: an ordinary passenger cannot take a free reserved seat, nor the reverse.
bool Play::CanBoard(const int passenger) const {
	if (Won())
		return false;
	const BusConfiguration& boat = _model->Boats()[static_cast<size_t>(_boat)];
	const LevelModel::Passenger& p = _model->Passengers()[static_cast<size_t>(passenger)];
	if (p.color != boat.color)
		return false;
	return p.reserved ? _reservedAboard < boat.reservedCount
	                  : _ordinaryAboard < SeatsPerBoat - boat.reservedCount;
}

// Counts from the docked boat, which gives 0. With boat 3 of 10 docked (counting from 0), a colour
// next seen on boat 5 gives 2, and one not seen again gives 7, the number of boats left.
int Play::BoatsUntil(const int color) const {
	const auto& boats = _model->Boats();
	for (int i = _boat; i < static_cast<int>(boats.size()); ++i)
		if (boats[static_cast<size_t>(i)].color == color)
			return i - _boat;
	return static_cast<int>(boats.size()) - _boat;
}

// Lists every tap that has an effect now, at most one per queue. A passenger who could board is
// never offered a wait instead, even when the boarding cells are occupied.
std::vector<Move> Play::AcceptedTaps() const {
	std::vector<Move> moves;
	if (Won())
		return moves;
	const std::vector<std::uint8_t> region = Region();
	bool boardingOpen = false;
	for (const int c : _model->BoardingCells())
		boardingOpen = boardingOpen || IsFree(c);
	for (const int q : LeavingQueues(region)) {
		const int p = _model->Queues()[static_cast<size_t>(q)].passengers[_pos[static_cast<size_t>(q)]];
		if (IsChained(p))
			continue;
		const int cell = _model->Queues()[static_cast<size_t>(q)].cell;
		if (_model->Tutorial()) {
			// Level 1 takes only the tutorial cell, and only into the boat.
			const int n = _tapped;
			// The expected cell follows from the number of taps so far, three to a row: the fifth
			// tap (n = 4) must be at x = 3, y = 4.
			const int tx = 2 + n % 3;
			const int ty = 3 + n / 3;
			if (n >= TutorialCells || cell != ty * _model->Width() + tx || !CanBoard(p))
				continue;
		}
		if (CanBoard(p)) {
			const auto& boarding = _model->BoardingCells();
			const bool onBoardingCell = std::find(boarding.begin(), boarding.end(), cell) != boarding.end();
			if (boardingOpen || onBoardingCell)
				moves.push_back({q, p, TapKind::Board});
			// Otherwise the boat is out of reach: "Not Movable!", and nothing happens.
		} else if (_waitingTotal < _model->Slots()) {
			moves.push_back({q, p, TapKind::Wait});
		}
	}
	return moves;
}

// Drops the waits that would fill the last slot, which AcceptedTaps still lists. With five slots,
// a wait is kept only while at most three passengers are waiting.
std::vector<Move> Play::Moves() const {
	std::vector<Move> moves = AcceptedTaps();
	std::erase_if(moves, [this](const Move& m) {
		return m.kind == TapKind::Wait && _waitingTotal + 1 >= _model->Slots();
	});
	return moves;
}

// Expects a move listed for the current state and does not check it again.
void Play::Apply(const Move& move) {
	const LevelModel::Passenger& p = _model->Passengers()[static_cast<size_t>(move.passenger)];
	_pos[static_cast<size_t>(move.queue)] += 1;
	_isTapped[static_cast<size_t>(move.passenger)] = 1;
	_tapped += 1;
	// XOR makes the key depend on which passengers were tapped and not on the order: 4 then 7
	// gives the same key as 7 then 4.
	_key ^= Mix(static_cast<std::uint64_t>(move.passenger) + 1);
	if (move.kind == TapKind::Wait) {
		// Those waiting are kept only as counts per colour, index 1 for reserved and 0 for
		// ordinary.
		_waiting[static_cast<size_t>(p.color)][p.reserved ? 1 : 0] += 1;
		_waitingTotal += 1;
		return;
	}
	(p.reserved ? _reservedAboard : _ordinaryAboard) += 1;
	if (_reservedAboard + _ordinaryAboard == SeatsPerBoat)
		DockNext();
}

void Play::DockNext() {
	const auto& boats = _model->Boats();
	// A boat filled entirely by waiting passengers leaves at once, so the loop goes on until a
	// boat has a seat left or the boats run out.
	for (;;) {
		_boat += 1;
		_ordinaryAboard = 0;
		_reservedAboard = 0;
		if (Won())
			return;
		// The waiting passengers it will take board at once.
		const BusConfiguration& boat = boats[static_cast<size_t>(_boat)];
		auto& waiting = _waiting[static_cast<size_t>(boat.color)];
		_reservedAboard = std::min(waiting[1], boat.reservedCount);
		_ordinaryAboard = std::min(waiting[0], SeatsPerBoat - boat.reservedCount);
		waiting[1] -= _reservedAboard;
		waiting[0] -= _ordinaryAboard;
		// Boarding from the slots frees them: with four waiting, two of whom board, the total
		// drops to 2.
		_waitingTotal -= _reservedAboard + _ordinaryAboard;
		if (_reservedAboard + _ordinaryAboard < SeatsPerBoat)
			return;
	}
}

}  // namespace quillrow::levels
