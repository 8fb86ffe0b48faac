#pragma once
// The board's textures: passengers, tunnels' count faces, the locked waiting
// slots, boat hulls, seats and reserved-seat flags. Each function draws one
// picture; make_assets names and writes them.
//
// The board's meshes map a whole texture onto a figure, so every picture keeps
// what matters (the colour's symbol, a number) in its middle and fills the rest
// with its colour, which then reads right whatever part of it a face shows.

#include <cmath>
#include <string>

#include "Canvas.h"
#include "Palette.h"
#include "TextPainter.h"

namespace quillrow::assets {

inline constexpr int TextureSize = 64;
// Pictures that carry digits are larger, so the numbers stay sharp up close.
inline constexpr int NumberTextureSize = 128;
// A passenger's symbol fills most of the middle 68 % of its sheet, the part its
// crown shows.
inline constexpr float PassengerSymbolSize = 60;

inline Shape WholeSheet(const Canvas& canvas) {
	return RoundBox({-1, -1}, {102, canvas.DesignHeight() + 2}, 0);
}

// The colour with light from above: lighter at the top, darker at the foot.
inline Paint BodyPaint(Rgba colour) { return VerticalGradient(Shade(colour, 0.18f), 0, Shade(colour, -0.14f), 100); }

// A passenger of colour `colour`: its hue with its symbol on the chest.
inline Canvas DrawPassenger(int colour) {
	Canvas canvas(TextureSize, TextureSize);
	canvas.Fill(WholeSheet(canvas), BodyPaint(ColourOf(colour)));
	DrawSymbol(canvas, colour, {50, 50}, PassengerSymbolSize);
	return canvas;
}

// A reserved passenger: the same colour and symbol, with a gold frame and a gold
// belt, so it stands out from ordinary passengers of its colour at a glance.
inline Canvas DrawReservedPassenger(int colour) {
	Canvas canvas(TextureSize, TextureSize);
	canvas.Fill(WholeSheet(canvas), BodyPaint(ColourOf(colour)));
	canvas.Fill(Rim(RoundBox({0, 0}, {100, 100}, 0), 8), Gold);
	canvas.Fill(Rim(RoundBox({8, 8}, {84, 84}, 4), 2.5f), GoldDark);
	const Shape belt = RoundBox({-1, 80}, {102, 14}, 0);
	canvas.Fill(belt, VerticalGradient(Shade(Gold, 0.2f), 80, GoldDark, 94));
	canvas.Fill(Rim(belt, 2.0f), Shade(GoldDark, -0.2f));
	// A gold ring round the symbol: the crown of a reserved passenger's head.
	canvas.Fill(Rim(Circle({50, 50}, 31), 3.2f), Gold);
	canvas.Fill(Rim(Circle({50, 50}, 34.5f), 1.2f), GoldDark);
	DrawSymbol(canvas, colour, {50, 50}, PassengerSymbolSize - 12);
	return canvas;
}

// A secret passenger: grey, with a question mark where the symbol would be.
inline Canvas DrawSecretPassenger(TextPainter& text) {
	Canvas canvas(TextureSize, TextureSize);
	canvas.Fill(WholeSheet(canvas), BodyPaint(Hex(0x8c8c99)));
	text.Draw(canvas, "?", {50, 50}, {.Size = 78, .MaxWidth = 80, .Fill = White, .Rim = Ink, .RimWidth = 5});
	return canvas;
}

// A tunnel's face showing how many passengers are still inside; an empty tunnel's
// 0 is dimmed, so a used-up tunnel reads as done.
inline Canvas DrawTunnelCount(TextPainter& text, int count) {
	Canvas canvas(NumberTextureSize, NumberTextureSize);
	canvas.Fill(WholeSheet(canvas), VerticalGradient(Hex(0x474c63), 0, Hex(0x2b2f40), 100));
	canvas.Fill(RoundBox({9, 9}, {82, 82}, 14), Hex(0x1d2030));
	canvas.Fill(Rim(RoundBox({9, 9}, {82, 82}, 14), 3), Hex(0x5d6380));
	const Rgba digits = count == 0 ? Hex(0x8a90aa) : White;
	text.Draw(canvas, std::to_string(count), {50, 51},
		{.Size = 64, .MaxWidth = 74, .Fill = digits, .Rim = Ink, .RimWidth = 4});
	return canvas;
}

// A padlock: shackle and body, with a keyhole; `size` is its height.
inline void DrawPadlock(Canvas& canvas, Vec2 centre, float size, float rim) {
	const float s = size / 100.0f;
	const auto at = [&](float x, float y) { return Vec2{centre.X + x * s, centre.Y + y * s}; };
	const Shape shackle = Union({Arc(at(0, -14), 24 * s, 12 * s, 180, 360), Line(at(-24, -14), at(-24, 4), 12 * s),
		Line(at(24, -14), at(24, 4), 12 * s)});
	canvas.FillOutlined(shackle, Hex(0xb8bfcc), Ink, rim);
	const Shape body = RoundBox(at(-38, -4), {76 * s, 56 * s}, 10 * s);
	canvas.FillOutlined(body, VerticalGradient(Gold, centre.Y - 4 * s, GoldDark, centre.Y + 52 * s), Ink, rim);
	canvas.Fill(Union({Circle(at(0, 16), 8 * s), Polygon({at(-5, 18), at(5, 18), at(7, 36), at(-7, 36)})}), Ink);
}

// The look of a waiting slot that opens at level `level`: a padlock over "Lv" and
// the level's number on a hatched tile.
inline Canvas DrawUnlockLevel(TextPainter& text, int level) {
	Canvas canvas(NumberTextureSize, NumberTextureSize);
	canvas.Fill(WholeSheet(canvas), Hex(0xd8d0c4));
	const Shape hatch = [](Vec2 p) {
		const float u = (p.X + p.Y) * 0.70710678f;
		return std::fabs(std::fmod(u, 14.0f) - 7.0f) - 2.5f;
	};
	canvas.Fill(hatch, Hex(0xc9c0b2));
	canvas.Fill(Rim(RoundBox({0, 0}, {100, 100}, 0), 5), Hex(0xa89d8c));
	// A small padlock and, as large as the tile allows, the level that opens the
	// slot ("Lv 75"), so that the number reads on the biggest boards and does not
	// read as a price.
	DrawPadlock(canvas, {50, 24}, 30, 3);
	text.Draw(canvas, "Lv " + std::to_string(level), {50, 68},
		{.Size = 44, .MaxWidth = 96, .Fill = White, .Rim = Ink, .RimWidth = 5});
	return canvas;
}

// A boat's hull of colour `colour` in theme folder `theme`: 0 painted planks with a
// white line, 1 diagonal stripes, 2 waves; the colour's symbol rides in the middle.
inline Canvas DrawBoatHull(int theme, int colour) {
	Canvas canvas(TextureSize, TextureSize);
	const Rgba hue = ColourOf(colour);
	canvas.Fill(WholeSheet(canvas), BodyPaint(hue));
	if (theme == 0) {
		canvas.Fill(RoundBox({-1, 9}, {102, 8}, 0), WithAlpha(White, 0.9f));
		for (const float y : {32.0f, 56.0f, 80.0f})
			canvas.Fill(RoundBox({-1, y}, {102, 2}, 0), Shade(hue, -0.3f));
	} else if (theme == 1) {
		const Shape stripes = [](Vec2 p) {
			const float u = (p.X + p.Y) * 0.70710678f;
			return std::fabs(std::fmod(u + 100.0f, 16.0f) - 8.0f) - 3.0f;
		};
		canvas.Fill(stripes, WithAlpha(Shade(hue, 0.45f), 0.8f));
	} else {
		const Shape waves = [](Vec2 p) {
			const float row = std::round((p.Y - 12.0f) / 25.0f) * 25.0f + 12.0f;
			const float wave = row + 4.0f * std::sin(p.X * 2.0f * 3.14159265f / 25.0f);
			return std::fabs(p.Y - wave) - 2.5f;
		};
		canvas.Fill(waves, WithAlpha(White, 0.7f));
	}
	// The plate in the middle is what the deck's round plates show.
	canvas.Fill(Circle({50, 50}, 29), Shade(hue, -0.32f));
	canvas.Fill(Circle({50, 50}, 26), Shade(hue, 0.12f));
	DrawSymbol(canvas, colour, {50, 50}, 40);
	return canvas;
}

// The seat looks: 0 plain wood, 1 blue, 2 red and 3 cream quilted cushions.
inline Canvas DrawChair(int look) {
	Canvas canvas(TextureSize, TextureSize);
	if (look == 0) {
		canvas.Fill(WholeSheet(canvas), VerticalGradient(Hex(0xc98e55), 0, Hex(0xa56f3d), 100));
		const Shape grain = [](Vec2 p) {
			const float row = std::round((p.Y - 10.0f) / 20.0f) * 20.0f + 10.0f;
			return std::fabs(p.Y - row - 2.0f * std::sin(p.X * 0.19f + row)) - 0.9f;
		};
		canvas.Fill(grain, Hex(0x8c5a2e, 0.8f));
		return canvas;
	}
	const std::uint32_t cushions[] = {0, 0x3b7fdc, 0xdc4638, 0xefe6d3};
	const Rgba cushion = Hex(cushions[look]);
	canvas.Fill(WholeSheet(canvas), BodyPaint(cushion));
	const Shape quilting = [](Vec2 p) {
		const float a = std::fabs(std::fmod(p.X + p.Y + 200.0f, 25.0f) - 12.5f);
		const float b = std::fabs(std::fmod(p.X - p.Y + 200.0f, 25.0f) - 12.5f);
		return std::min(a, b) * 0.70710678f - 1.0f;
	};
	canvas.Fill(quilting, Shade(cushion, look == 3 ? -0.2f : 0.3f));
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
			canvas.Fill(Circle({static_cast<float>(i) * 25.0f + 12.5f, static_cast<float>(j) * 25.0f}, 2.5f),
				Shade(cushion, -0.35f));
	return canvas;
}

// A boat's flag showing how many of its reserved seats are still open: gold like
// the reserved passengers' belts, paler once none is left.
inline Canvas DrawFlag(TextPainter& text, int open) {
	Canvas canvas(TextureSize, TextureSize);
	const Rgba cloth = open == 0 ? Hex(0xf2e3a8) : Gold;
	canvas.Fill(WholeSheet(canvas), VerticalGradient(Shade(cloth, 0.2f), 0, Shade(cloth, -0.1f), 100));
	canvas.Fill(Rim(RoundBox({0, 0}, {100, 100}, 0), 7), Shade(GoldDark, -0.1f));
	text.Draw(canvas, std::to_string(open), {50, 51}, {.Size = 70, .MaxWidth = 70, .Fill = White, .Rim = Ink, .RimWidth = 6});
	return canvas;
}

}  // namespace quillrow::assets
