// What window events mean to the game, one sequence of events at a time.

#include <gtest/gtest.h>

#include "app/DesktopEvents.h"

namespace quillrow {
namespace {

using Kind = DesktopEvents::Kind;

// A key press as SDL reports it. `repeat` marks the further presses sent while a key is held down,
// and `mod` the modifiers held with it; every field not set here stays zero.
SDL_Event Key(SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
	SDL_Event e{};
	e.type = SDL_KEYDOWN;
	e.key.keysym.sym = key;
	e.key.keysym.mod = mod;
	e.key.repeat = repeat ? 1 : 0;
	return e;
}

// A mouse press. The point defaults to the window's corner because only the click test looks at
// it.
SDL_Event Button(Uint8 button, int x = 0, int y = 0) {
	SDL_Event e{};
	e.type = SDL_MOUSEBUTTONDOWN;
	e.button.button = button;
	e.button.x = x;
	e.button.y = y;
	return e;
}

// A window event; `what` is the SDL_WINDOWEVENT_ subtype that tells minimising from a focus
// change.
SDL_Event Window(Uint8 what) {
	SDL_Event e{};
	e.type = SDL_WINDOWEVENT;
	e.window.event = what;
	return e;
}

SDL_Event Quit() {
	SDL_Event e{};
	e.type = SDL_QUIT;
	return e;
}

// One row of the table below. `name` becomes the end of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct Case {
	const char* name;
	std::vector<SDL_Event> events;
	std::vector<Kind> kinds;  // one per event
};

class DesktopEventsSequence : public ::testing::TestWithParam<Case> {};

TEST_P(DesktopEventsSequence, MeansWhatThePlayerDid) {
	const Case& c = GetParam();
	// One translator takes the whole sequence, because an event's meaning can depend on those
	// before it: a lost focus is Pause by itself but None right after minimising.
	DesktopEvents events;
	// Fatal on purpose: the loop indexes `kinds` by the position in `events` and would read past
	// its end if a row were short.
	ASSERT_EQ(c.events.size(), c.kinds.size());
	for (size_t i = 0; i < c.events.size(); ++i)
		EXPECT_EQ(events.Translate(c.events[i]).kind, c.kinds[i]) << "event " << i;
}

INSTANTIATE_TEST_SUITE_P(Sequences, DesktopEventsSequence,
	::testing::Values(Case{"escape_is_the_back_key", {Key(SDLK_ESCAPE)}, {Kind::Back}},
		Case{"a_held_escape_is_one_back_key", {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, true)}, {Kind::Back, Kind::None}},
		Case{"the_mouse_back_button_is_the_back_key", {Button(SDL_BUTTON_X1)}, {Kind::Back}},
		Case{"other_keys_and_buttons_do_nothing", {Key(SDLK_SPACE), Button(SDL_BUTTON_RIGHT)}, {Kind::None, Kind::None}},
		Case{"closing_the_window_quits", {Quit()}, {Kind::Quit}},
		Case{"f11_and_alt_enter_switch_full_screen",
			{Key(SDLK_F11), Key(SDLK_RETURN, false, KMOD_LALT), Key(SDLK_KP_ENTER, false, KMOD_RALT)},
			{Kind::ToggleFullscreen, Kind::ToggleFullscreen, Kind::ToggleFullscreen}},
		Case{"enter_alone_and_a_held_f11_do_not", {Key(SDLK_RETURN), Key(SDLK_F11, true)}, {Kind::None, Kind::None}},
		// Minimising also takes the focus away: one pause for the two.
		Case{"minimised_pauses_once", {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
			{Kind::Pause, Kind::None}},
		Case{"back_again_after_focus_lost",
			{Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
			{Kind::Pause, Kind::Resume, Kind::Pause}},
		Case{"focus_gained_without_a_pause_is_nothing", {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {Kind::None}}),
	[](const auto& info) { return std::string(info.param.name); });

TEST(DesktopEvents, ALeftClickCarriesItsWindowPoint) {
	DesktopEvents events;
	const DesktopEvents::Action a = events.Translate(Button(SDL_BUTTON_LEFT, 120, 340));
	EXPECT_EQ(a.kind, Kind::Click);
	EXPECT_EQ(a.windowPoint, glm::vec2(120, 340));
}

// Focus and minimising are tracked apart: regaining the focus leaves the minimised state set, and
// only the restored event clears it here.
TEST(DesktopEvents, TheWindowStaysMinimisedUntilRestored) {
	DesktopEvents events;
	events.Translate(Window(SDL_WINDOWEVENT_MINIMIZED));
	EXPECT_TRUE(events.IsMinimised());
	events.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
	EXPECT_TRUE(events.IsMinimised());
	events.Translate(Window(SDL_WINDOWEVENT_RESTORED));
	EXPECT_FALSE(events.IsMinimised());
}

}  // namespace
}  // namespace quillrow
