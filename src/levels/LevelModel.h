#pragma once
// LevelModel: one layout of a level as the board's rules see it once every motion
// has ended, for the solver, the generator and the playouts. A patient player waits
// for the walks and the boats between taps, and then the whole board follows from
// the set of passengers tapped so far:
//
// - every cell that can hold a passenger has a queue: its own passenger, or for a
//   tunnel's exit the passengers the tunnels facing it let out, in the order they
//   take turns; the cell shows the first passenger of its queue not yet tapped and
//   is free once the queue is used up;
// - a passenger can leave when its cell touches the free cells connected to the exit
//   row (the waiting rows behind the exit row are always open, so any free exit-row
//   cell leads to every slot and to the boarding cell);
// - the boats fill in order, boat by boat, and a boat with r reserved seats takes r
//   reserved passengers and 3 - r others of its colour, whatever order they come
//   in, so which passengers sit and which wait depends only on how many of each kind
//   have been tapped;
// - a chained passenger is free once two of the neighbours it recorded as the board
//   went live have been tapped;
// - a tap that sends a passenger to the last usable slot loses at once.
//
// The state the searches carry is `Play`: the queue positions plus what they imply
// for the boats and the waiting area, updated tap by tap.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/LevelInfo.h"

namespace quillrow::levels {

using Cell = std::pair<int, int>;  // board cell (x, y)

// Usable waiting slots at a level number: the two end slots open at 75 and 150.
int UsableSlots(int levelNumber);

class LevelModel {
public:
	struct Passenger {
		int color = 0;
		bool reserved = false;
		bool chained = false;
		int queue = -1;                 // the queue it belongs to
		std::vector<int> neighbours;    // chained: the passengers it recorded
		std::vector<int> chainedBy;     // chained passengers that recorded it
	};
	struct Queue {
		int cell = 0;                   // y * width + x
		std::vector<int> passengers;    // in the order they stand on the cell
	};

	// Builds the model of one layout; an error text when the layout is outside what
	// the model covers (a chained passenger inside a tunnel).
	static std::optional<LevelModel> Build(const LevelInfo& level, bool isPlayingMirror, int levelNumber,
		std::string* error = nullptr);

	int Width() const { return _width; }
	int Height() const { return _height; }
	int Slots() const { return _slots; }
	void SetSlots(int slots) { _slots = slots; }
	bool Tutorial() const { return _tutorial; }
	const std::vector<Passenger>& Passengers() const { return _passengers; }
	const std::vector<Queue>& Queues() const { return _queues; }
	const std::vector<BusConfiguration>& Boats() const { return _boats; }
	Cell CellOf(int queue) const {
		const int c = _queues[static_cast<size_t>(queue)].cell;
		return {c % _width, c / _width};
	}
	// The generator tries colours on a fixed layout.
	void SetKind(int passenger, int color, bool reserved) {
		_passengers[static_cast<size_t>(passenger)].color = color;
		_passengers[static_cast<size_t>(passenger)].reserved = reserved;
	}
	void SetBoats(std::vector<BusConfiguration> boats) { _boats = std::move(boats); }
	int QueueAt(int cellIndex) const { return _queueAt[static_cast<size_t>(cellIndex)]; }
	bool Blocked(int cellIndex) const { return _blocked[static_cast<size_t>(cellIndex)] != 0; }
	const std::vector<int>& BoardingCells() const { return _boardingCells; }

private:
	int _width = 0;
	int _height = 0;
	int _slots = 5;
	bool _tutorial = false;
	std::vector<Passenger> _passengers;
	std::vector<Queue> _queues;
	std::vector<BusConfiguration> _boats;
	std::vector<int> _queueAt;       // per cell: its queue or -1
	std::vector<std::uint8_t> _blocked;  // per cell: never walkable (hole, beyond a row, tunnel)
	std::vector<int> _boardingCells;     // the exit-row cells passengers board by
};

// What one tap does.
enum class TapKind { Board, Wait };

struct Move {
	int queue = -1;
	int passenger = -1;
	TapKind kind = TapKind::Wait;
};

// The board after some taps. Copyable and small; the searches copy it per tap.
class Play {
public:
	explicit Play(const LevelModel& model);

	bool Won() const { return _boat >= static_cast<int>(_model->Boats().size()); }
	int Waiting() const { return _waitingTotal; }
	int Boat() const { return _boat; }
	int Tapped() const { return _tapped; }
	std::uint64_t Key() const { return _key; }
	int QueuePos(int queue) const { return _pos[static_cast<size_t>(queue)]; }
	bool IsTapped(int passenger) const { return _isTapped[static_cast<size_t>(passenger)] != 0; }

	// The taps a player can make now that do not lose: passengers that can leave, are
	// not chained, and either board or find a slot that is not the last one.
	std::vector<Move> Moves() const;
	// Every tap that is accepted, losing ones included (a tap to the last slot).
	std::vector<Move> AcceptedTaps() const;
	void Apply(const Move& move);
	// Whether the passenger may take a seat in the docked boat now.
	bool CanBoard(int passenger) const;
	bool IsChained(int passenger) const;
	// Cells connected to the exit row through free cells (flags per cell).
	std::vector<std::uint8_t> Region() const;
	// Queues whose front passenger can leave the board now (ignoring chains).
	std::vector<int> LeavingQueues(const std::vector<std::uint8_t>& region) const;
	// How many boats from now until one of this colour docks (0: the docked one);
	// the number of boats left when none will.
	int BoatsUntil(int color) const;

private:
	bool IsFree(int cellIndex) const;
	void DockNext();

	const LevelModel* _model;
	std::vector<std::uint8_t> _pos;       // per queue: passengers tapped
	std::vector<std::uint8_t> _isTapped;  // per passenger
	int _boat = 0;
	int _ordinaryAboard = 0;
	int _reservedAboard = 0;
	std::array<std::array<int, 2>, ColorCount> _waiting{};  // [colour][reserved]
	int _waitingTotal = 0;
	int _tapped = 0;
	std::uint64_t _key = 0;
};

}  // namespace quillrow::levels
