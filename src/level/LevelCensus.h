#pragma once
// Counts what a layout holds against what its boats take, for the people and tools
// that make levels. A level can only be won when, for every colour, the passengers
// fill the boats exactly: three per boat of that colour, and as many reserved
// passengers as those boats have reserved seats (a boat without reserved seats never
// takes a reserved passenger, and one with them must take that many). A tunnel's
// whole queue counts; a plain cell counts its first passenger only; a hole nothing.
//
// It also checks that every chained passenger has at least two neighbours standing
// beside it when the board is built: fewer can never free it, and only the move
// booster would get it out.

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

	// The tally of every colour index for the layout picked by isPlayingMirror.
	static Tallies Count(const LevelInfo& level, bool isPlayingMirror);

	// One line per broken rule ("colour 2: 7 passengers for 2 boats, which seat 6"),
	// none when the layout balances and every chained passenger can be freed.
	static std::vector<std::string> CheckLayout(const LevelInfo& level, bool isPlayingMirror);
};

}  // namespace quillrow
