#pragma once
// Owners for the SDL objects the front end holds: a window, a GL context, a
// picture in memory and an opened font. Each is released exactly once, by the
// owner going out of scope.

#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

namespace quillrow {

struct SdlWindowDeleter {
	void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlSurfaceDeleter {
	void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TtfFontDeleter {
	void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SdlGlContextDeleter {
	void operator()(void* context) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using TtfFont = std::unique_ptr<TTF_Font, TtfFontDeleter>;
using SdlGlContext = std::unique_ptr<void, SdlGlContextDeleter>;

}  // namespace quillrow
