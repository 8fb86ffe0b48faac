#include "render/TextureCache.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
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
	// Wait for the mipmaps here. A software renderer (Mesa's llvmpipe) makes them
	// by drawing, which sends what the frame has drawn so far off to its drawing
	// threads and starts a new batch; when the next batch starts while one is still
	// being drawn, it makes another batch, and every batch keeps the triangles it
	// last held until it is used again. A picture loaded in the middle of the first
	// frames left a second batch holding a whole frame's triangles for good: 13 MB
	// more at 1080 x 1920 in some runs and not in others (peak 154 MB or 141).
	// Waiting once per picture loaded keeps the driver to its first batch.
	glFinish();
	// From the nearest mipmap rather than blended between two: a software renderer
	// reads half as many texels a pixel, and the pictures are drawn near their own size.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The game's pictures are PNG files, and only PNG is decoded: a file of another
// format under a ".png" name (a tiny BMP may claim 20000 x 20000 pixels) is
// refused from its first bytes, before any decoder sees it. For a PNG the size
// comes from its header chunk, also before decoding. Empty when the picture may
// be decoded; otherwise why not.
std::string HeaderProblem(const std::string& file, int maxSide) {
	std::FILE* stream = std::fopen(file.c_str(), "rb");
	if (!stream)
		return std::string("it cannot be read (") + std::strerror(errno) + ")";
	unsigned char header[24] = {};
	const size_t got = std::fread(header, 1, sizeof header, stream);
	std::fclose(stream);
	static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	if (got < sizeof header || std::memcmp(header, Signature, sizeof Signature) != 0 ||
		std::memcmp(header + 12, "IHDR", 4) != 0)
		return "it is not a PNG picture";
	const auto big = [&](size_t at) {
		return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
		       std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
	};
	const std::uint32_t w = big(16);
	const std::uint32_t h = big(20);
	if (w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide))
		return "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, and at most " +
		       std::to_string(maxSide) + " on a side are loaded";
	return {};
}

}  // namespace

TextureCache::TextureCache(std::string dataDir) : _dataDir(std::move(dataDir)) {
	const std::uint32_t white = 0xffffffffu;
	_whiteTexture = GlTexture::Make();
	Upload(_whiteTexture.Get(), 1, 1, &white, false);
	_white = {_whiteTexture.Get(), 1, 1, false, true};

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
	_standIn = {_standInTexture.Get(), 8, 8, true, true};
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
	const auto refuse = [&](const std::string& why) -> const TextureInfo& {
		std::fprintf(stderr, "quillrow: picture '%s' (%s) cannot be loaded: %s; drawing a checkered stand-in\n",
			resourcePath.c_str(), file.c_str(), why.c_str());
		entry.info.missing = true;
		return _standIn;
	};
	const auto tooBig = [](std::uint64_t w, std::uint64_t h) {
		return "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, and at most " +
		       std::to_string(MaxPictureSide) + " on a side are loaded";
	};
	// Checked before decoding: the header alone can ask for gigabytes.
	if (const std::string problem = HeaderProblem(file, MaxPictureSide); !problem.empty())
		return refuse(problem);
	SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
	SdlSurface loaded(source ? IMG_LoadPNG_RW(source) : nullptr);
	if (source)
		SDL_RWclose(source);
	SdlSurface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
	if (!rgba)
		return refuse(SDL_GetError());
	if (rgba->w > MaxPictureSide || rgba->h > MaxPictureSide)
		return refuse(tooBig(static_cast<std::uint64_t>(rgba->w), static_cast<std::uint64_t>(rgba->h)));
	entry.texture = GlTexture::Make();
	// Rows may be padded; copy them tight for the upload.
	const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
	std::vector<std::uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
	SDL_LockSurface(rgba.get());
	for (int y = 0; y < rgba->h; ++y)
		SDL_memcpy(&pixels[static_cast<size_t>(y) * rowBytes],
			static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
			rowBytes);
	SDL_UnlockSurface(rgba.get());
	Upload(entry.texture.Get(), rgba->w, rgba->h, pixels.data(), true);
	bool opaque = true;
	for (size_t i = 3; i < pixels.size() && opaque; i += 4)
		opaque = pixels[i] == 255;
	entry.info = {entry.texture.Get(), rgba->w, rgba->h, false, opaque};
	return entry.info;
}

}  // namespace quillrow
