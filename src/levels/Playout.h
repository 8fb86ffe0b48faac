#pragma once
// Two players the catalogue is measured by.
//
// A game by a sensible player who does not look ahead: a passenger the docked boat
// takes if there is one, else one that waits (never into the last slot), and now
// and then any tap at all, losing ones included. How often such a player wins is the
// catalogue's measure of how hard a level feels.

#include "LevelModel.h"

namespace quillrow {
class Random;
}

namespace quillrow::levels {

bool SensiblePlayout(const LevelModel& model, Random& rng);

// The share of `games` playouts won.
double SensibleWinRate(const LevelModel& model, Random& rng, int games);

// A game by a player who looks one tap ahead: a passenger the docked boat takes if
// there is one; else one to park whose leaving uncovers a passenger the boat takes;
// else one whose boat comes soonest. Ties are broken at random; the player never
// parks into the last slot, and loses when nothing else is left.
bool LookAheadPlayout(const LevelModel& model, Random& rng);

double LookAheadWinRate(const LevelModel& model, Random& rng, int games);

}  // namespace quillrow::levels
