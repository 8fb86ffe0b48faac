#pragma once
// Counts what a layout holds against what its boats take, for the people and tools
// that make levels. A level can only be won when, for every colour, the passengers
// fill the boats exactly: three per boat of that colour, and as many reserved
// passengers as those boats have reserved seats (a boat without reserved seats never
// takes a reserved passenger, and one with them must take that many). A tunnel's
// whole queue counts; a plain cell counts its first passenger only; a hole nothing.
//
// It also checks that every chained passenger has at least two neighbours standing
// beside it when the board is built (fewer can never free it, and only the move
// booster would get it out) and that no tunnel holds a chained passenger (the
// neighbours it would record as it comes out depend on the order of play).
// Tunnels left facing the same tile are allowed: they take turns on it. A tunnel
// may not face the exit cell passengers board by (on an even board, both of them):
// the passenger it keeps there would leave no one else a way to the boats.

#include <array>
#include <string>
#include <vector>

#include "level/LevelInfo.h"

namespace quillrow {

class LevelCensus {
public:
	struct ColorTally {
		int passengers = 0;
		int reservedPassengers = 0;
		int boats = 0;
		int reservedSeats = 0;

		bool operator==(const ColorTally&) const = default;
	};
	using Tallies = std::array<ColorTally, ColorCount>;

	// The tile a tunnel releases its passengers onto, in board cells.
	struct TunnelExit {
		int tunnelX = 0;
		int tunnelY = 0;
		int exitX = 0;
		int exitY = 0;

		bool operator==(const TunnelExit&) const = default;
	};
	struct ExitSettling {
		std::vector<TunnelExit> exits;  // tunnels with passengers in board order, row by row
		bool settled = true;            // false when some tunnels still share an exit
	};

	// The exits the board ends up with: every tunnel with passengers faces the first
	// empty neighbour tile (left, right, toward the exit row, away from it); then,
	// while two tunnels face one tile, the first tunnel of such a pair that has
	// another empty neighbour turns to it, one turn at a time, for at most four
	// turns per tunnel and one more, as the board does. A tunnel with no empty
	// neighbour is left out (the loader refuses such a level).
	static ExitSettling SettleTunnelExits(const LevelInfo& level, bool isPlayingMirror);

	// The tally of every colour index for the layout picked by isPlayingMirror.
	static Tallies Count(const LevelInfo& level, bool isPlayingMirror);

	// One line per broken rule ("colour 2: 7 passengers for 2 boats, which seat 6"),
	// none when the layout balances and every chained passenger can be freed.
	static std::vector<std::string> CheckLayout(const LevelInfo& level, bool isPlayingMirror);
};

}  // namespace quillrow
