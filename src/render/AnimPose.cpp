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

// How long the reactions to a tap last.
constexpr float TappedSeconds = 0.32f;
constexpr float BlockedSeconds = 0.45f;
// How long a passenger takes to turn round to the camera, or back to its walk;
// and its hop up onto a seat.
constexpr float TurnSeconds = 0.3f;
constexpr float HopSeconds = 0.22f;
constexpr float LandSeconds = 0.2f;  // the squash on landing; seated for good after both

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
		// A waddling walk: each step lifts, stretches and rocks the figure onto the
		// other foot. It turns back from facing the camera as it sets off.
		const float step = static_cast<float>(now) * 14.0f + Phase(seed);
		const float lift = std::abs(std::sin(step));
		const float back = 1.0f - std::min(1.0f, t / TurnSeconds);
		m = glm::rotate(m, glm::radians(180.0f * back * back), {0, 1, 0});
		m = glm::translate(m, {0, 0.09f * lift, 0});
		m = glm::rotate(m, glm::radians(8.0f), {1, 0, 0});  // leaning into the walk
		m = glm::rotate(m, glm::radians(5.0f * std::sin(step)), {0, 0, 1});
		m = glm::rotate(m, glm::radians(6.0f * std::cos(step)), {0, 1, 0});
		return glm::scale(m, {1 - 0.02f * lift, 1 + 0.04f * lift, 1 - 0.02f * lift});
	}
	if (anim.trigger == "Seat") {
		// A hop up onto the seat, a squash as it lands on the cushion, then sitting.
		if (t < HopSeconds) {
			const float k = t / HopSeconds;
			m = glm::translate(m, {0, 0.55f * std::sin(k * 3.14159265f), 0});
			return glm::scale(m, {1 - 0.06f * k, 1 + 0.1f * std::sin(k * 3.14159265f), 1 - 0.06f * k});
		}
		const float k = std::min(1.0f, (t - HopSeconds) / LandSeconds);
		const float squash = 0.14f * std::sin(k * 3.14159265f);
		m = glm::translate(m, {0, -0.06f * k, 0});
		return glm::scale(m, {1 + squash * 0.5f, 1 - 0.2f * k - squash, 1 + squash * 0.5f});
	}
	if (const int n = IdleNumber(anim.trigger)) {
		const Sway& s = Sways[n - 1];
		const float a = t * s.rate + Phase(seed);
		// Standing still, a passenger turns round to face the player, so that its
		// face shows; its colour's badge on the head is drawn unturned.
		const float k = std::min(1.0f, t / TurnSeconds);
		m = glm::rotate(m, glm::radians(180.0f * k * (2 - k)), {0, 1, 0});
		m = glm::rotate(m, glm::radians(s.turn * std::sin(a * 0.5f)), {0, 1, 0});
		m = glm::rotate(m, glm::radians(s.tilt * std::sin(a)), {0, 0, 1});
		return glm::scale(m, {1, 1 + s.breathe * std::sin(a * 2.0f), 1});
	}
	return m;
}

glm::mat4 AnimPose::Reaction(const AnimState& reaction, const double now) {
	const float t = static_cast<float>(now - reaction.since);
	glm::mat4 m(1.0f);
	if (reaction.trigger.empty() || t < 0)
		return m;
	if (reaction.trigger == "Tapped" && t < TappedSeconds) {
		// Squashed flat, then popping up taller than itself, then back.
		const float k = t / TappedSeconds;
		const float s = k < 0.3f ? -0.2f * std::sin(k / 0.3f * 3.14159265f)
		                         : 0.16f * std::sin((k - 0.3f) / 0.7f * 3.14159265f);
		return glm::scale(m, {1 - s * 0.6f, 1 + s, 1 - s * 0.6f});
	}
	if (reaction.trigger == "Blocked" && t < BlockedSeconds) {
		// A quick "no": rocking side to side, dying away.
		const float fade = 1 - t / BlockedSeconds;
		const float swing = std::sin(t * 42.0f) * fade;
		m = glm::translate(m, {-0.08f * swing, 0, 0});  // leaning the way it slides
		return glm::rotate(m, glm::radians(12.0f * swing), {0, 0, 1});
	}
	return m;
}

}  // namespace quillrow
