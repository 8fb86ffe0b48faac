#include "render/AnimPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace quillrow {
namespace {

// Each idle sway has its own pace and reach, so a crowd never moves in step.
struct Sway {
	float rate;       // radians a second
	float tilt;       // degrees of side-to-side lean
	float turn;       // degrees of looking about
	float breathe;    // height change, fraction
};
constexpr Sway Sways[6] = {
	{2.2f, 3.0f, 0.0f, 0.020f},
	{1.6f, 2.0f, 8.0f, 0.015f},
	{2.8f, 4.0f, 0.0f, 0.025f},
	{1.2f, 1.5f, 14.0f, 0.010f},
	{9.0f, 2.5f, 4.0f, 0.005f},  // the chained passenger's restless tug
	{2.0f, 0.0f, 0.0f, 0.040f},
};

float Phase(std::uint32_t seed) {
	// A cheap spread of the seed over one turn.
	return static_cast<float>((seed * 2654435761u) >> 8 & 0xffff) / 65535.0f * 6.2831853f;
}

}  // namespace

int AnimPose::IdleNumber(const std::string& trigger) {
	if (trigger.size() == 7 && trigger.compare(0, 6, "Ideal_") == 0 && trigger[6] >= '1' && trigger[6] <= '6')
		return trigger[6] - '0';
	return 0;
}

glm::mat4 AnimPose::Offset(Mesh mesh, const AnimState& anim, double now, std::uint32_t seed) {
	const float t = static_cast<float>(std::max(0.0, now - anim.since));
	glm::mat4 m(1.0f);
	if (mesh == Mesh::Hand) {
		// The tutorial hand taps toward the passenger it points at, over and over.
		const float beat = 0.5f - 0.5f * std::cos(static_cast<float>(now) * 5.0f);
		return glm::translate(m, glm::vec3(0, -0.12f, 0.25f) * beat);
	}
	if (mesh != Mesh::Passenger)
		return m;
	if (anim.trigger == "Running") {
		const float step = static_cast<float>(now) * 14.0f + Phase(seed);
		m = glm::translate(m, {0, 0.09f * std::abs(std::sin(step)), 0});
		m = glm::rotate(m, glm::radians(8.0f), {1, 0, 0});  // leaning into the walk
		m = glm::rotate(m, glm::radians(5.0f * std::sin(step)), {0, 0, 1});
		return m;
	}
	if (anim.trigger == "Seat") {
		// Settles onto the cushion over a quarter of a second and stays there.
		const float k = std::min(1.0f, t / 0.25f);
		m = glm::translate(m, {0, -0.06f * k, 0});
		return glm::scale(m, {1, 1 - 0.2f * k, 1});
	}
	if (const int n = IdleNumber(anim.trigger)) {
		const Sway& s = Sways[n - 1];
		const float a = t * s.rate + Phase(seed);
		m = glm::rotate(m, glm::radians(s.turn * std::sin(a * 0.5f)), {0, 1, 0});
		m = glm::rotate(m, glm::radians(s.tilt * std::sin(a)), {0, 0, 1});
		return glm::scale(m, {1, 1 + s.breathe * std::sin(a * 2.0f), 1});
	}
	return m;
}

}  // namespace quillrow
