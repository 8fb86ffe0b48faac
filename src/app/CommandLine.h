#pragma once
// What the player or a tool asked for on the command line.

#include <optional>
#include <string>
#include <vector>

namespace quillrow {

struct CommandLine {
	enum class Mode { Window, Sim, Reminders, Levels, Help, Version };
	Mode mode = Mode::Window;

	std::string userDir;         // where the preference store lives; empty: the system's data folder
	std::string dataDir;         // where the assets are; empty: found next to the binary or the source
	std::string screenshotFile;  // write the last frame here and exit
	int frames = 0;              // with a screenshot: how many frames to draw first
	std::optional<int> level;    // open the board on this level file at once (a development aid)
	std::optional<int> theme;    // choose this board theme, stored as the shop stores it (a development aid)
	std::string popup;           // open this popup once the first screen is up (a development aid)
	std::optional<bool> fullscreen;  // --fullscreen true, --windowed false; unset: a window
	bool mute = false;           // no sound at all, whatever the settings say (settings unchanged)
	bool stats = false;          // print frames per second and draw calls once a second
	bool uncapped = false;       // draw as fast as possible, without vsync or the frame pacer (measuring)
	std::optional<bool> ads;     // --ads on|off; unset: simulated ads, none in a screenshot
	int windowWidth = 540;       // --size WxH: the window's size in pixels (measuring, screenshots)
	int windowHeight = 960;

	// sim only
	std::string levelsDir;  // level files come from here instead of the assets
	unsigned long long seed = 1;
	std::string prefsFile;  // keep the sim's preferences in this SQLite file

	std::vector<std::string> levelsArgs;  // `levels`: everything after the word

	std::string error;  // non-empty when the arguments could not be understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace quillrow
