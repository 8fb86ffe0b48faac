#pragma once
// Solver: decides whether a layout can be won by a patient player without boosters
// (every motion ends before the next tap), and gives a winning list of taps.
//
// A depth-first search over LevelModel's plays. A play is fully described by the
// set of passengers tapped so far, so every set that has been searched without a
// win is remembered and never searched again. Taps into the boat are tried before
// taps into the waiting area, and waiting taps of passengers whose boat comes soon
// before the others. Two passengers of the same kind (colour, reserved) whose cells
// open nothing when they leave are interchangeable: only the first is tried. A play
// is given up early when the waiting area cannot hold what the docked boat still
// needs to be reached. The search stops after a given number of plays and then says
// "undecided" rather than guess.

#include <cstdint>
#include <vector>

#include "LevelModel.h"

namespace quillrow::levels {

enum class Verdict { Winnable, Lost, Undecided };

const char* VerdictName(Verdict verdict);

// The fewest usable waiting slots that still win, as far as the searches could
// tell. Each slot count from 1 up is either proved lost, proved winnable, or left
// unknown when its search ran out of plays: `atLeast` is the first count not proved
// lost, `atMost` the first proved winnable (0 when none up to 7 was). The answer is
// known when the two agree; an unknown answer is a range, never a guess.
struct FewestSlots {
	int atLeast = 1;
	int atMost = 0;
	bool Known() const { return atMost > 0 && atLeast == atMost; }
	bool Unwinnable() const { return atMost == 0 && atLeast > 7; }
};

struct Solution {
	Verdict verdict = Verdict::Undecided;
	std::vector<Cell> taps;       // winning taps, board cells in order
	std::int64_t plays = 0;       // plays searched
};

class Solver {
public:
	static constexpr std::int64_t DefaultPlayLimit = 400000;

	static Solution Solve(const LevelModel& model, std::int64_t playLimit = DefaultPlayLimit);
	// The same from a play some taps in; the taps given are the ones still to make.
	static Solution SolveFrom(const LevelModel& model, const Play& play, std::int64_t playLimit = DefaultPlayLimit);

	// The fewest usable waiting slots with which the layout can still be won (1 to
	// 7), each count searched with the given number of plays. A count whose search
	// runs out of plays is unknown, never taken as lost.
	static FewestSlots MinimumSlots(const LevelModel& model, std::int64_t playLimit = DefaultPlayLimit);

	// The fewest passengers that must go to the waiting area from this play before
	// anyone can board the docked boat (a bound the search prunes by: it never says
	// more than is needed).
	static int WaitsBeforeBoarding(const LevelModel& model, const Play& play);

	// Moves as the search orders them, with interchangeable passengers left out.
	static std::vector<Move> OrderedMoves(const LevelModel& model, const Play& play);
};

}  // namespace quillrow::levels
