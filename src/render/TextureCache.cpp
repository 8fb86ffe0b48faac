#include "render/TextureCache.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <SDL_image.h>

#include "render/SdlHandles.h"

namespace quillrow {
namespace {

// Uploads RGBA pixels (top row first) with mipmaps, repeating at the edges so
// that tiled pictures (the water) wrap.
void Upload(GLuint name, int width, int height, const void* pixels, bool smooth) {
	glBindTexture(GL_TEXTURE_2D, name);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	glGenerateMipmap(GL_TEXTURE_2D);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

TextureCache::TextureCache(std::string dataDir) : _dataDir(std::move(dataDir)) {
	const std::uint32_t white = 0xffffffffu;
	_whiteTexture = GlTexture::Make();
	Upload(_whiteTexture.Get(), 1, 1, &white, false);
	_white = {_whiteTexture.Get(), 1, 1, false};

	// Magenta and near-black squares: a colour no picture of the game uses.
	std::vector<std::uint8_t> checker(8 * 8 * 4);
	for (int y = 0; y < 8; ++y)
		for (int x = 0; x < 8; ++x) {
			const bool on = ((x / 2) + (y / 2)) % 2 == 0;
			std::uint8_t* p = &checker[static_cast<size_t>((y * 8 + x) * 4)];
			p[0] = on ? 255 : 30;
			p[1] = on ? 0 : 20;
			p[2] = on ? 200 : 30;
			p[3] = 255;
		}
	_standInTexture = GlTexture::Make();
	Upload(_standInTexture.Get(), 8, 8, checker.data(), false);
	_standIn = {_standInTexture.Get(), 8, 8, true};
}

std::string TextureCache::FileFor(const std::string& resourcePath) const {
	return _dataDir + "/" + resourcePath + ".png";
}

const TextureInfo& TextureCache::Get(const std::string& resourcePath) {
	if (resourcePath.empty())
		return _white;
	const auto found = _entries.find(resourcePath);
	if (found != _entries.end())
		return found->second.info.missing ? _standIn : found->second.info;

	Entry& entry = _entries[resourcePath];
	const std::string file = FileFor(resourcePath);
	SdlSurface loaded(IMG_Load(file.c_str()));
	SdlSurface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
	if (!rgba) {
		std::fprintf(stderr, "quillrow: picture '%s' (%s) cannot be loaded: %s; drawing a checkered stand-in\n",
			resourcePath.c_str(), file.c_str(), SDL_GetError());
		entry.info.missing = true;
		return _standIn;
	}
	entry.texture = GlTexture::Make();
	// Rows may be padded; copy them tight for the upload.
	std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w * rgba->h * 4));
	SDL_LockSurface(rgba.get());
	for (int y = 0; y < rgba->h; ++y)
		SDL_memcpy(&pixels[static_cast<size_t>(y * rgba->w * 4)], static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
			static_cast<size_t>(rgba->w * 4));
	SDL_UnlockSurface(rgba.get());
	Upload(entry.texture.Get(), rgba->w, rgba->h, pixels.data(), true);
	entry.info = {entry.texture.Get(), rgba->w, rgba->h, false};
	return entry.info;
}

}  // namespace quillrow
