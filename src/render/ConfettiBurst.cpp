#include "render/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

namespace quillrow {
namespace {

// A small integer hash giving a number in 0..1, the same on every platform.
float Hash01(std::uint32_t a, std::uint32_t b) {
	std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
	h ^= h >> 15;
	h *= 0xC2B2AE3Du;
	h ^= h >> 13;
	return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

constexpr glm::vec4 Palette[6] = {
	{1.0f, 0.36f, 0.42f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.85f, 0.45f, 1},
	{0.3f, 0.6f, 1.0f, 1}, {0.8f, 0.45f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1},
};

}  // namespace

double ConfettiBurst::Duration(int kind) { return kind == SeatPuff ? 0.6 : 2.2; }

std::vector<ConfettiPiece> ConfettiBurst::Pieces(const Effect& effect, double now, std::uint32_t seed, float inward) {
	std::vector<ConfettiPiece> pieces;
	const double age = now - effect.playedAt;
	const double duration = Duration(effect.kind);
	if (!effect.playing || effect.playedAt < 0 || age < 0 || age >= duration)
		return pieces;
	const bool big = effect.kind != SeatPuff;
	const int count = big ? 140 : 14;
	const float speed = big ? 13.0f : 2.2f;
	const float gravity = big ? -14.0f : -6.0f;
	// The big burst's pieces are paper: air holds their fall to a flutter, so they
	// rain down over the board rather than drop.
	const float airY = big ? 2.2f : 0.0f;
	const float t = static_cast<float>(age);
	// Fade out over the last third, so pieces do not vanish all at once.
	const float fade = std::clamp(3.0f * (1.0f - static_cast<float>(age / duration)), 0.0f, 1.0f);
	// Each play throws a new set of pieces.
	const std::uint32_t throwSeed = seed * 31u + static_cast<std::uint32_t>(effect.playCount);
	pieces.reserve(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i) {
		const std::uint32_t k = static_cast<std::uint32_t>(i) * 8u;
		const float angle = Hash01(throwSeed, k) * 6.2831853f;
		const float spread = 0.35f + 0.65f * Hash01(throwSeed, k + 1);
		const float up = 0.6f + 0.6f * Hash01(throwSeed, k + 2);
		glm::vec3 v = speed * glm::vec3(std::cos(angle) * spread * 0.7f, up, std::sin(angle) * spread * 0.7f);
		// A side burst is a cannon: most of its throw goes across the screen.
		if (big && inward != 0)
			v.x = inward * speed * (0.45f + 0.9f * Hash01(throwSeed, k + 1)) + v.x * 0.3f;
		ConfettiPiece p;
		// Air drag slows the sideways throw; gravity pulls every piece down.
		const float drag = (1.0f - std::exp(-1.6f * t)) / 1.6f;
		float y = v.y * t + 0.5f * gravity * t * t;
		if (airY > 0) {
			// Rising against the air and falling at its own slow pace (gravity / airY).
			const float terminal = gravity / airY;
			y = (v.y - terminal) * (1.0f - std::exp(-airY * t)) / airY + terminal * t;
		}
		const float sway = big ? 0.35f * std::sin(t * 7.0f + 6.2831853f * Hash01(throwSeed, k + 3)) * t : 0.0f;
		p.offset = glm::vec3(v.x * drag + sway, y, v.z * drag);
		p.spinAxis = glm::normalize(glm::vec3(Hash01(throwSeed, k + 3) - 0.5f, Hash01(throwSeed, k + 4) - 0.5f, 0.3f));
		p.spin = t * (4.0f + 8.0f * Hash01(throwSeed, k + 5));
		p.size = (big ? 0.3f : 0.12f) * (0.7f + 0.6f * Hash01(throwSeed, k + 6));
		p.color = Palette[static_cast<size_t>(Hash01(throwSeed, k + 7) * 5.999f)];
		p.color.a = fade;
		pieces.push_back(p);
	}
	return pieces;
}

}  // namespace quillrow
