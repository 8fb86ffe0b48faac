/*
 * Maps one SDL event to at most one action. Keys and clicks depend on the event alone, while pause
 * and resume depend on a flag left by earlier events, so events must come in their order of
 * arrival.
 */
#include "app/DesktopEvents.h"

namespace quillrow {

DesktopEvents::Action DesktopEvents::Translate(const SDL_Event& event) {
	Action action;
	switch (event.type) {
	case SDL_QUIT: action.kind = Kind::Quit; break;
	case SDL_KEYDOWN:
		// A held key repeats; without this check one long press would go back several times.
		if (event.key.repeat)
			break;
		if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
			action.kind = Kind::Back;
		else if (event.key.keysym.sym == SDLK_F11 ||
				 ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
					 (event.key.keysym.mod & KMOD_ALT)))
			action.kind = Kind::ToggleFullscreen;
		break;
	case SDL_MOUSEBUTTONDOWN:
		if (event.button.button == SDL_BUTTON_LEFT) {
			action.kind = Kind::Click;
			action.windowPoint = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
		} else if (event.button.button == SDL_BUTTON_X1)
			action.kind = Kind::Back;  // the mouse's back button
		break;
	case SDL_WINDOWEVENT:
		switch (event.window.event) {
		case SDL_WINDOWEVENT_MINIMIZED:
		case SDL_WINDOWEVENT_FOCUS_LOST:
			// Updated even when no action results: focus lost, then minimised, gives one Pause
			// from the first event, yet both flags end up set.
			_minimised = _minimised || event.window.event == SDL_WINDOWEVENT_MINIMIZED;
			if (!_paused)
				action.kind = Kind::Pause;
			_paused = true;
			break;
		case SDL_WINDOWEVENT_RESTORED:
		case SDL_WINDOWEVENT_FOCUS_GAINED:
			_minimised = _minimised && event.window.event != SDL_WINDOWEVENT_RESTORED;
			if (_paused)
				action.kind = Kind::Resume;
			_paused = false;
			break;
		default: break;
		}
		break;
	default: break;
	}
	return action;
}

}  // namespace quillrow
