#pragma once
// Canvas: one picture being drawn, in memory, saved as a PNG at the end.
//
// Shapes are painted in design units (the sheet is 100 units wide, whatever its
// size in pixels) and smoothed over one pixel, so the same drawing code makes a
// 64- and a 128-pixel picture alike. Colours are plain sRGB with straight alpha;
// every pixel is computed from the drawing alone, so a picture comes out the same
// byte for byte on every run.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Shape.h"

namespace quillrow::assets {

struct Rgba {
	float R = 0;
	float G = 0;
	float B = 0;
	float A = 1;
};

// A colour from 0xRRGGBB, with an opacity.
constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
	return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
		static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// `c` moved toward white (amount > 0) or black (amount < 0), amount from -1 to 1.
inline Rgba Shade(Rgba c, float amount) {
	const float target = amount > 0 ? 1.0f : 0.0f;
	const float t = std::fabs(amount);
	return {c.R + (target - c.R) * t, c.G + (target - c.G) * t, c.B + (target - c.B) * t, c.A};
}

inline Rgba WithAlpha(Rgba c, float alpha) { return {c.R, c.G, c.B, alpha}; }

// The colour of a shape at a point: a flat colour or a gradient.
using Paint = std::function<Rgba(Vec2)>;

inline Paint Flat(Rgba c) {
	return [c](Vec2) { return c; };
}

// From `top` at y = fromY to `bottom` at y = toY, constant beyond.
inline Paint VerticalGradient(Rgba top, float fromY, Rgba bottom, float toY) {
	return [=](Vec2 p) {
		const float t = std::clamp((p.Y - fromY) / (toY - fromY), 0.0f, 1.0f);
		return Rgba{top.R + (bottom.R - top.R) * t, top.G + (bottom.G - top.G) * t, top.B + (bottom.B - top.B) * t,
			top.A + (bottom.A - top.A) * t};
	};
}

class Canvas {
public:
	// A transparent picture of width x height pixels; the sheet is 100 units wide.
	Canvas(int width, int height) : _width(width), _height(height), _scale(static_cast<float>(width) / 100.0f),
		_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba{0, 0, 0, 0}) {}

	int Width() const { return _width; }
	int Height() const { return _height; }
	// Pixels per design unit.
	float Scale() const { return _scale; }
	// The sheet's height in design units (100 for a square picture).
	float DesignHeight() const { return static_cast<float>(_height) / _scale; }

	// Paints `shape`; its edge fades over `softness` design units (one pixel when 0),
	// which also draws soft shadows.
	void Fill(const Shape& shape, const Paint& paint, float softness = 0) {
		const float fade = softness > 0 ? softness * _scale : 1.0f;
		for (int y = 0; y < _height; ++y) {
			for (int x = 0; x < _width; ++x) {
				const Vec2 p{(static_cast<float>(x) + 0.5f) / _scale, (static_cast<float>(y) + 0.5f) / _scale};
				const float cover = std::clamp(0.5f - shape(p) * _scale / fade, 0.0f, 1.0f);
				if (cover > 0)
					Blend(x, y, paint(p), cover);
			}
		}
	}
	void Fill(const Shape& shape, Rgba colour, float softness = 0) { Fill(shape, Flat(colour), softness); }

	// The shape in `fill` with a dark rim `rim` units wide around it: the look of
	// every icon and emblem.
	void FillOutlined(const Shape& shape, const Paint& fill, Rgba rim, float rimWidth) {
		Fill(Grow(shape, rimWidth), rim);
		Fill(shape, fill);
	}
	void FillOutlined(const Shape& shape, Rgba fill, Rgba rim, float rimWidth) {
		FillOutlined(shape, Flat(fill), rim, rimWidth);
	}

	// Lays `colour` over pixel (x, y) with the given coverage (0 to 1); pixels
	// outside the picture are ignored.
	void Blend(int x, int y, Rgba colour, float cover) {
		if (x < 0 || y < 0 || x >= _width || y >= _height)
			return;
		Rgba& dst = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
		const float a = std::clamp(colour.A * cover, 0.0f, 1.0f);
		const float outA = a + dst.A * (1.0f - a);
		if (outA <= 0) {
			dst = {0, 0, 0, 0};
			return;
		}
		const auto mix = [&](float src, float under) { return (src * a + under * dst.A * (1.0f - a)) / outA; };
		dst = {mix(colour.R, dst.R), mix(colour.G, dst.G), mix(colour.B, dst.B), outA};
	}

	// Writes the picture as an 8-bit RGBA PNG; throws with the file's name when it
	// cannot be written.
	void SavePng(const std::string& file) const {
		const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
			SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
		if (!surface)
			throw std::runtime_error(file + ": cannot make a picture surface: " + SDL_GetError());
		for (int y = 0; y < _height; ++y) {
			std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
			for (int x = 0; x < _width; ++x) {
				const Rgba& c = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
				const std::uint8_t alpha = ToByte(c.A);
				// Fully clear pixels carry no colour, so they compress well and never
				// depend on what was drawn and then covered.
				row[x * 4 + 0] = alpha ? ToByte(c.R) : 0;
				row[x * 4 + 1] = alpha ? ToByte(c.G) : 0;
				row[x * 4 + 2] = alpha ? ToByte(c.B) : 0;
				row[x * 4 + 3] = alpha;
			}
		}
		if (IMG_SavePNG(surface.get(), file.c_str()) != 0)
			throw std::runtime_error(file + ": cannot be written: " + IMG_GetError());
	}

private:
	static std::uint8_t ToByte(float v) {
		return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
	}

	int _width = 0;
	int _height = 0;
	float _scale = 1;
	std::vector<Rgba> _pixels;
};

}  // namespace quillrow::assets
