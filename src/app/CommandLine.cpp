/*
 * Turns the program's arguments into a CommandLine record and holds the usage text. The first word
 * may select a mode, and the remaining flags are then read in one pass, where the mode decides
 * which of them are accepted. Parsing never prints or exits: the first problem ends the pass and
 * is left in the error field, which the caller must check before trusting the other fields.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "progress/GeneralDataManager.h"

namespace quillrow {
namespace {

// The whole text has to be a number. "12" passes, while "12x" fails because parsing stops before
// the end; empty text, a leading plus or space, and values too large for long long fail too. A
// leading minus is accepted, so callers check the range. On failure out may still have been
// written, as 12 is for "12x".
bool ParseNumber(const std::string& text, long long& out) {
	const char* end = text.data() + text.size();
	auto [ptr, ec] = std::from_chars(text.data(), end, out);
	return ec == std::errc() && ptr == end;
}

}  // namespace

// The defaults and ranges quoted here are plain text. The values themselves live in
// ParseCommandLine and in the CommandLine fields, so a change there has to be repeated here.
const char* UsageText() {
	return "usage: quillrow [options]\n"
	       "       quillrow sim [--levels DIR] [--seed N] [--prefs FILE] < script\n"
	       "       quillrow reminders [--user-dir DIR]   list the scheduled reminders\n"
	       "       quillrow levels verify|report|generate [--jobs N] [--dir DIR] ...\n"
	       "\n"
	       "options:\n"
	       "  --help              show this text\n"
	       "  --version           show the version\n"
	       "  --user-dir DIR      keep the saved progress in DIR\n"
	       "  --data-dir DIR      load the game's assets from DIR\n"
	       "  --level N           open the board on level file N at once\n"
	       "  --theme N           choose board theme N (0 to 5), as the theme shop does\n"
	       "  --popup NAME        open a popup (Setting, Quit, RateUs, LevelComplete, GameOver,\n"
	       "                      Pause, FreeCoin, AddLife, Theme, DailyReward) once the screen is up\n"
	       "  --fullscreen        start full screen (F11 or Alt+Enter toggles it)\n"
	       "  --windowed          start in a window (the default)\n"
	       "  --mute              play no sound at all, without changing the settings\n"
	       "  --stats             print frames per second and draw calls once a second\n"
	       "  --uncapped          draw frames as fast as possible (to measure the renderer)\n"
	       "  --ads on|off        simulated ads on screen (the default), or none: no interstitial\n"
	       "                      or banner, and rewarded ads pay at once\n"
	       "  --size WxH          open the window W x H pixels large (default 540x960)\n"
	       "  --screenshot FILE   draw --frames N frames, save the last as PNG, exit\n"
	       "  --frames N          number of frames before the screenshot (default 60)\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
	CommandLine cl;
	size_t i = 0;
	// The level tools read their own arguments.
	if (!args.empty() && args[0] == "levels") {
		cl.mode = CommandLine::Mode::Levels;
		cl.levelsArgs.assign(args.begin() + 1, args.end());
		return cl;
	}
	// Mode words count only as the first argument; further along, "sim" is reported as an unknown
	// argument.
	if (!args.empty() && args[0] == "sim") {
		cl.mode = CommandLine::Mode::Sim;
		i = 1;
	} else if (!args.empty() && args[0] == "reminders") {
		cl.mode = CommandLine::Mode::Reminders;
		i = 1;
	}
	// Takes the argument after the flag and moves i onto it, so that the loop's own step then
	// passes over it. Whatever comes next is taken, even if it starts with dashes. The pointer
	// refers into args and is null, with the error set, when the flag was the last argument.
	auto value = [&](const std::string& flag) -> const std::string* {
		if (i + 1 >= args.size()) {
			cl.error = flag + " needs a value";
			return nullptr;
		}
		return &args[++i];
	};
	// Both bounds are inclusive. A false result always comes with an error set: "--theme 6" gives
	// "--theme needs a whole number from 0 to 5, not '6'".
	auto number = [&](const std::string& flag, long long lo, long long hi, long long& out) {
		const std::string* v = value(flag);
		if (!v)
			return false;
		if (!ParseNumber(*v, out) || out < lo || out > hi) {
			cl.error = flag + " needs a whole number from " + std::to_string(lo) + " to " +
			           std::to_string(hi) + ", not '" + *v + "'";
			return false;
		}
		return true;
	};

	// Stopping at the first error keeps its message from being replaced by a later one.
	for (; i < args.size() && cl.error.empty(); ++i) {
		const std::string& a = args[i];
		long long n = 0;
		// Worked out anew for each argument, because --help and --version change the mode during
		// the pass.
		const bool sim = cl.mode == CommandLine::Mode::Sim;
		// The window's own options mean nothing to the sim or the reminder list.
		const bool window = !sim && cl.mode != CommandLine::Mode::Reminders;
		if (a == "--help" || a == "-h")
			cl.mode = CommandLine::Mode::Help;
		else if (a == "--version")
			cl.mode = CommandLine::Mode::Version;
		else if (a == "--user-dir") {
			if (auto v = value(a)) cl.userDir = *v;
		} else if (a == "--data-dir") {
			if (auto v = value(a)) cl.dataDir = *v;
		} else if (a == "--screenshot" && window) {
			if (auto v = value(a)) cl.screenshotFile = *v;
		} else if (a == "--frames" && window) {
			if (number(a, 1, 1000000, n)) cl.frames = static_cast<int>(n);
		} else if (a == "--level" && window) {
			// A level file: there are as many as the game ships.
			if (number(a, 1, GeneralDataManager::TotalLevel, n)) cl.level = static_cast<int>(n);
		} else if (a == "--theme" && window) {
			if (number(a, 0, 5, n)) cl.theme = static_cast<int>(n);
		} else if (a == "--popup" && window) {
			if (auto v = value(a)) cl.popup = *v;
		} else if (a == "--fullscreen" && window)
			cl.fullscreen = true;
		else if (a == "--windowed" && window)
			cl.fullscreen = false;
		else if (a == "--mute" && window)
			cl.mute = true;
		else if (a == "--stats" && window)
			cl.stats = true;
		else if (a == "--uncapped" && !sim)
			cl.uncapped = true;
		else if (a == "--ads" && window) {
			if (const std::string* v = value(a)) {
				if (*v == "on" || *v == "off")
					cl.ads = *v == "on";
				else
					cl.error = "--ads needs on or off, not '" + *v + "'";
			}
		}
		else if (a == "--size" && window) {
			// Two whole numbers joined by an x, each from 64 to 8192 pixels.
			if (const std::string* v = value(a)) {
				const size_t x = v->find('x');
				long long w = 0, h = 0;
				// The missing x is tested first, before its position is used to cut the text. For
				// "540x960" x is 3, giving "540" and "960"; "540x960x2" fails because "960x2" is
				// not a whole number.
				if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
					w < 64 || h < 64 || w > 8192 || h > 8192)
					cl.error = "--size needs a width and a height from 64 to 8192 pixels, as 540x960, not '" + *v + "'";
				else {
					cl.windowWidth = static_cast<int>(w);
					cl.windowHeight = static_cast<int>(h);
				}
			}
		}
		else if (a == "--levels" && sim) {
			if (auto v = value(a)) cl.levelsDir = *v;
		} else if (a == "--seed" && sim) {
			// The upper bound is the largest long long, the type the number is parsed into, so the
			// cast to unsigned loses nothing.
			if (number(a, 0, 0x7fffffffffffffffLL, n)) cl.seed = static_cast<unsigned long long>(n);
		} else if (a == "--prefs" && sim) {
			if (auto v = value(a)) cl.prefsFile = *v;
		} else
			cl.error = "unknown argument '" + a + "'";
	}
	// Zero can only mean that --frames was not given, as the flag accepts nothing below 1. This
	// waits until after the loop so that the two flags may come in either order.
	if (cl.error.empty() && !cl.screenshotFile.empty() && cl.frames == 0)
		cl.frames = 60;
	return cl;
}

}  // namespace quillrow
