#pragma once
// What each window event means to the game: a click on the picture, the back
// key, the full-screen switch (F11 or Alt+Enter), the app going to the background (once per time away) or coming back, the
// window closing. Kept apart from the loop so that the meaning of every event can
// be checked without a window.

#include <SDL.h>
#include <glm/glm.hpp>

namespace quillrow {

class DesktopEvents {
public:
	enum class Kind { None, Click, Back, ToggleFullscreen, Pause, Resume, Quit };
	struct Action {
		Kind kind = Kind::None;
		glm::vec2 windowPoint{0, 0};  // for a click: where, in window units
	};

	// The action for one event; pause and resume are reported only when the app's
	// state changes, however many events say the same.
	Action Translate(const SDL_Event& event);
	// The window is minimised: nothing is seen, the loop may rest.
	bool IsMinimised() const { return _minimised; }

private:
	bool _paused = false;
	bool _minimised = false;
};

}  // namespace quillrow
