#pragma once
// The pieces of a particle effect at one moment, worked out at drawing time.
//
// A played effect (the level-complete bursts, a seat's puff when a passenger sits
// down) is a short shower of small coloured pieces thrown from the effect's node.
// Every piece follows a fixed throw from the moment the effect was played, so the
// same time always gives the same picture.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Node.h"

namespace quillrow {

struct ConfettiPiece {
	glm::vec3 offset{0};  // from the effect's node, in world units
	glm::vec3 spinAxis{0, 1, 0};
	float spin = 0;        // radians about spinAxis
	float size = 0.2f;
	glm::vec4 color{1};
};

class ConfettiBurst {
public:
	// Effect kind 1 is the small puff of a seat taken; every other kind is the big
	// celebration burst of a level won.
	static constexpr int SeatPuff = 1;

	// How long a burst of this kind lasts, in seconds.
	static double Duration(int kind);
	// The pieces to draw at `now` (World seconds): none before the effect was played,
	// after it was cleared, or once it has run its course. `inward` (-1, 0 or 1) is
	// the way along x to the middle of the picture: a burst at a side of the screen
	// throws its pieces across it, one in the middle straight up.
	static std::vector<ConfettiPiece> Pieces(const Effect& effect, double now, std::uint32_t seed, float inward = 0);
};

}  // namespace quillrow
