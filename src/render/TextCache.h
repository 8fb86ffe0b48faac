#pragma once
// Rendered strings of the interface, kept as pictures between frames.
//
// Turning a string into pixels is the slow part of drawing text, and most texts
// (labels, prices) stay the same for many frames; so each (text, size, weight,
// wrap width) is rendered once and kept while it is drawn. Strings not drawn for
// a while (a timer's old values) are dropped.
//
// The interface speaks in the rounded Comfortaa (<data>/Fonts/Comfortaa-Bold.ttf
// and Comfortaa-Regular.ttf). When one cannot be opened the next of its weight's
// list stands in (the other Comfortaa, then DejaVu Sans), after one message
// naming the file and why; the app refuses to start when none of them opens
// (MissingFontsError), since a game without its texts cannot be played.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "render/GlObject.h"
#include "render/SdlHandles.h"

namespace quillrow {

struct RenderedText {
	GLuint texture = 0;  // white glyphs on clear; 0 when nothing can be drawn
	int width = 0;       // in pixels
	int height = 0;
};

class TextCache {
public:
	explicit TextCache(std::string dataDir);

	// The font files tried for a weight, in order, relative to the data folder.
	static const std::vector<std::string>& FontFiles(bool bold);
	// Empty when a font of each weight opens; else a message naming the folder and
	// the files looked for. Needs the font library started.
	static std::string MissingFontsError(const std::string& dataDir);

	// `pixelSize` is the font's em height in pixels; lines wrap at `wrapWidth`
	// pixels (0: only at line breaks); `align` 0 left, 1 centre, 2 right.
	const RenderedText& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align);
	// Drops the strings not asked for since the last call but some.
	void EndFrame();

private:
	using Key = std::tuple<std::string, int, bool, int, int>;
	struct Entry {
		GlTexture texture;
		RenderedText text;
		std::uint64_t lastUsed = 0;
	};
	TTF_Font* Font(int pixelSize, bool bold);

	std::string _dataDir;
	std::map<std::pair<int, bool>, TtfFont> _fonts;
	std::map<Key, Entry> _entries;
	std::uint64_t _frame = 0;
	bool _reportedMissing[2] = {false, false};
	RenderedText _nothing;
};

}  // namespace quillrow
