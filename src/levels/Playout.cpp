/*
 * Plays whole games on the solver's model with random choices, and turns repeated games into a win
 * rate. Both players advance one Play tap by tap until the boats run out or no acceptable tap is
 * left. They differ in how they narrow the list of taps before one is drawn.
 */
#include "Playout.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"

namespace quillrow::levels {
namespace {

// About 15 taps in 100 are drawn from everything the board accepts.
constexpr double RandomTapShare = 0.15;

// The share of `games` playouts of the level that `playout` wins; 0 for no games.
double WinRate(const LevelModel& model, Random& rng, const int games, bool (*playout)(const LevelModel&, Random&)) {
	int wins = 0;
	for (int i = 0; i < games; ++i)
		wins += playout(model, rng) ? 1 : 0;
	return games > 0 ? static_cast<double>(wins) / games : 0;
}

}  // namespace

// Moves has no tap into the last slot, so a losing tap can come only from the random branch.
bool SensiblePlayout(const LevelModel& model, Random& rng) {
	Play play(model);
	while (!play.Won()) {
		const std::vector<Move> accepted = play.AcceptedTaps();
		if (accepted.empty())
			return false;
		std::vector<Move> choice;
		if (rng.Next01() < RandomTapShare) {
			choice = accepted;
		} else {
			for (const Move& m : accepted)
				if (m.kind == TapKind::Board)
					choice.push_back(m);
			if (choice.empty())
				choice = play.Moves();
			if (choice.empty())
				return false;
		}
		const Move& m = choice[static_cast<size_t>(rng.Range(0, static_cast<int>(choice.size())))];
		// Tested before Apply: with 5 slots and 4 waiting, one more fills the last slot and the
		// game is lost.
		if (m.kind == TapKind::Wait && play.Waiting() + 1 >= model.Slots())
			return false;
		play.Apply(m);
	}
	return true;
}

double SensibleWinRate(const LevelModel& model, Random& rng, const int games) {
	return WinRate(model, rng, games, SensiblePlayout);
}

// Each stage runs only when the one before left `choice` empty.
bool LookAheadPlayout(const LevelModel& model, Random& rng) {
	Play play(model);
	while (!play.Won()) {
		const std::vector<Move> moves = play.Moves();
		if (moves.empty())
			return false;
		std::vector<Move> choice;
		for (const Move& m : moves)
			if (m.kind == TapKind::Board)
				choice.push_back(m);
		if (choice.empty())
			for (const Move& m : moves) {
				// The tap is tried on a copy, so the real game does not move.
				Play next = play;
				next.Apply(m);
				const std::vector<Move> after = next.Moves();
				if (std::any_of(after.begin(), after.end(), [](const Move& n) { return n.kind == TapKind::Board; }))
					choice.push_back(m);
			}
		if (choice.empty()) {
			// Two passes keep ties: waits of 2, 3 and 2 boats leave both passengers with 2. A
			// colour that never docks again counts as the number of boats left. `moves` is not
			// empty, so `choice` cannot be either.
			int soonest = std::numeric_limits<int>::max();
			for (const Move& m : moves)
				soonest = std::min(soonest, play.BoatsUntil(model.Passengers()[static_cast<size_t>(m.passenger)].color));
			for (const Move& m : moves)
				if (play.BoatsUntil(model.Passengers()[static_cast<size_t>(m.passenger)].color) == soonest)
					choice.push_back(m);
		}
		play.Apply(choice[static_cast<size_t>(rng.Range(0, static_cast<int>(choice.size())))]);
	}
	return true;
}

double LookAheadWinRate(const LevelModel& model, Random& rng, const int games) {
	return WinRate(model, rng, games, LookAheadPlayout);
}

}  // namespace quillrow::levels
