#pragma once
// DesktopFullscreen: F11 and Alt+Enter, full screen and back.
//
// Full screen is asked of the window manager. Where there is none (a bare X
// server, a kiosk), the request is not carried out but SDL believes it was: the
// picture is drawn for the display's size into the old window, cropped and
// offset, and leaving full screen restores nothing. So without a window manager
// the window becomes a borderless window the size of its display instead, and
// leaving gives it back its border, size and place.

struct SDL_Window;

namespace quillrow {

class DesktopFullscreen {
public:
	enum class Mode { Windowed, Fullscreen, Borderless };

	// Full screen when windowed, windowed otherwise.
	void Toggle(SDL_Window* window);
	Mode CurrentMode() const { return _mode; }

	// Whether a window manager looks after the window's display (always true away
	// from X11, where the platform carries out full screen itself).
	static bool HasWindowManager(SDL_Window* window);

private:
	Mode _mode = Mode::Windowed;
	// The window's place and size before full screen.
	int _x = 0, _y = 0, _width = 0, _height = 0;
};

}  // namespace quillrow
