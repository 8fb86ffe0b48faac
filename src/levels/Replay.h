#pragma once
// Replay: plays a list of taps through the real game, headless, as a patient player
// would: the board is built from the level file by the game's own construction,
// each tap waits until every walk has ended and the docked boat can take
// passengers, and the run ends with the game's own record of the win. This is what
// keeps the solver honest: a list of taps it calls winning must win in the game.

#include <string>
#include <vector>

#include "LevelModel.h"

namespace quillrow::levels {

struct ReplayResult {
	bool won = false;
	std::string problem;  // why not, in one line, when not won
	double seconds = 0;   // game time the taps took
};

// levelNumber is both the file number and the level the player is on (it decides
// the waiting slots and the tutorial).
ReplayResult ReplayTaps(const std::string& levelText, int levelNumber, bool isPlayingMirror,
	const std::vector<Cell>& taps);

}  // namespace quillrow::levels
