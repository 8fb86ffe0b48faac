#pragma once
// How a figure moves while it plays an animation, worked out at drawing time.
//
// The game only names an animation (a trigger and when it was given); the front
// end turns that into a small offset of the drawn model: a bob while running, a
// settle onto the seat, a gentle sway while idle. The offset is never written back
// into the scene, so the board's positions stay exactly what the rules set.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "facts/Meshes.h"

namespace quillrow {

class AnimPose {
public:
	// The extra model transform for a node with this look and animation at time
	// `now` (World seconds); `seed` (the node's slot) keeps neighbours out of step.
	// The identity when nothing plays.
	static glm::mat4 Offset(Mesh mesh, const AnimState& anim, double now, std::uint32_t seed);

	// The squash-and-pop of a tapped figure and the head shake of one that cannot
	// move, laid over Offset; the identity once the reaction is over.
	static glm::mat4 Reaction(const AnimState& reaction, double now);

	// Which idle sway a trigger names: 1 to 6 for "Ideal_1" .. "Ideal_6", else 0.
	static int IdleNumber(const std::string& trigger);
};

}  // namespace quillrow
