// contact_sheet: lays screenshots out on one picture, each with its name under it,
// so that every screen, popup, theme and feature card can be looked over at once.
//
//   contact_sheet <out.png> <font.ttf> <columns> <picture.png>...
//
// Every picture is shrunk to a third of its size (a 540 x 960 screenshot becomes a
// 180 x 320 tile) and captioned with its file name without the folder and ".png".
// A picture that cannot be read is named on stderr and left out; the sheet is
// still written.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int Shrink = 3;
constexpr int Gap = 12;
constexpr int CaptionHeight = 26;

std::string CaptionOf(const std::string& path) {
	const size_t slash = path.find_last_of('/');
	std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	if (name.size() > 4 && name.ends_with(".png"))
		name.resize(name.size() - 4);
	return name;
}

}  // namespace

int main(int argc, char** argv) {
	if (argc < 5) {
		std::fprintf(stderr, "usage: contact_sheet <out.png> <font.ttf> <columns> <picture.png>...\n");
		return 2;
	}
	const std::string out = argv[1];
	const int columns = std::max(1, std::atoi(argv[3]));
	if (TTF_Init() != 0) {
		std::fprintf(stderr, "contact_sheet: the font library cannot start: %s\n", TTF_GetError());
		return 1;
	}
	std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(TTF_OpenFont(argv[2], 15), &TTF_CloseFont);
	if (!font) {
		std::fprintf(stderr, "contact_sheet: %s: %s\n", argv[2], TTF_GetError());
		return 1;
	}
	std::vector<std::pair<std::string, Surface>> pictures;
	int tileW = 0, tileH = 0;
	for (int i = 4; i < argc; ++i) {
		Surface loaded(IMG_Load(argv[i]), &SDL_FreeSurface);
		if (!loaded) {
			std::fprintf(stderr, "contact_sheet: %s: %s (left out)\n", argv[i], IMG_GetError());
			continue;
		}
		Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
		if (!rgba)
			continue;
		tileW = std::max(tileW, rgba->w / Shrink);
		tileH = std::max(tileH, rgba->h / Shrink);
		pictures.emplace_back(CaptionOf(argv[i]), std::move(rgba));
	}
	const int count = static_cast<int>(pictures.size());
	const int rows = std::max(1, (count + columns - 1) / columns);
	const int cellW = tileW + Gap, cellH = tileH + CaptionHeight + Gap;
	Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, columns * cellW + Gap), rows * cellH + Gap, 32,
		SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
	if (!sheet) {
		std::fprintf(stderr, "contact_sheet: %s\n", SDL_GetError());
		return 1;
	}
	SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 24, 28, 38, 255));
	for (int i = 0; i < count; ++i) {
		const int x = Gap + (i % columns) * cellW, y = Gap + (i / columns) * cellH;
		SDL_Surface* picture = pictures[static_cast<size_t>(i)].second.get();
		SDL_Rect to{x, y, picture->w / Shrink, picture->h / Shrink};
		SDL_BlitScaled(picture, nullptr, sheet.get(), &to);
		const SDL_Color ink{235, 238, 245, 255};
		Surface caption(TTF_RenderUTF8_Blended(font.get(), pictures[static_cast<size_t>(i)].first.c_str(), ink),
			&SDL_FreeSurface);
		if (caption) {
			SDL_Rect at{x, y + tileH + 4, std::min(caption->w, tileW), caption->h};
			SDL_Rect from{0, 0, at.w, caption->h};
			SDL_BlitSurface(caption.get(), &from, sheet.get(), &at);
		}
	}
	if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
		std::fprintf(stderr, "contact_sheet: %s: %s\n", out.c_str(), IMG_GetError());
		return 1;
	}
	std::printf("contact_sheet: %d pictures on %s\n", count, out.c_str());
	font.reset();  // closed before the font library goes
	TTF_Quit();
	return 0;
}
