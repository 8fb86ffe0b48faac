// The real game binary draws a frame and saves it: once in a virtual X display
// (xvfb-run), once with SDL's off-screen driver and no display at all. Both run
// on the software renderer so the result does not depend on a graphics card.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "../../tools/assets/Palette.h"
#include "render/SdlHandles.h"

extern char** environ;

namespace quillrow {
namespace {

namespace fs = std::filesystem;

struct RunResult {
	int exitCode = -1;
	std::string errors;  // what the program wrote on stderr
};

// Starts `args` with the current environment less `drop`, plus `add`; waits for it.
RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& drop,
	const std::vector<std::string>& add, const fs::path& errorFile) {
	std::vector<std::string> env;
	for (char** e = environ; *e; ++e) {
		const std::string entry(*e);
		bool dropped = false;
		for (const std::string& name : drop)
			dropped = dropped || entry.rfind(name + "=", 0) == 0;
		if (!dropped)
			env.push_back(entry);
	}
	env.insert(env.end(), add.begin(), add.end());
	std::vector<char*> argv, envp;
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	for (const std::string& e : env)
		envp.push_back(const_cast<char*>(e.c_str()));
	envp.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	pid_t pid = 0;
	RunResult result;
	const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0) {
		result.errors = std::string("cannot start ") + args[0] + ": " + std::strerror(spawned);
		return result;
	}
	int status = 0;
	waitpid(pid, &status, 0);
	result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	std::ifstream in(errorFile);
	std::stringstream text;
	text << in.rdbuf();
	result.errors = text.str();
	return result;
}

bool OnPath(const std::string& program) {
	const char* path = std::getenv("PATH");
	std::stringstream dirs(path ? path : "");
	for (std::string dir; std::getline(dirs, dir, ':');)
		if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
			return true;
	return false;
}

// One run of the game binary: in a virtual display or with no display at all,
// with extra environment, expecting a picture or a failure that says why.
struct ShotCase {
	const char* name;
	bool virtualDisplay;
	std::vector<std::string> env;
	bool missingAssets;
	const char* failureText;  // null: a picture is expected
};

class Screenshot : public ::testing::TestWithParam<ShotCase> {
protected:
	void SetUp() override {
		_dir = fs::temp_directory_path() / ("quillrow-shot-" + std::to_string(getpid()) + "-" + GetParam().name);
		fs::remove_all(_dir);
		fs::create_directories(_dir);
	}
	void TearDown() override { fs::remove_all(_dir); }

	// The saved picture decodes, has the window's size and shows more than one colour.
	void ExpectPicture() const {
		const fs::path file = _dir / "shot.png";
		ASSERT_TRUE(fs::exists(file)) << "no screenshot written";
		SdlSurface loaded(IMG_Load(file.c_str()));
		ASSERT_TRUE(loaded) << "the screenshot does not decode: " << IMG_GetError();
		SdlSurface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
		ASSERT_TRUE(rgba);
		EXPECT_EQ(rgba->w, 540);
		EXPECT_EQ(rgba->h, 960);
		std::set<std::uint32_t> colours;
		for (int y = 0; y < rgba->h; y += 4)
			for (int x = 0; x < rgba->w; x += 4)
				colours.insert(*reinterpret_cast<const std::uint32_t*>(
					static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4));
		EXPECT_GT(colours.size(), 8u) << "the screenshot is one flat colour";
	}

	fs::path _dir;
};

bool SaysNoContext(const RunResult& r) {
	return r.exitCode != 0 && (r.errors.find("cannot make an OpenGL") != std::string::npos ||
	                              r.errors.find("cannot open a window") != std::string::npos ||
	                              r.errors.find("cannot start the video system") != std::string::npos);
}

TEST_P(Screenshot, SavesTheFrameOrSaysWhyNot) {
	const ShotCase& c = GetParam();
	std::vector<std::string> args;
	if (c.virtualDisplay) {
		if (!OnPath("xvfb-run"))
			GTEST_SKIP() << "xvfb-run is not installed";
		args = {"xvfb-run", "-a"};
	}
	const std::string dataDir = c.missingAssets ? (_dir / "no-such-folder").string() : QUILLROW_SOURCE_DIR "/assets";
	const std::vector<std::string> game = {QUILLROW_BINARY, "--screenshot", (_dir / "shot.png").string(), "--frames",
		"30", "--user-dir", (_dir / "user").string(), "--data-dir", dataDir};
	args.insert(args.end(), game.begin(), game.end());
	std::vector<std::string> env = {"LIBGL_ALWAYS_SOFTWARE=1"};
	if (!c.virtualDisplay)
		env.push_back("SDL_VIDEODRIVER=offscreen");
	env.insert(env.end(), c.env.begin(), c.env.end());
	const RunResult r = RunProgram(args,
		{"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "MESA_GL_VERSION_OVERRIDE", "MESA_GLES_VERSION_OVERRIDE"},
		env, _dir / "stderr.txt");

	if (c.failureText) {
		if (r.exitCode == 0 && !c.missingAssets)
			GTEST_SKIP() << "this machine's GL driver ignores Mesa's version overrides";
		EXPECT_NE(r.exitCode, 0);
		EXPECT_NE(r.errors.find(c.failureText), std::string::npos) << r.errors;
		EXPECT_FALSE(fs::exists(_dir / "shot.png"));
		return;
	}
	if (!c.virtualDisplay && SaysNoContext(r))
		GTEST_SKIP() << "this machine's Mesa cannot make such an off-screen context: " << r.errors;
	ASSERT_EQ(r.exitCode, 0) << r.errors;
	ExpectPicture();
}

INSTANTIATE_TEST_SUITE_P(Runs, Screenshot,
	::testing::Values(ShotCase{"virtual_display", true, {}, false, nullptr},
		ShotCase{"no_display_at_all", false, {}, false, nullptr},
		// Desktop GL older than 3.3: the game draws through OpenGL ES 3 instead.
		ShotCase{"es3_when_desktop_gl_is_too_old", false, {"MESA_GL_VERSION_OVERRIDE=3.0"}, false, nullptr},
		ShotCase{"neither_gl33_nor_es3", false, {"MESA_GL_VERSION_OVERRIDE=3.0", "MESA_GLES_VERSION_OVERRIDE=2.0"},
			false, "cannot make an OpenGL 3.3 or OpenGL ES 3 context"},
		ShotCase{"no_assets_folder", false, {}, true, "no-such-folder"}),
	[](const auto& info) { return std::string(info.param.name); });

// Without any of its fonts the game would show no text at all: it says so and stops.
TEST(MissingFonts, StopTheGameWithAMessageNamingTheFiles) {
	const fs::path dir = fs::temp_directory_path() / ("quillrow-nofonts-" + std::to_string(getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir / "data" / "Fonts");
	for (const char* part : {"Texture", "UI", "Audio", "AudioInfo", "LevelInfo", "App_Details.txt"})
		fs::create_symlink(fs::path(QUILLROW_SOURCE_DIR) / "assets" / part, dir / "data" / part);
	const RunResult r = RunProgram({QUILLROW_BINARY, "--screenshot", (dir / "shot.png").string(), "--frames", "5",
									   "--user-dir", (dir / "user").string(), "--data-dir", (dir / "data").string()},
		{"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, {"LIBGL_ALWAYS_SOFTWARE=1", "SDL_VIDEODRIVER=offscreen"},
		dir / "stderr.txt");
	fs::remove_all(dir);
	EXPECT_EQ(r.exitCode, 1);
	EXPECT_NE(r.errors.find("none of the game's fonts can be opened"), std::string::npos) << r.errors;
	EXPECT_NE(r.errors.find("Comfortaa-Bold.ttf"), std::string::npos) << r.errors;
}

// --- Pictures of the game itself -------------------------------------------------

// One picture a player would see: the home screen, a built board of a level
// that shows one feature, a popup, a theme.
struct SceneCase {
	const char* name;
	std::vector<std::string> args;
	int frames;
	int level;  // the board's level file, whose passengers' colours must show; 0 for none
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

// The colour indices of the passengers that stand on the board from the start
// and show their colour (not secret, not waiting in a tunnel).
std::set<int> ShownColours(int level) {
	std::ifstream in(fs::path(QUILLROW_SOURCE_DIR) / "assets" / "LevelInfo" / ("Level_" + std::to_string(level) + ".json"));
	const nlohmann::json record = nlohmann::json::parse(in);
	std::set<int> colours;
	for (const auto& row : record.at("newCellMatrix"))
		for (const auto& cell : row.at("cellArray")) {
			if (cell.value("isTunnel", false) || cell.at("passengers").empty())
				continue;
			const auto& first = cell.at("passengers")[0];
			if (!first.value("isSecret", false))
				colours.insert(first.at("color").get<int>());
		}
	return colours;
}

// How many pixels show `rgb` lit more or less brightly: the pixel is the colour
// times a brightness from 0.55 to 1.5, give or take a little.
int PixelsOfColour(const SDL_Surface& picture, std::uint32_t rgb) {
	const glm::vec3 c(static_cast<float>((rgb >> 16) & 0xff), static_cast<float>((rgb >> 8) & 0xff),
		static_cast<float>(rgb & 0xff));
	int count = 0;
	for (int y = 0; y < picture.h; ++y)
		for (int x = 0; x < picture.w; ++x) {
			const std::uint8_t* p = static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch + x * 4;
			const glm::vec3 q(p[0], p[1], p[2]);
			const float k = glm::dot(q, c) / glm::dot(c, c);
			if (k > 0.55f && k < 1.5f && glm::length(q - k * c) < 18.0f)
				++count;
		}
	return count;
}

class GamePicture : public ::testing::TestWithParam<SceneCase> {
protected:
	void SetUp() override {
		_dir = fs::temp_directory_path() / ("quillrow-scene-" + std::to_string(getpid()) + "-" + GetParam().name);
		fs::remove_all(_dir);
		fs::create_directories(_dir);
	}
	void TearDown() override { fs::remove_all(_dir); }
	fs::path _dir;
};

TEST_P(GamePicture, ShowsTheSceneWithItsPassengersColours) {
	const SceneCase& c = GetParam();
	// In a virtual X display where there is one, as a player's window; else off screen.
	const bool virtualDisplay = OnPath("xvfb-run");
	std::vector<std::string> args;
	if (virtualDisplay)
		args = {"xvfb-run", "-a", "-s", "-screen 0 1080x1920x24"};
	const std::vector<std::string> game = {QUILLROW_BINARY, "--screenshot", (_dir / "shot.png").string(), "--frames",
		std::to_string(c.frames), "--user-dir", (_dir / "user").string(), "--data-dir", QUILLROW_SOURCE_DIR "/assets",
		"--ads", "off"};
	args.insert(args.end(), game.begin(), game.end());
	args.insert(args.end(), c.args.begin(), c.args.end());
	std::vector<std::string> env = {"LIBGL_ALWAYS_SOFTWARE=1"};
	if (!virtualDisplay)
		env.push_back("SDL_VIDEODRIVER=offscreen");
	const RunResult r = RunProgram(args, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, env, _dir / "stderr.txt");
	if (SaysNoContext(r))
		GTEST_SKIP() << "this machine's Mesa cannot make an off-screen context: " << r.errors;
	ASSERT_EQ(r.exitCode, 0) << r.errors;
	SdlSurface loaded(IMG_Load((_dir / "shot.png").c_str()));
	ASSERT_TRUE(loaded) << IMG_GetError();
	SdlSurface picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
	ASSERT_TRUE(picture);

	// Not blank: a finished scene has hundreds of colours, a blank one a handful.
	std::set<std::uint32_t> colours;
	for (int y = 0; y < picture->h; y += 2)
		for (int x = 0; x < picture->w; x += 2)
			colours.insert(*reinterpret_cast<const std::uint32_t*>(
				static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4));
	EXPECT_GT(colours.size(), 200u) << "the picture is nearly blank";

	// Every colour standing on the board shows on screen.
	if (c.level)
		for (const int colour : ShownColours(c.level)) {
			const assets::PaletteEntry& entry = assets::Palette[static_cast<std::size_t>(colour)];
			EXPECT_GE(PixelsOfColour(*picture, entry.Rgb), 15) << "no " << entry.Name << " passenger to be seen";
		}
}

// The launch screen gives way to the home screen after 7 s (420 frames of 1/60 s).
INSTANTIATE_TEST_SUITE_P(Scenes, GamePicture,
	::testing::Values(SceneCase{"home_screen", {}, 450, 0},
		SceneCase{"first_board", {"--level", "1"}, 150, 1},
		SceneCase{"tunnels", {"--level", "7"}, 150, 7},
		SceneCase{"chains", {"--level", "13"}, 150, 13},
		SceneCase{"secrets", {"--level", "18"}, 150, 18},
		SceneCase{"reserved_boats", {"--level", "24"}, 150, 24},
		SceneCase{"a_largest_board_in_another_theme", {"--level", "457", "--theme", "3"}, 150, 457},
		SceneCase{"pause_popup_over_the_board", {"--level", "3", "--popup", "Pause"}, 90, 0},
		SceneCase{"settings_popup_at_home", {"--popup", "Setting"}, 60, 0}),
	[](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillrow
