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
	// Effect kind 0 is the big level-complete burst; any other kind a small puff.
	static constexpr int Celebration = 0;

	// How long a burst of this kind lasts, in seconds.
	static double Duration(int kind);
	// The pieces to draw at `now` (World seconds): none before the effect was played,
	// after it was cleared, or once it has run its course.
	static std::vector<ConfettiPiece> Pieces(const Effect& effect, double now, std::uint32_t seed);
};

}  // namespace quillrow
