#pragma once
// The game in a desktop window: the platform services, the World with the first
// scene, and the frame loop that feeds it input and draws it.
//
// Each frame: the window's events become taps (left click), the back key (Escape,
// the mouse's back button) and the app's pause and quit notices; the World steps
// by the real time since the last frame (at most 0.1 s, so a stall does not fling
// the tweens); the sound voices due are started; the frame is drawn and shown.
//
// With a screenshot asked for, the World steps a fixed 1/60 s per frame instead,
// so the same command always gives the same picture, and the last frame is saved
// as PNG before the app exits.

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace quillrow {

class SdlSession;
class World;

class DesktopApp {
public:
	static constexpr double MaxFrameSeconds = 0.1;
	static constexpr double ScreenshotFrameSeconds = 1.0 / 60;

	DesktopApp(CommandLine commandLine, std::string argv0);

	// Runs until the window closes (or the screenshot is written); the process's exit code.
	int Run();

private:
	// Where the game's data is read from and the player's progress kept.
	struct Folders {
		std::filesystem::path data;
		std::filesystem::path user;
	};
	// The window, its renderer and the World in it, while they run.
	struct Frame;

	// The checks before a window opens: the data and save folders, the video system
	// (started into `sdl`), the fonts and, for a window, a display. The exit code of
	// the first that fails, after its message; nothing when all hold.
	std::optional<int> CheckStart(Folders& folders, std::optional<SdlSession>& sdl) const;
	// Builds the first scene and opens what the command line asks for (a theme, a
	// level, a popup); an exit code when it names no popup.
	std::optional<int> OpenFirstScene(World& world) const;
	// Steps a fixed 1/60 s a frame for the frames asked for and saves the last as PNG.
	int RunScreenshot(Frame& frame) const;
	// The frame loop of a window, until it closes or the game asks to quit.
	int RunWindow(Frame& frame) const;

	CommandLine _commandLine;
	std::string _argv0;
};

}  // namespace quillrow
