/*
 * Switches a window to full screen, or to a borderless window over its display, and back, with
 * _mode remembering which way was taken. Toggle saves the window's place and size first, then
 * HasWindowManager decides the path. The saved values belong to one window, so an object must be
 * toggled with the same window each time.
 */
#include "app/DesktopFullscreen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#ifdef QUILLROW_HAS_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace quillrow {

#ifdef QUILLROW_HAS_X11
namespace {

// The window that `owner`'s _NET_SUPPORTING_WM_CHECK names, or 0.
Window SupportingWindow(Display* display, Window owner, Atom check) {
	Atom type = 0;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	Window named = 0;
	// Xlib returns format-32 data as an array of longs, so the single item can be read as a
	// Window.
	if (XGetWindowProperty(display, owner, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
			Success &&
		type == XA_WINDOW && format == 32 && count == 1 && data)
		named = *reinterpret_cast<Window*>(data);
	if (data)
		XFree(data);
	return named;
}

}  // namespace
#endif

bool DesktopFullscreen::HasWindowManager(SDL_Window* window) {
#ifdef QUILLROW_HAS_X11
	SDL_SysWMinfo info;
	// SDL checks this version before filling the struct, and the query fails without it.
	SDL_VERSION(&info.version);
	if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return true;
	Display* display = info.info.x11.display;
	const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
	// A running manager names a window of its own on the root, which names itself in turn.
	const Window named = SupportingWindow(display, DefaultRootWindow(display), check);
	// Zero is ruled out first, so a root without the property never leads to a query on window 0.
	return named != 0 && SupportingWindow(display, named, check) == named;
#else
	(void)window;
	return true;
#endif
}

void DesktopFullscreen::Toggle(SDL_Window* window) {
	if (!window)
		return;
	switch (_mode) {
	case Mode::Windowed: {
		SDL_GetWindowPosition(window, &_x, &_y);
		SDL_GetWindowSize(window, &_width, &_height);
		if (HasWindowManager(window)) {
			// A refused request leaves the mode Windowed, so the next toggle tries again.
			if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
				_mode = Mode::Fullscreen;
			return;
		}
		const int display = SDL_GetWindowDisplayIndex(window);
		SDL_Rect bounds{};
		if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
			return;
		SDL_SetWindowBordered(window, SDL_FALSE);
		// Bounds are in desktop coordinates: a display right of a 1920-wide one starts at x =
		// 1920, not 0.
		SDL_SetWindowPosition(window, bounds.x, bounds.y);
		SDL_SetWindowSize(window, bounds.w, bounds.h);
		_mode = Mode::Borderless;
		return;
	}
	case Mode::Fullscreen:
		SDL_SetWindowFullscreen(window, 0);
		_mode = Mode::Windowed;
		return;
	case Mode::Borderless:
		SDL_SetWindowBordered(window, SDL_TRUE);
		SDL_SetWindowSize(window, _width, _height);
		SDL_SetWindowPosition(window, _x, _y);
		_mode = Mode::Windowed;
		return;
	}
}

}  // namespace quillrow
