#pragma once
// The soak: a bot that plays the whole game headless for a long time and checks,
// after every frame, that nothing the player owns or sees has gone wrong.
//
// It runs the game's own World over the fake platform, as the sim does, and walks
// the level catalogue in order: at the home screen it puts the next level in the
// store and plays it, mostly with the solver's winning taps, otherwise with random
// taps and taps aimed at the docked boat's colour; at any moment it may press a
// booster or any button a finger could reach, answer a full-screen ad (closed,
// earned, failed), change what the ad networks answer, drop the network, press the
// back key, let time pass, send the app to the background and back, or quit it and
// start a new World over the same stored values.
//
// What it checks:
// - the board: every passenger is in exactly one place (a cell, a walk, a waiting
//   slot or a seat), no seat is given twice, a boat never holds more than three,
//   and the walkable grid agrees with who stands where and who walks to a slot;
// - the coins and lives: every change of the stored counters is one of the game's
//   movements (a level reward and its doubling, the daily reward and its doubling,
//   free coins, a booster, the continue, the refill, a theme; a life from the timer,
//   a life taken by a pause in a level, a retry, home or restart, a life from an ad,
//   the refill to full), a spend follows the press that pays it and never takes
//   more than the balance;
// - a quit: the store is not changed by the old World going away, and the new World
//   reads back the coins, both level counters, the theme and the owned themes.
//
// Everything is seeded, so a failure seen at step S of seed N is seen again with the
// same seed and S steps. New subsystems extend the bot with an action in Step and
// an invariant beside the others.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillrow::soak {

struct Options {
	double seconds = 0;   // wall time to play; used when steps is 0
	long long steps = 0;  // steps to play
	std::uint64_t seed = 1;
	std::filesystem::path dataDir;  // the game's data; empty: found as the game finds it
};

struct Result {
	std::uint64_t seed = 0;
	long long steps = 0;
	long long frames = 0;
	double wallSeconds = 0;
	long long restarts = 0;
	long long levelsBuilt = 0;  // distinct level files that reached a live board
	long long levelsWon = 0;    // distinct level files won
	long long solverTaps = 0;
	long long randomTaps = 0;
	long long presses = 0;
	long long adsAnswered = 0;
	long long pauses = 0;
	long long failures = 0;
	std::vector<std::string> failureLines;  // the first few, each with its step
	std::string setupError;                 // the data could not be found
};

Result Run(const Options& options);

// One line: the seed, the steps, what was played and the invariant failures.
std::string Summary(const Result& result);

}  // namespace quillrow::soak
