#pragma once
// The game's colours: the ten colour indices passengers and boats share, each with
// a name and a symbol of its own. Hue alone does not carry the game: red and green,
// or blue and purple, look alike to many players, so every passenger and every
// boat also shows its colour's symbol, and two colours never share one.
//
// The hues start from the Okabe-Ito palette, made for colour-blind readers, and
// were moved apart until every two of the ten differ by at least 23 (CIELAB
// distance) in normal sight and in simulated protanopia, deuteranopia and
// tritanopia alike (the check is tools/colour_blind_view and the palette test).
// Colours added later go at the end: the levels name colours by index.

#include <array>
#include <string_view>

#include "Canvas.h"
#include "level/LevelInfo.h"

namespace quillrow::assets {

enum class Symbol { Circle, Square, Triangle, Diamond, Plus, Star, Heart, Cross, Moon, Bars };

struct PaletteEntry {
	std::string_view Name;
	std::uint32_t Rgb = 0;
	Symbol Mark = Symbol::Circle;
	std::string_view MarkName;
};

inline constexpr std::array<PaletteEntry, 10> Palette{{
	{"red", 0xde5700, Symbol::Circle, "circle"},
	{"blue", 0x005cbb, Symbol::Square, "square"},
	{"yellow", 0xf4d271, Symbol::Triangle, "triangle"},
	{"green", 0x0c9a68, Symbol::Diamond, "diamond"},
	{"orange", 0xffaa0e, Symbol::Plus, "plus"},
	{"sky", 0x39c9ff, Symbol::Star, "star"},
	{"pink", 0xe963b2, Symbol::Heart, "heart"},
	{"purple", 0x6b3f6c, Symbol::Cross, "cross"},
	{"brown", 0x87461f, Symbol::Moon, "moon"},
	{"white", 0xf3f0e8, Symbol::Bars, "bars"},
}};
static_assert(Palette.size() == static_cast<std::size_t>(ColorCount), "one palette entry per colour index");

// Ink and gold used across the pictures.
inline constexpr Rgba Ink = Hex(0x2a2a3c);
inline constexpr Rgba Gold = Hex(0xffc629);
inline constexpr Rgba GoldDark = Hex(0xc98a06);
inline constexpr Rgba White = Hex(0xffffff);

inline Rgba ColourOf(int index) { return Hex(Palette[static_cast<std::size_t>(index)].Rgb); }

// The shape of a symbol filling about `size` units around `centre`.
inline Shape SymbolShape(Symbol symbol, Vec2 centre, float size) {
	const float h = size * 0.5f;
	const float x = centre.X;
	const float y = centre.Y;
	switch (symbol) {
	case Symbol::Circle:
		return Circle(centre, h * 0.9f);
	case Symbol::Square:
		return RoundBox({x - h * 0.8f, y - h * 0.8f}, {h * 1.6f, h * 1.6f}, h * 0.15f);
	case Symbol::Triangle:
		return Grow(Polygon({{x, y - h * 0.85f}, {x + h * 0.9f, y + h * 0.7f}, {x - h * 0.9f, y + h * 0.7f}}), h * 0.06f);
	case Symbol::Diamond:
		return Polygon({{x, y - h}, {x + h * 0.75f, y}, {x, y + h}, {x - h * 0.75f, y}});
	case Symbol::Plus:
		return Union({RoundBox({x - h * 0.28f, y - h * 0.9f}, {h * 0.56f, h * 1.8f}, h * 0.1f),
			RoundBox({x - h * 0.9f, y - h * 0.28f}, {h * 1.8f, h * 0.56f}, h * 0.1f)});
	case Symbol::Star:
		return Star({x, y + h * 0.08f}, 5, h, h * 0.45f);
	case Symbol::Heart:
		return Union({Circle({x - h * 0.42f, y - h * 0.25f}, h * 0.48f), Circle({x + h * 0.42f, y - h * 0.25f}, h * 0.48f),
			Polygon({{x - h * 0.86f, y - h * 0.1f}, {x + h * 0.86f, y - h * 0.1f}, {x, y + h * 0.85f}})});
	case Symbol::Cross:
		return Union({Line({x - h * 0.65f, y - h * 0.65f}, {x + h * 0.65f, y + h * 0.65f}, h * 0.5f),
			Line({x + h * 0.65f, y - h * 0.65f}, {x - h * 0.65f, y + h * 0.65f}, h * 0.5f)});
	case Symbol::Moon:
		return Subtract(Circle(centre, h * 0.9f), Circle({x + h * 0.45f, y - h * 0.3f}, h * 0.72f));
	case Symbol::Bars:
		return Union({RoundBox({x - h * 0.85f, y - h * 0.7f}, {h * 1.7f, h * 0.5f}, h * 0.2f),
			RoundBox({x - h * 0.85f, y + h * 0.2f}, {h * 1.7f, h * 0.5f}, h * 0.2f)});
	}
	return Circle(centre, h);
}

// A colour's symbol as passengers and boats wear it: in ink on a light colour and
// in white on a dark one, with a thin rim of the other tone, so that its shape
// stands out from the colour under it even a few pixels across.
inline bool IsLightColour(int colour) {
	const Rgba c = ColourOf(colour);
	return 0.2126f * c.R + 0.7152f * c.G + 0.0722f * c.B > 0.5f;
}

inline void DrawSymbol(Canvas& canvas, int colour, Vec2 centre, float size) {
	const Shape shape = SymbolShape(Palette[static_cast<std::size_t>(colour)].Mark, centre, size);
	const bool light = IsLightColour(colour);
	canvas.FillOutlined(shape, light ? Ink : White, WithAlpha(light ? White : Ink, 0.55f), size * 0.05f);
}

}  // namespace quillrow::assets
