/*
 * Turns strings into GL textures with SDL_ttf and hands them out from a cache. Get looks up the
 * text with its drawing settings; on a miss it asks Font for an opened font, renders white glyphs,
 * packs the rows and uploads them. Fonts stay open for the cache's life, while strings age by a
 * frame counter that EndFrame advances. EndFrame may erase an entry, so a reference from Get must
 * not be relied on past it.
 */
#include "render/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quillrow {

TextCache::TextCache(std::string dataDir) : _dataDir(std::move(dataDir)) {}

const std::vector<std::string>& TextCache::FontFiles(bool bold) {
	static const std::vector<std::string> Bold = {"Fonts/Comfortaa-Bold.ttf", "Fonts/DejaVuSans-Bold.ttf",
		"Fonts/Comfortaa-Regular.ttf", "Fonts/DejaVuSans.ttf"};
	static const std::vector<std::string> Regular = {"Fonts/Comfortaa-Regular.ttf", "Fonts/DejaVuSans.ttf",
		"Fonts/Comfortaa-Bold.ttf", "Fonts/DejaVuSans-Bold.ttf"};
	return bold ? Bold : Regular;
}

std::string TextCache::MissingFontsError(const std::string& dataDir) {
	for (const bool bold : {true, false}) {
		bool found = false;
		for (const std::string& file : FontFiles(bold))
			found = found || TtfFont(TTF_OpenFont((dataDir + "/" + file).c_str(), 16)) != nullptr;
		if (!found) {
			std::string names;
			for (const std::string& file : FontFiles(bold))
				names += (names.empty() ? "" : ", ") + file;
			return "none of the game's fonts can be opened in " + dataDir + " (looked for " + names +
			       "); every text of the game would be missing";
		}
	}
	return {};
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
	const auto key = std::make_pair(pixelSize, bold);
	// A stored null counts as found, so a size whose files all failed returns null here without
	// touching the disk again.
	if (const auto found = _fonts.find(key); found != _fonts.end())
		return found->second.get();
	const std::vector<std::string>& files = FontFiles(bold);
	TtfFont font;
	std::string failed, why;
	for (const std::string& file : files) {
		const std::string path = _dataDir + "/" + file;
		font.reset(TTF_OpenFont(path.c_str(), pixelSize));
		if (font) {
			if (!failed.empty() && !_reportedMissing[bold])
				std::fprintf(stderr, "quillrow: font '%s' cannot be opened (%s); using '%s' in its place\n",
					failed.c_str(), why.c_str(), path.c_str());
			break;
		}
		// Only the first failure is kept: it names the preferred file, and a later failed open
		// would overwrite the library's error text.
		if (failed.empty()) {
			failed = path;
			why = TTF_GetError();
		}
	}
	if (!font && !_reportedMissing[bold])
		std::fprintf(stderr, "quillrow: font '%s' cannot be opened (%s); texts are drawn without it\n", failed.c_str(),
			why.c_str());
	// Set per weight, not per size: if the preferred bold file fails at size 20, opening bold at
	// size 30 prints nothing more.
	_reportedMissing[bold] = _reportedMissing[bold] || !failed.empty();
	TTF_Font* raw = font.get();
	_fonts.emplace(key, std::move(font));  // a failure is kept too, so it is tried once
	return raw;
}

const RenderedText& TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align) {
	if (text.empty() || pixelSize <= 0)
		return _nothing;
	// Clamped before the key is built, so sizes 600 and 900 share the one entry at 512.
	pixelSize = std::min(pixelSize, 512);
	const Key key{text, pixelSize, bold, wrapWidth, align};
	if (auto found = _entries.find(key); found != _entries.end()) {
		found->second.lastUsed = _frame;
		return found->second.text;
	}
	// The entry exists before rendering starts, so a string that fails stays cached with texture 0
	// and is not rendered again until it ages out.
	Entry& entry = _entries[key];
	entry.lastUsed = _frame;
	TTF_Font* font = Font(pixelSize, bold);
	if (!font)
		return entry.text;
	// Alignment is a setting of the font, which strings of other alignments share, so it is set
	// before each render.
	TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
	                              : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
	                                           : TTF_WRAPPED_ALIGN_CENTER);
	const SDL_Color white{255, 255, 255, 255};
	SdlSurface rendered(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth))));
	SdlSurface rgba(rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
	if (!rgba)
		return entry.text;
	// Surface rows are pitch bytes apart, which can exceed width times 4; the copy drops that
	// padding because the upload reads packed rows.
	std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w * rgba->h * 4));
	SDL_LockSurface(rgba.get());
	for (int y = 0; y < rgba->h; ++y)
		SDL_memcpy(&pixels[static_cast<size_t>(y * rgba->w * 4)],
			static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w * 4));
	SDL_UnlockSurface(rgba.get());
	entry.texture = GlTexture::Make();
	glBindTexture(GL_TEXTURE_2D, entry.texture.Get());
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	entry.text = {entry.texture.Get(), rgba->w, rgba->h};
	return entry.text;
}

void TextCache::EndFrame() {
	++_frame;
	// A string survives a couple of seconds unseen: popups that blink stay cheap.
	constexpr std::uint64_t KeepFrames = 120;
	// A string last used in frame 10 survives while the counter is at most 130 and goes when it
	// reaches 131.
	for (auto it = _entries.begin(); it != _entries.end();)
		if (_frame - it->second.lastUsed > KeepFrames)
			it = _entries.erase(it);
		else
			++it;
}

}  // namespace quillrow
