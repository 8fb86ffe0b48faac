// What the command line asks for, case by case, and the errors it gives.

#include <gtest/gtest.h>

#include <ostream>

#include "app/CommandLine.h"

namespace quillrow {
namespace {

using Mode = CommandLine::Mode;

// One row of the table below: the arguments as typed after the program's name, then what the parse
// must give. Rows fill the fields by position, so a field added or moved here has to be added or
// moved in each row too. The expected values from `mode` to `level` count only in rows whose
// `errorPart` is empty.
struct Case {
	const char* name;
	std::vector<std::string> args;
	Mode mode;
	std::string userDir;
	std::string dataDir;
	std::string screenshot;
	// 0 when the row asks for no screenshot, 60 when it asks for one without `--frames`.
	int frames;
	// `{}` in a row means that no level was asked for, which is different from any number.
	std::optional<int> level;
	const char* errorPart;  // empty: no error
};

// Names a case by its name, so the test list holds no raw bytes (and no addresses).
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Empty because it only carries the parameter: each row runs as a test of its own, so one failing
// row does not hide the others.
class CommandLineParse : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineParse, Reads) {
	const Case& c = GetParam();
	const CommandLine cl = ParseCommandLine(c.args);
	// Looks at the first character, so `errorPart` may be "" but not null. A row that expects an
	// error ends here, and its mode and other values are not compared.
	if (*c.errorPart) {
		// A part of the message is enough, so the wording around it can change. With no error at
		// all the search finds nothing and the row fails.
		EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << "error was: '" << cl.error << "'";
		return;
	}
	// Comes first so that an unexpected error shows its own text ahead of the mismatches it
	// causes.
	EXPECT_EQ(cl.error, "");
	EXPECT_EQ(cl.mode, c.mode);
	EXPECT_EQ(cl.userDir, c.userDir);
	EXPECT_EQ(cl.dataDir, c.dataDir);
	EXPECT_EQ(cl.screenshotFile, c.screenshot);
	EXPECT_EQ(cl.frames, c.frames);
	EXPECT_EQ(cl.level, c.level);
}

// The number rows sit on the edges: levels run from 1 to 458, so 0 and 459 are both refused.
// `--frames 30` stands before `--screenshot` on purpose: the default of 60 must not replace a
// count already read. The function at the end makes each row's name part of its test's name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineParse,
	::testing::Values(Case{"nothing_opens_the_window", {}, Mode::Window, "", "", "", 0, {}, ""},
		Case{"help", {"--help"}, Mode::Help, "", "", "", 0, {}, ""},
		Case{"short_help", {"-h"}, Mode::Help, "", "", "", 0, {}, ""},
		Case{"version", {"--version"}, Mode::Version, "", "", "", 0, {}, ""},
		Case{"folders", {"--user-dir", "u", "--data-dir", "d"}, Mode::Window, "u", "d", "", 0, {}, ""},
		Case{"screenshot_defaults_to_60_frames", {"--screenshot", "a.png"}, Mode::Window, "", "", "a.png", 60, {}, ""},
		Case{"screenshot_with_frames", {"--frames", "30", "--screenshot", "a.png"}, Mode::Window, "", "", "a.png", 30,
			{}, ""},
		Case{"level", {"--level", "12"}, Mode::Window, "", "", "", 0, 12, ""},
		Case{"sim_mode", {"sim", "--seed", "5"}, Mode::Sim, "", "", "", 0, {}, ""},
		Case{"unknown_flag", {"--fulscreen"}, Mode::Window, "", "", "", 0, {}, "unknown argument '--fulscreen'"},
		Case{"window_flags_are_not_sim_flags", {"sim", "--mute"}, Mode::Sim, "", "", "", 0, {}, "unknown argument '--mute'"},
		Case{"theme_beyond_the_six", {"--theme", "6"}, Mode::Window, "", "", "", 0, {}, "--theme needs a whole number"},
		Case{"missing_value", {"--user-dir"}, Mode::Window, "", "", "", 0, {}, "--user-dir needs a value"},
		Case{"level_zero", {"--level", "0"}, Mode::Window, "", "", "", 0, {}, "--level needs a whole number"},
		Case{"level_past_the_last_file", {"--level", "459"}, Mode::Window, "", "", "", 0, {}, "from 1 to 458"},
		Case{"level_not_a_number", {"--level", "3x"}, Mode::Window, "", "", "", 0, {}, "not '3x'"},
		Case{"negative_frames", {"--frames", "-1"}, Mode::Window, "", "", "", 0, {}, "--frames needs a whole number"},
		Case{"screenshot_is_not_a_sim_flag", {"sim", "--screenshot", "a.png"}, Mode::Sim, "", "", "", 0, {},
			"unknown argument '--screenshot'"},
		Case{"size_without_an_x", {"--size", "540"}, Mode::Window, "", "", "", 0, {}, "--size needs a width and a height"},
		Case{"size_too_small", {"--size", "10x960"}, Mode::Window, "", "", "", 0, {}, "not '10x960'"},
		Case{"size_not_numbers", {"--size", "wide x tall"}, Mode::Window, "", "", "", 0, {}, "--size needs"},
		Case{"size_is_not_a_sim_flag", {"sim", "--size", "540x960"}, Mode::Sim, "", "", "", 0, {},
			"unknown argument '--size'"},
		Case{"ads_take_on_or_off", {"--ads", "maybe"}, Mode::Window, "", "", "", 0, {}, "--ads needs on or off"},
		Case{"ads_are_not_a_sim_flag", {"sim", "--ads", "off"}, Mode::Sim, "", "", "", 0, {}, "unknown argument '--ads'"},
		Case{"sim_flags_are_not_window_flags", {"--seed", "3"}, Mode::Window, "", "", "", 0, {},
			"unknown argument '--seed'"},
		Case{"reminders_in_a_folder", {"reminders", "--user-dir", "u"}, Mode::Reminders, "u", "", "", 0, {}, ""},
		Case{"level_is_not_a_reminders_flag", {"reminders", "--level", "3"}, Mode::Reminders, "", "", "", 0, {},
			"unknown argument '--level'"}),
	[](const auto& info) { return std::string(info.param.name); });

// Kept apart from the table because `Case` has no fields for these three values.
TEST(CommandLine, SimReadsItsOwnFlags) {
	const CommandLine cl = ParseCommandLine({"sim", "--levels", "lv", "--seed", "42", "--prefs", "p.sqlite"});
	EXPECT_EQ(cl.error, "");
	EXPECT_EQ(cl.levelsDir, "lv");
	EXPECT_EQ(cl.seed, 42u);
	EXPECT_EQ(cl.prefsFile, "p.sqlite");
}

// All the flags go into one call: if a switch such as `--mute` took the next argument as its
// value, the check of that neighbour would fail.
TEST(CommandLine, ReadsTheWindowsOwnFlags) {
	const CommandLine cl =
		ParseCommandLine({"--fullscreen", "--mute", "--stats", "--uncapped", "--theme", "3", "--popup", "Pause"});
	EXPECT_EQ(cl.error, "");
	EXPECT_EQ(cl.fullscreen, std::optional<bool>(true));
	EXPECT_TRUE(cl.mute);
	EXPECT_TRUE(cl.stats);
	EXPECT_TRUE(cl.uncapped);
	EXPECT_EQ(cl.theme, std::optional<int>(3));
	EXPECT_EQ(cl.popup, "Pause");
	// The last of --fullscreen and --windowed wins, as with most programs.
	EXPECT_EQ(ParseCommandLine({"--fullscreen", "--windowed"}).fullscreen, std::optional<bool>(false));
	// Without either flag the choice stays unset, so a caller can tell "not asked" from
	// "windowed". `--ads` works the same way below.
	EXPECT_FALSE(ParseCommandLine({}).fullscreen.has_value());
	EXPECT_EQ(ParseCommandLine({"--ads", "off"}).ads, std::optional<bool>(false));
	EXPECT_EQ(ParseCommandLine({"--ads", "on"}).ads, std::optional<bool>(true));
	EXPECT_FALSE(ParseCommandLine({}).ads.has_value());
	// The width comes before the `x`, the height after it; without `--size` the window is 540 by
	// 960.
	const CommandLine sized = ParseCommandLine({"--size", "1080x1920"});
	EXPECT_EQ(sized.error, "");
	EXPECT_EQ(sized.windowWidth, 1080);
	EXPECT_EQ(sized.windowHeight, 1920);
	EXPECT_EQ(ParseCommandLine({}).windowWidth, 540);
	EXPECT_EQ(ParseCommandLine({}).windowHeight, 960);
}

// The list is kept by hand: a new window flag is checked against the usage text only once it is
// added here.
TEST(CommandLine, UsageNamesEveryWindowFlag) {
	const std::string usage = UsageText();
	for (const char* flag : {"--help", "--version", "--user-dir", "--data-dir", "--level", "--screenshot", "--frames",
			 "--theme", "--popup", "--fullscreen", "--windowed", "--mute", "--stats", "--uncapped", "--ads", "--size"})
		EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace quillrow
