#pragma once
// How a colour looks to a player with one of the common kinds of colour
// blindness, and how far apart two colours look.
//
// The simulations are the full-strength matrices of Machado, Oliveira and
// Fernandes (2009), applied to linear RGB; the distance is the CIE 1976 one in
// CIELAB (about 2.3 is the smallest difference people notice; the game keeps its
// colours more than ten times that apart in every view). The palette test and
// tools/colour_blind_view use them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace quillrow::assets {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

inline constexpr std::array<Vision, 4> AllVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
	Vision::Tritanopia};

inline std::string_view VisionName(Vision vision) {
	switch (vision) {
	case Vision::Normal: return "normal";
	case Vision::Protanopia: return "protanopia";
	case Vision::Deuteranopia: return "deuteranopia";
	case Vision::Tritanopia: return "tritanopia";
	}
	return "normal";
}

struct Linear {
	float R = 0, G = 0, B = 0;
};

inline float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
inline float ToSrgb(float c) {
	c = std::clamp(c, 0.0f, 1.0f);
	return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

inline Linear LinearOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
	return {ToLinear(static_cast<float>(r) / 255.0f), ToLinear(static_cast<float>(g) / 255.0f),
		ToLinear(static_cast<float>(b) / 255.0f)};
}

// The colour as a player with `vision` sees it (still linear RGB, clamped).
inline Linear Simulate(Linear c, Vision vision) {
	using Matrix = std::array<std::array<float, 3>, 3>;
	static constexpr Matrix Protan{{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f},
		{-0.003882f, -0.048116f, 1.051998f}}};
	static constexpr Matrix Deutan{{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f},
		{-0.011820f, 0.042940f, 0.968881f}}};
	static constexpr Matrix Tritan{{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f},
		{0.004733f, 0.691367f, 0.303900f}}};
	const Matrix* m = vision == Vision::Protanopia     ? &Protan
	                  : vision == Vision::Deuteranopia ? &Deutan
	                  : vision == Vision::Tritanopia   ? &Tritan
	                                                   : nullptr;
	if (!m)
		return c;
	const std::array<float, 3> in{c.R, c.G, c.B};
	std::array<float, 3> out{};
	for (int i = 0; i < 3; ++i)
		out[static_cast<std::size_t>(i)] = std::clamp((*m)[static_cast<std::size_t>(i)][0] * in[0] +
		                                                  (*m)[static_cast<std::size_t>(i)][1] * in[1] +
		                                                  (*m)[static_cast<std::size_t>(i)][2] * in[2],
			0.0f, 1.0f);
	return {out[0], out[1], out[2]};
}

struct Lab {
	float L = 0, A = 0, B = 0;
};

inline Lab LabOf(Linear c) {
	const float x = (0.4124f * c.R + 0.3576f * c.G + 0.1805f * c.B) / 0.95047f;
	const float y = 0.2126f * c.R + 0.7152f * c.G + 0.0722f * c.B;
	const float z = (0.0193f * c.R + 0.1192f * c.G + 0.9505f * c.B) / 1.08883f;
	auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
	return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline float Distance(Lab a, Lab b) { return std::hypot(a.L - b.L, a.A - b.A, a.B - b.B); }

// How far apart two 0xRRGGBB colours look to a player with `vision`.
inline float SeenDistance(std::uint32_t a, std::uint32_t b, Vision vision) {
	auto seen = [vision](std::uint32_t rgb) {
		return LabOf(Simulate(LinearOf(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
			                      static_cast<std::uint8_t>(rgb)),
			vision));
	};
	return Distance(seen(a), seen(b));
}

}  // namespace quillrow::assets
