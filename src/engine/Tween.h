#pragma once
// Tweens: values that move from where they are to a target over a duration.
//
// A tween belongs to a node and dies with it. It waits `delay` seconds, then
// takes its starting value (so a tween queued behind another starts from where
// the first one left off), runs its start action, moves for `duration` seconds
// and runs its completion action in the frame it arrives. A tween made in one
// frame first advances in the next, so a 1.5 s tween begun at frame f ends at
// frame f + 90 at 60 frames a second.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"

namespace quillrow {

using TweenHandle = std::uint64_t;  // 0: none

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
enum class PathMode { Linear, CatmullRom };

float ApplyEase(Ease ease, float t);

class Tween {
public:
	Tween& SetDelay(double seconds) { delay = seconds; return *this; }
	Tween& SetEase(Ease e) { ease = e; return *this; }
	Tween& OnStart(std::function<void()> action) { onStart = std::move(action); return *this; }
	Tween& OnComplete(std::function<void()> action) { onComplete = std::move(action); return *this; }
	TweenHandle Handle() const { return id; }

	// Filled by the World's tween makers.
	TweenHandle id = 0;
	NodeId target;
	double delay = 0;
	double duration = 0;
	double elapsed = 0;
	Ease ease = Ease::Linear;
	std::uint64_t createdFrame = 0;  // a tween does not advance in the frame it was made
	bool started = false;  // the delay is over and the start value taken
	bool dead = false;
	std::function<void()> onStart;
	std::function<void()> onComplete;
	std::function<void()> setup;             // takes the start value
	std::function<void(float)> apply;        // eased progress 0..1
};

// A point on a path of straight segments at constant speed, or on a centripetal
// Catmull-Rom curve through the points, for progress t in 0..1.
glm::vec3 PointOnPath(const std::vector<glm::vec3>& points, PathMode mode, float t);

}  // namespace quillrow
