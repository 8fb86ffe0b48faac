#pragma once
// Generator: makes the catalogue's levels, each winnable by construction and then
// proved so by the solver on both layouts.
//
// For one level it lays out the cells (a rectangle of rows of one width, holes,
// tunnels that each have exactly one empty neighbour to face, so that the mirror
// image faces the mirrored cell), plans an order in which every passenger can leave
// (each one free to walk out when its turn comes, chained passengers after two of
// their neighbours), and gives the boats their passengers along that order, which
// needs no waiting at all. It then swaps the colours of passengers near each other
// in the order, keeping only swaps after which the planned order still wins within
// the waiting slots the level has, and steers the waiting the plan needs toward the
// level's difficulty target. From level 25 on the board takes a shape, the order
// starts with a shaft dug straight in with the first boat's passengers at its
// bottom, and the swaps make the level need a given number of slots: the solver's
// winning lines with one slot fewer are broken one by one until it proves that many
// lose (see assets/LevelInfo/README.md). From level 201 on, a level made to need
// every usable slot opens with a lane into the board and its wrong first taps are
// made to lose (the solver's winning lines from them broken the same way), and half
// of the others open through a narrow gate. The layout played first is the one made;
// the other is its left-right mirror.
//
// The same seed gives the same levels on every machine: only the game's own random
// source is used.

#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelInfo.h"

namespace quillrow::levels {

// The outline of a board: holes laid out as a pattern, always the same on the left
// and the right so that the mirror keeps the outline.
enum class BoardShape {
	Plain,    // a rectangle with scattered holes
	Stacks,   // columns walled off from each other, each reached from the front row only
	Neck,     // a back block joined to the front by a narrow neck
	Islands,  // two back islands, each joined to the front by a neck of its own
	Vase,     // the middle rows pinched in from both sides
	Ring,     // a block of holes in the middle of the back
};

const char* ShapeName(BoardShape shape);

// What a level is asked to be.
struct LevelRecipe {
	int number = 1;
	int width = 3;         // cells per row
	int rows = 2;
	int colors = 2;
	int holes = 0;
	int tunnels = 0;
	int tunnelLength = 0;
	int chained = 0;
	int secret = 0;
	int reservedBoats = 0;  // boats with a reserved seat
	double difficulty = 0;  // 0 (no waiting needed) to 1 (the plan fills every slot but the last)
	BoardShape shape = BoardShape::Plain;
	// Empty tiles dug straight into the middle of the board from the front row, this
	// many deep: a lane that offers many first taps (0: none).
	int lane = 0;
	// Cells left open in the middle of the front row, the rest of it holes: a gate
	// that few first taps pass (0: an open front).
	int gate = 0;
	// From level 25 on: the fewest usable slots the level is made to need, proved by
	// the solver losing with one fewer.
	int fewestSlots = 0;
	double lookAheadWinRate = 0;  // what the swaps steer toward once the slots are proved
};

struct GeneratedLevel {
	LevelInfo level;
	LevelRecipe recipe;
	int planMaxWaiting = 0;  // the most passengers the plan keeps waiting at once
	int attempts = 0;
	int fewestSlots = 0;     // proved: wins with this many slots, loses with one fewer (0: not proved)
};

class Generator {
public:
	static constexpr int TotalLevels = 458;
	static constexpr std::uint64_t DefaultSeed = 20261224;

	// The recipe of level n on the catalogue's curve.
	static LevelRecipe RecipeFor(int number);
	// Level n of the catalogue made from this seed.
	static GeneratedLevel Make(int number, std::uint64_t seed);
	// The level that teaches the first taps.
	static LevelInfo Tutorial();
	// The levels at which each feature first appears.
	static int FirstLevelWith(const std::string& feature);
};

}  // namespace quillrow::levels
