// colour_blind_view: shows a screenshot as players with colour blindness see it.
//
//   colour_blind_view <picture.png>
//
// Writes <picture>.protanopia.png, <picture>.deuteranopia.png and
// <picture>.tritanopia.png beside it, so a look at the three tells whether the
// board can still be read (every passenger and boat also wears its colour's
// symbol; the colours alone should still differ too).

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "assets/ColourVision.h"

int main(int argc, char** argv) {
	using namespace quillrow::assets;
	if (argc != 2) {
		std::fprintf(stderr, "usage: colour_blind_view <picture.png>\n");
		return 2;
	}
	const std::string file = argv[1];
	const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
	if (!loaded) {
		std::fprintf(stderr, "colour_blind_view: %s: %s\n", file.c_str(), IMG_GetError());
		return 1;
	}
	const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
		SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
	if (!rgba) {
		std::fprintf(stderr, "colour_blind_view: %s: %s\n", file.c_str(), SDL_GetError());
		return 1;
	}
	const std::string stem = file.size() > 4 && file.ends_with(".png") ? file.substr(0, file.size() - 4) : file;
	for (const Vision vision : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
		const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> out(
			SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
		for (int y = 0; y < out->h; ++y) {
			auto* row = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
			for (int x = 0; x < out->w; ++x) {
				std::uint8_t* p = row + x * 4;
				const Linear seen = Simulate(LinearOf(p[0], p[1], p[2]), vision);
				p[0] = static_cast<std::uint8_t>(std::lround(ToSrgb(seen.R) * 255));
				p[1] = static_cast<std::uint8_t>(std::lround(ToSrgb(seen.G) * 255));
				p[2] = static_cast<std::uint8_t>(std::lround(ToSrgb(seen.B) * 255));
			}
		}
		const std::string name = stem + "." + std::string(VisionName(vision)) + ".png";
		if (IMG_SavePNG(out.get(), name.c_str()) != 0) {
			std::fprintf(stderr, "colour_blind_view: %s: %s\n", name.c_str(), IMG_GetError());
			return 1;
		}
		std::printf("%s\n", name.c_str());
	}
	return 0;
}
