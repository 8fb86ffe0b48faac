#pragma once
// The game in a browser page: the platform services, the World with the first
// scene, and the frame the page asks for on each animation frame.
//
// The page (src/platform/web/page) owns the canvas and the browser's events and
// hands them over as they come: the primary pointer (a finger or the mouse, one
// pointer whichever it is) going down, moving and up, in the page's CSS pixels;
// Escape and the browser's back gesture as the back key; the page going hidden
// and visible as the app's pause and resume notices. Each frame reads the page's
// size, its pixel ratio and its safe-area insets afresh: the canvas fills the
// page at the screen's own pixel density, the game's portrait picture sits in it
// letterboxed as in a desktop window, and the part of the picture that no notch
// or rounded corner covers is the World's safe area.
//
// The World steps by the real time since the last frame (at most 0.1 s, so a
// hidden page coming back does not fling the tweens); while the page is hidden
// the browser asks for no frames and nothing moves.

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/CommandLine.h"

namespace quillrow {

class WebApp {
public:
	static constexpr double MaxFrameSeconds = 0.1;
	static constexpr double StartFrameSeconds = 1.0 / 60;

	enum class PointerKind { Down = 0, Move = 1, Up = 2, Leave = 3 };

	explicit WebApp(CommandLine commandLine);
	~WebApp();
	WebApp(const WebApp&) = delete;
	WebApp& operator=(const WebApp&) = delete;

	// Opens the drawing context and builds the scene; false (with a message on the
	// console) when the browser cannot run the game.
	bool Start();
	// One animation frame at `nowSeconds` on the page's clock.
	void Frame(double nowSeconds);

	// True once the player has quit (the quit popup's "Yes"): the game has ended
	// and asks for no more frames.
	bool HasQuit() const { return _quit; }

	void Pointer(PointerKind kind, glm::vec2 pagePoint);
	void BackKey();
	void PageVisible(bool visible);

	// The reminders the game has scheduled, listed as `quillrow reminders` lists
	// the desktop's (fire time, whether it is still to come, title and text).
	std::string ReminderList() const;

	// Where things are on the page, as JSON, for the browser test: the active
	// screen, the popups, the current level, the board's passengers with their
	// page points, and `point` (a node named `pointName`'s centre on the page).
	// A development aid, as --level is: the game never reads it.
	std::string Probe(const std::string& pointName) const;

private:
	struct Services;
	CommandLine _commandLine;
	std::unique_ptr<Services> _services;
	double _last = -1;
	bool _paused = false;
	bool _quit = false;
	double _statsSince = -1;  // with `stats`: frames counted since then
	int _statsFrames = 0;
	bool _pressed = false;
	std::optional<glm::vec2> _pointer;  // over the page, in CSS pixels
	glm::vec2 _pageSize{0, 0};           // in CSS pixels, as of the last frame
	glm::ivec2 _canvasPixels{0, 0};
};

}  // namespace quillrow
