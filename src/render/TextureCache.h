#pragma once
// The pictures the game names by resource path, loaded once each.
//
// "Texture/Player/3" is the file <data>/Texture/Player/3.png. A picture that is
// missing or cannot be read is reported once, naming the file and the fault, and
// drawn as a loud checkered stand-in so the gap is seen rather than hidden; the
// game goes on.

#include <string>
#include <unordered_map>

#include "render/GlObject.h"

namespace quillrow {

struct TextureInfo {
	GLuint name = 0;
	int width = 0;
	int height = 0;
	bool missing = false;  // the stand-in is drawn in its place
	bool opaque = false;   // every pixel fully opaque: drawn over something, it hides it
};

class TextureCache {
public:
	explicit TextureCache(std::string dataDir);

	// The picture for a resource path (no extension); the plain white picture for "".
	const TextureInfo& Get(const std::string& resourcePath);

	// The longest side a picture may have. The game's own are 512 at most; a file
	// claiming more is damaged or not ours, and decoding it could take gigabytes.
	static constexpr int MaxPictureSide = 4096;
	const TextureInfo& White() const { return _white; }
	// The file a resource path is read from.
	std::string FileFor(const std::string& resourcePath) const;

private:
	struct Entry {
		GlTexture texture;
		TextureInfo info;
	};
	std::string _dataDir;
	GlTexture _whiteTexture;
	GlTexture _standInTexture;
	TextureInfo _white;
	TextureInfo _standIn;
	std::unordered_map<std::string, Entry> _entries;
};

}  // namespace quillrow
