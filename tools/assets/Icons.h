#pragma once
// The interface pictures: counters' icons, booster icons, the buttons' glyphs, the
// popup panel and button backgrounds, the tutorial hand and the logo.
//
// One look throughout: flat shapes with a thick ink rim, so every icon stays
// readable on any background and at phone sizes. Glyphs that sit on buttons are
// white; things that stand for something (a coin, a heart, a gift) have their own
// colours. The panel and button backgrounds are white and grey so the interface
// can tint them, and flat in their middles so they stretch as nine slices.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BoardTextures.h"
#include "Canvas.h"
#include "Palette.h"
#include "TextPainter.h"

namespace quillrow::assets {

inline constexpr int IconSize = 128;
inline constexpr float IconRim = 4.5f;
// The nine-slice backgrounds, and how far in from each side their corners reach.
inline constexpr int PanelSize = 96;
inline constexpr int PanelInset = 32;
inline constexpr int ButtonSize = 96;
inline constexpr int ButtonInset = 36;
inline constexpr int LogoSize = 512;

inline constexpr Rgba Green = Hex(0x4cc552);
inline constexpr Rgba Red = Hex(0xec4a3c);
inline constexpr Rgba Blue = Hex(0x3f86e8);

// A triangle for the end of an arrow at `at`, pointing along `dir` (unit length).
inline Shape ArrowHead(Vec2 at, Vec2 dir, float length, float halfWidth) {
	const Vec2 side{-dir.Y, dir.X};
	const Vec2 back = at - dir * 2.0f;
	return Grow(Polygon({at + dir * length, back + side * halfWidth, back - side * halfWidth}), 1.5f);
}

// A white glyph with the ink rim.
inline void Glyph(Canvas& canvas, const Shape& shape) { canvas.FillOutlined(shape, White, Ink, IconRim); }

inline Paint Glossy(Rgba colour, float top, float bottom) {
	return VerticalGradient(Shade(colour, 0.2f), top, Shade(colour, -0.12f), bottom);
}

inline Canvas DrawCoin() {
	Canvas canvas(IconSize, IconSize);
	const Shape coin = Circle({50, 50}, 42);
	canvas.FillOutlined(coin, Glossy(Gold, 8, 92), Ink, IconRim);
	canvas.Fill(Rim(Circle({50, 50}, 33), 4), GoldDark);
	canvas.Fill(Star({50, 52}, 5, 19, 8.5f), GoldDark);
	canvas.Fill(Arc({50, 50}, 36, 5, 200, 250), WithAlpha(White, 0.7f));
	return canvas;
}

inline Canvas DrawHeart() {
	Canvas canvas(IconSize, IconSize);
	const Shape heart = SymbolShape(Symbol::Heart, {50, 53}, 84);
	canvas.FillOutlined(heart, Glossy(Hex(0xf0435a), 14, 90), Ink, IconRim);
	canvas.Fill(Circle({32, 38}, 6.5f), WithAlpha(White, 0.75f));
	return canvas;
}

inline Canvas DrawLock() {
	Canvas canvas(IconSize, IconSize);
	DrawPadlock(canvas, {50, 48}, 84, IconRim);
	return canvas;
}

// The "watch a video" badge.
inline Canvas DrawAdBadge() {
	Canvas canvas(IconSize, IconSize);
	canvas.FillOutlined(RoundBox({8, 20}, {84, 60}, 16), Glossy(Hex(0xff6a3d), 20, 80), Ink, IconRim);
	canvas.FillOutlined(Grow(Polygon({{40, 34}, {66, 50}, {40, 66}}), 3), White, Ink, 2.5f);
	return canvas;
}

inline Canvas DrawUndo() {
	Canvas canvas(IconSize, IconSize);
	const Vec2 c{54, 56};
	Glyph(canvas, Union({Arc(c, 26, 13, 180, 420), ArrowHead({c.X - 26, c.Y - 2}, {0, 1}, 16, 16)}));
	return canvas;
}

inline Canvas DrawRetry() {
	Canvas canvas(IconSize, IconSize);
	const Vec2 c{50, 52};
	const Vec2 end = OnCircle(c, 28, 240);
	Glyph(canvas, Union({Arc(c, 28, 13, -50, 235), ArrowHead(end, {0.866f, -0.5f}, 14, 15)}));
	return canvas;
}

inline Canvas DrawNext() {
	Canvas canvas(IconSize, IconSize);
	Glyph(canvas, Union({Line({20, 50}, {64, 50}, 17), Grow(Polygon({{56, 22}, {84, 50}, {56, 78}}), 3)}));
	return canvas;
}

// The extra waiting place: a waiting slot with a plus badge.
inline Canvas DrawAddPlace() {
	Canvas canvas(IconSize, IconSize);
	canvas.FillOutlined(RoundBox({12, 32}, {58, 56}, 9), Hex(0xfbd5b0), Ink, IconRim);
	canvas.Fill(Rim(RoundBox({20, 40}, {42, 40}, 5), 3), Hex(0xd9a877));
	canvas.FillOutlined(Circle({72, 30}, 19), Glossy(Green, 11, 49), Ink, IconRim);
	canvas.Fill(SymbolShape(Symbol::Plus, {72, 30}, 24), White);
	return canvas;
}

// The move booster: a passenger lifted straight out toward the boat.
inline Canvas DrawMove() {
	Canvas canvas(IconSize, IconSize);
	const Shape figure = Union({Circle({34, 44}, 12), RoundBox({19, 58}, {30, 32}, 12)});
	canvas.FillOutlined(figure, Glossy(ColourOf(5), 32, 90), Ink, IconRim);
	const Vec2 from{56, 76};
	const Vec2 to{78, 30};
	const Vec2 dir = (to - from) * (1.0f / Length(to - from));
	Glyph(canvas, Union({Line(from, to - dir * 6.0f, 11), ArrowHead(to - dir * 8.0f, dir, 16, 14)}));
	return canvas;
}

inline Canvas DrawSettings() {
	Canvas canvas(IconSize, IconSize);
	const Vec2 c{50, 50};
	std::vector<Shape> parts{Circle(c, 29)};
	for (int i = 0; i < 8; ++i)
		parts.push_back(Turned(RoundBox({43, 9}, {14, 24}, 4), c, 45.0f * static_cast<float>(i)));
	Glyph(canvas, Subtract(Union(std::move(parts)), Circle(c, 12)));
	return canvas;
}

inline Canvas DrawPause() {
	Canvas canvas(IconSize, IconSize);
	Glyph(canvas, Union({RoundBox({26, 20}, {18, 60}, 6), RoundBox({56, 20}, {18, 60}, 6)}));
	return canvas;
}

inline Canvas DrawPlay() {
	Canvas canvas(IconSize, IconSize);
	canvas.FillOutlined(Circle({50, 50}, 42), Glossy(Green, 8, 92), Ink, IconRim);
	canvas.FillOutlined(Grow(Polygon({{39, 28}, {72, 50}, {39, 72}}), 4), White, Ink, 3);
	return canvas;
}

inline Canvas DrawClose() {
	Canvas canvas(IconSize, IconSize);
	canvas.FillOutlined(Circle({50, 50}, 42), Glossy(Red, 8, 92), Ink, IconRim);
	canvas.FillOutlined(SymbolShape(Symbol::Cross, {50, 50}, 48), White, Ink, 3);
	return canvas;
}

inline Canvas DrawHome() {
	Canvas canvas(IconSize, IconSize);
	const Shape house = Union({Grow(Polygon({{50, 14}, {86, 46}, {14, 46}}), 3), RoundBox({23, 40}, {54, 44}, 5)});
	Glyph(canvas, Subtract(house, RoundBox({42, 60}, {16, 28}, 5)));
	return canvas;
}

inline Shape Speaker() {
	return Grow(Union({RoundBox({12, 38}, {18, 24}, 3), Polygon({{26, 39}, {48, 20}, {48, 80}, {26, 61}})}), 2);
}

inline Canvas DrawSound(bool on) {
	Canvas canvas(IconSize, IconSize);
	if (on)
		Glyph(canvas, Union({Speaker(), Arc({48, 50}, 16, 7, -50, 50), Arc({48, 50}, 30, 7, -50, 50)}));
	else
		Glyph(canvas, Union({Speaker(), SymbolShape(Symbol::Cross, {73, 50}, 30)}));
	return canvas;
}

inline Canvas DrawVibration(bool on) {
	Canvas canvas(IconSize, IconSize);
	std::vector<Shape> parts{RoundBox({33, 14}, {34, 72}, 9)};
	if (on) {
		for (const float x : {20.0f, 80.0f}) {
			const float s = x < 50 ? -1.0f : 1.0f;
			parts.push_back(Line({x, 30}, {x + s * 6, 40}, 5));
			parts.push_back(Line({x + s * 6, 40}, {x, 50}, 5));
			parts.push_back(Line({x, 50}, {x + s * 6, 60}, 5));
			parts.push_back(Line({x + s * 6, 60}, {x, 70}, 5));
		}
	}
	Glyph(canvas, Union(std::move(parts)));
	canvas.Fill(RoundBox({39, 23}, {22, 48}, 3), Hex(0x9fd3f7));
	canvas.Fill(Circle({50, 78}, 3), Ink);
	if (!on)
		canvas.FillOutlined(Line({18, 84}, {82, 16}, 9), Red, Ink, 3.5f);
	return canvas;
}

inline Canvas DrawShare() {
	Canvas canvas(IconSize, IconSize);
	const Vec2 a{72, 24};
	const Vec2 b{28, 50};
	const Vec2 c{72, 76};
	Glyph(canvas, Union({Circle(a, 12), Circle(b, 12), Circle(c, 12), Line(a, b, 7), Line(b, c, 7)}));
	return canvas;
}

inline Canvas DrawMail() {
	Canvas canvas(IconSize, IconSize);
	Glyph(canvas, RoundBox({12, 24}, {76, 52}, 7));
	canvas.Fill(Union({Line({18, 31}, {50, 55}, 5), Line({50, 55}, {82, 31}, 5)}), Ink);
	return canvas;
}

inline Canvas DrawPrivacy() {
	Canvas canvas(IconSize, IconSize);
	const Shape shield = Grow(Polygon({{50, 12}, {82, 23}, {79, 55}, {50, 86}, {21, 55}, {18, 23}}), 3);
	canvas.FillOutlined(shield, Glossy(Blue, 10, 88), Ink, IconRim);
	canvas.Fill(Union({Line({35, 49}, {46, 60}, 9), Line({46, 60}, {66, 37}, 9)}), White);
	return canvas;
}

// A rating star, gold when given and grey when not.
inline Canvas DrawStar(bool filled) {
	Canvas canvas(IconSize, IconSize);
	const Shape star = Grow(Star({50, 54}, 5, 42, 19), 2.5f);
	canvas.FillOutlined(star, filled ? Glossy(Gold, 10, 90) : Glossy(Hex(0xb9bcc8), 10, 90), Ink, IconRim);
	if (filled)
		canvas.Fill(Circle({40, 38}, 4.5f), WithAlpha(White, 0.75f));
	return canvas;
}

// The theme shop: a painter's palette with four of the game's colours.
inline Canvas DrawTheme() {
	Canvas canvas(IconSize, IconSize);
	const Shape board = Subtract(Circle({50, 52}, 40), Circle({64, 70}, 9));
	canvas.FillOutlined(board, Glossy(Hex(0xf1d9b5), 12, 92), Ink, IconRim);
	const Vec2 dots[] = {{30, 42}, {47, 28}, {67, 34}, {28, 63}};
	const int colours[] = {0, 2, 1, 3};
	for (int i = 0; i < 4; ++i)
		canvas.FillOutlined(Circle(dots[i], 8), ColourOf(colours[i]), Ink, 2.5f);
	return canvas;
}

// The daily reward: a wrapped present.
inline Canvas DrawGift() {
	Canvas canvas(IconSize, IconSize);
	canvas.FillOutlined(Turned(Circle({38, 24}, 10), {50, 34}, -12), Gold, Ink, IconRim);
	canvas.FillOutlined(Turned(Circle({62, 24}, 10), {50, 34}, 12), Gold, Ink, IconRim);
	canvas.FillOutlined(RoundBox({18, 46}, {64, 42}, 5), Glossy(Red, 46, 88), Ink, IconRim);
	canvas.FillOutlined(RoundBox({12, 32}, {76, 18}, 4), Glossy(Shade(Red, 0.1f), 32, 50), Ink, IconRim);
	canvas.Fill(RoundBox({43, 32}, {14, 56}, 0), Gold);
	canvas.Fill(Rim(RoundBox({43, 32}, {14, 56}, 0), 2), GoldDark);
	canvas.FillOutlined(Circle({50, 30}, 6), Gold, Ink, 2.5f);
	return canvas;
}

// A waiting spinner: eight dots fading around a ring; the interface turns it.
inline Canvas DrawSpinner() {
	Canvas canvas(IconSize, IconSize);
	for (int i = 0; i < 8; ++i) {
		const float fade = 1.0f - static_cast<float>(i) * 0.1f;
		const Vec2 at = OnCircle({50, 50}, 34, -90.0f - 45.0f * static_cast<float>(i));
		const float radius = 9.5f - static_cast<float>(i) * 0.6f;
		canvas.Fill(Circle(at, radius + 2.5f), WithAlpha(Ink, fade));
		canvas.Fill(Circle(at, radius), WithAlpha(White, fade));
	}
	return canvas;
}

// The popup panel: cream with a darker lip along its foot.
inline Canvas DrawPanel() {
	Canvas canvas(PanelSize, PanelSize);
	const float r = 30;
	canvas.Fill(RoundBox({2, 2}, {96, 96}, r), Ink);
	canvas.Fill(RoundBox({6, 6}, {88, 88}, r - 4), Hex(0xe2cfb2));
	canvas.Fill(RoundBox({6, 6}, {88, 82}, r - 4), Hex(0xfff7ea));
	return canvas;
}

// The button background: white with a grey lip, tinted by the interface.
inline Canvas DrawButton() {
	Canvas canvas(ButtonSize, ButtonSize);
	const float r = 34;
	canvas.Fill(RoundBox({2, 2}, {96, 96}, r), Ink);
	canvas.Fill(RoundBox({6, 6}, {88, 88}, r - 4), Hex(0xbfc1cc));
	canvas.Fill(RoundBox({6, 6}, {88, 80}, r - 4), White);
	return canvas;
}

// The tutorial's pointing hand, index finger up, tip near the top left.
inline Canvas DrawHand() {
	Canvas canvas(IconSize, IconSize);
	const Shape hand = Union({Line({44, 16}, {44, 56}, 17), RoundBox({34, 46}, {44, 44}, 15), Line({57, 50}, {57, 58}, 14),
		Line({70, 53}, {70, 61}, 13), Line({36, 68}, {24, 56}, 14)});
	Glyph(canvas, Turned(hand, {50, 55}, -12));
	canvas.Fill(Turned(Line({60, 68}, {60, 76}, 2.5f), {50, 55}, -12), WithAlpha(Ink, 0.5f));
	return canvas;
}

// Three passengers of three colours, each with its symbol, riding a boat; drawn
// in the 100-unit square placed at `origin` and scaled by `scale`.
inline void DrawBoatOfPassengers(Canvas& canvas, Vec2 origin, float scale) {
	const auto at = [&](float x, float y) { return Vec2{origin.X + x * scale, origin.Y + y * scale}; };
	const int colours[3] = {0, 1, 2};
	for (int i = 0; i < 3; ++i) {
		const float x = 28.0f + 22.0f * static_cast<float>(i);
		canvas.FillOutlined(RoundBox(at(x - 9, 34), {18 * scale, 28 * scale}, 8 * scale),
			Glossy(ColourOf(colours[i]), at(0, 34).Y, at(0, 62).Y), Ink, 2.2f * scale);
		canvas.FillOutlined(Circle(at(x, 27), 7.5f * scale), Hex(0xffd9b8), Ink, 2.2f * scale);
		DrawSymbol(canvas, colours[i], at(x, 47), 11 * scale);
	}
	const Shape hull = Polygon({at(10, 58), at(90, 58), at(80, 80), at(20, 80)});
	canvas.FillOutlined(hull, VerticalGradient(Hex(0xffb347), at(0, 58).Y, Hex(0xe0701c), at(0, 80).Y), Ink,
		2.6f * scale);
	canvas.Fill(RoundBox(at(10, 58), {80 * scale, 5 * scale}, 1.5f * scale), WithAlpha(White, 0.45f));
}

// The program's icon for the desktop's menu and the window: the boat of
// passengers on bright water.
inline Canvas DrawAppIcon(int size) {
	Canvas canvas(size, size);
	const Shape tile = RoundBox({4, 4}, {92, 92}, 20);
	canvas.Fill(Moved(tile, {0, 2}), WithAlpha(Ink, 0.35f), 3);
	canvas.Fill(tile, VerticalGradient(Hex(0x7fd3ff), 6, Hex(0x2a86d8), 94));
	canvas.Fill(Intersect(tile, RoundBox({-10, 70}, {120, 40}, 0)), VerticalGradient(Hex(0x2f9be6), 70, Hex(0x1c63b8), 96));
	for (const float x : {20.0f, 48.0f, 76.0f})
		canvas.Fill(Intersect(tile, Line({x - 7, 78}, {x + 7, 78}, 2.2f)), WithAlpha(White, 0.55f));
	DrawBoatOfPassengers(canvas, {0, 0}, 1);
	return canvas;
}

// The game's name under its boat of passengers and over a row of the game's
// colours, on a square sheet (the launch screen and the ad cards show it square).
inline Canvas DrawLogo(TextPainter& text) {
	Canvas canvas(LogoSize, LogoSize);
	DrawBoatOfPassengers(canvas, {22, 2}, 0.56f);
	text.Draw(canvas, "Quillrow", {50.8f, 63.8f},
		{.Size = 25, .MaxWidth = 94, .Fill = WithAlpha(Ink, 0.35f), .Rim = WithAlpha(Ink, 0.35f), .RimWidth = 2.2f});
	text.Draw(canvas, "Quillrow", {50, 63}, {.Size = 25, .MaxWidth = 94, .Fill = White, .Rim = Ink, .RimWidth = 2.2f});
	for (int i = 0; i < ColorCount; ++i) {
		const Vec2 at{50.0f + (static_cast<float>(i) - 4.5f) * 7.0f, 84};
		canvas.FillOutlined(Circle(at, 2.6f), ColourOf(i), Ink, 0.7f);
	}
	return canvas;
}

}  // namespace quillrow::assets
