#pragma once
// TextPainter: draws numbers and words onto a canvas with the game's own font.
//
// Text is centred on the ink it leaves, not on the font's line box, so a "7" and
// a "40" sit in the middle of a tunnel's face alike. An outline is drawn as a
// second, thicker rendering of the same text under the first.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "Canvas.h"

namespace quillrow::assets {

struct TextStyle {
	float Size = 40;         // em size, in design units
	float MaxWidth = 90;     // the ink is made smaller until it fits this width
	Rgba Fill = Hex(0xffffff);
	Rgba Rim = Hex(0x000000, 0);
	float RimWidth = 0;      // design units; 0 for no rim
	bool Bold = true;
};

class TextPainter {
public:
	// Uses DejaVuSans.ttf and DejaVuSans-Bold.ttf from `fontFolder`; throws naming
	// the missing file.
	explicit TextPainter(std::filesystem::path fontFolder) : _regular(fontFolder / "DejaVuSans.ttf"),
		_bold(fontFolder / "DejaVuSans-Bold.ttf") {
		for (const std::filesystem::path& file : {_regular, _bold}) {
			std::error_code error;
			if (!std::filesystem::is_regular_file(file, error))
				throw std::runtime_error(file.string() + ": font not found (the fonts ship in assets/Fonts)");
		}
	}

	// Draws `text` centred on `centre` (design units).
	void Draw(Canvas& canvas, const std::string& text, Vec2 centre, const TextStyle& style) {
		int pixels = std::max(4, static_cast<int>(std::lround(style.Size * canvas.Scale())));
		const int rim = static_cast<int>(std::lround(style.RimWidth * canvas.Scale()));
		const int maxWidth = static_cast<int>(style.MaxWidth * canvas.Scale());
		// Shrink until the text with its rim fits; sizes step down one pixel at a time.
		Rendered ink = Render(text, pixels, 0, style.Bold);
		while (ink.Width() + 2 * rim > maxWidth && pixels > 4) {
			--pixels;
			ink = Render(text, pixels, 0, style.Bold);
		}
		const float cx = centre.X * canvas.Scale();
		const float cy = centre.Y * canvas.Scale();
		if (rim > 0)
			Stamp(canvas, Render(text, pixels, rim, style.Bold), cx, cy, style.Rim);
		Stamp(canvas, ink, cx, cy, style.Fill);
	}

private:
	using Font = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;
	using Surface = std::shared_ptr<SDL_Surface>;

	// A rendered text and the box of its visible pixels.
	struct Rendered {
		Surface Pixels;
		int Left = 0;
		int Top = 0;
		int Right = 0;   // one past the last inked column
		int Bottom = 0;  // one past the last inked row
		int Width() const { return Right - Left; }
	};

	TTF_Font* OpenFont(int pixels, int rim, bool bold) {
		const auto key = std::make_tuple(pixels, rim, bold);
		auto found = _fonts.find(key);
		if (found == _fonts.end()) {
			const std::filesystem::path& file = bold ? _bold : _regular;
			Font font(TTF_OpenFont(file.c_str(), pixels), &TTF_CloseFont);
			if (!font)
				throw std::runtime_error(file.string() + ": cannot be read as a font: " + TTF_GetError());
			TTF_SetFontOutline(font.get(), rim);
			TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
			found = _fonts.emplace(key, std::move(font)).first;
		}
		return found->second.get();
	}

	Rendered Render(const std::string& text, int pixels, int rim, bool bold) {
		TTF_Font* font = OpenFont(pixels, rim, bold);
		SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
		if (!raw)
			throw std::runtime_error("cannot draw the text '" + text + "': " + TTF_GetError());
		Surface converted(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
		SDL_FreeSurface(raw);
		if (!converted)
			throw std::runtime_error("cannot convert the text '" + text + "': " + SDL_GetError());
		Rendered ink{converted, converted->w, converted->h, 0, 0};
		for (int y = 0; y < converted->h; ++y)
			for (int x = 0; x < converted->w; ++x)
				if (AlphaAt(*converted, x, y) > 0) {
					ink.Left = std::min(ink.Left, x);
					ink.Top = std::min(ink.Top, y);
					ink.Right = std::max(ink.Right, x + 1);
					ink.Bottom = std::max(ink.Bottom, y + 1);
				}
		if (ink.Right <= ink.Left)
			ink = Rendered{converted, 0, 0, 0, 0};
		return ink;
	}

	static std::uint8_t AlphaAt(const SDL_Surface& surface, int x, int y) {
		return static_cast<const std::uint8_t*>(surface.pixels)[static_cast<std::ptrdiff_t>(y) * surface.pitch + x * 4 + 3];
	}

	static void Stamp(Canvas& canvas, const Rendered& ink, float cx, float cy, Rgba colour) {
		const int left = static_cast<int>(std::lround(cx - static_cast<float>(ink.Right + ink.Left) * 0.5f));
		const int top = static_cast<int>(std::lround(cy - static_cast<float>(ink.Bottom + ink.Top) * 0.5f));
		for (int y = ink.Top; y < ink.Bottom; ++y)
			for (int x = ink.Left; x < ink.Right; ++x) {
				const std::uint8_t alpha = AlphaAt(*ink.Pixels, x, y);
				if (alpha > 0)
					canvas.Blend(left + x, top + y, colour, static_cast<float>(alpha) / 255.0f);
			}
	}

	std::filesystem::path _regular;
	std::filesystem::path _bold;
	std::map<std::tuple<int, int, bool>, Font> _fonts;
};

}  // namespace quillrow::assets
