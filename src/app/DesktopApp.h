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

#include <string>

#include "app/CommandLine.h"

namespace quillrow {

class DesktopApp {
public:
	static constexpr double MaxFrameSeconds = 0.1;
	static constexpr double ScreenshotFrameSeconds = 1.0 / 60;

	DesktopApp(CommandLine commandLine, std::string argv0);

	// Runs until the window closes (or the screenshot is written); the process's exit code.
	int Run();

private:
	CommandLine _commandLine;
	std::string _argv0;
};

}  // namespace quillrow
