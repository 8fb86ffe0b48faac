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
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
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

class ScreenshotTest : public ::testing::Test {
protected:
	void SetUp() override {
		_dir = fs::temp_directory_path() /
		       ("quillrow-shot-" + std::to_string(getpid()) + "-" +
		           ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(_dir);
		fs::create_directories(_dir);
	}
	void TearDown() override { fs::remove_all(_dir); }

	std::vector<std::string> GameArgs() const {
		return {QUILLROW_BINARY, "--screenshot", (_dir / "shot.png").string(), "--frames", "30", "--user-dir",
			(_dir / "user").string(), "--data-dir", QUILLROW_SOURCE_DIR "/assets"};
	}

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

TEST_F(ScreenshotTest, DrawsAFrameInAVirtualDisplay) {
	if (!OnPath("xvfb-run"))
		GTEST_SKIP() << "xvfb-run is not installed";
	std::vector<std::string> args = {"xvfb-run", "-a"};
	const std::vector<std::string> game = GameArgs();
	args.insert(args.end(), game.begin(), game.end());
	const RunResult r = RunProgram(args, {"SDL_VIDEODRIVER", "DISPLAY"}, {"LIBGL_ALWAYS_SOFTWARE=1"}, _dir / "stderr.txt");
	ASSERT_EQ(r.exitCode, 0) << r.errors;
	ExpectPicture();
}

TEST_F(ScreenshotTest, DrawsAFrameWithNoDisplayAtAll) {
	const RunResult r = RunProgram(GameArgs(), {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
		{"SDL_VIDEODRIVER=offscreen", "LIBGL_ALWAYS_SOFTWARE=1"}, _dir / "stderr.txt");
	if (r.exitCode != 0 && (r.errors.find("cannot make an OpenGL") != std::string::npos ||
	                           r.errors.find("cannot open a window") != std::string::npos ||
	                           r.errors.find("cannot start the video system") != std::string::npos))
		GTEST_SKIP() << "this machine's Mesa cannot make an off-screen OpenGL context: " << r.errors;
	ASSERT_EQ(r.exitCode, 0) << r.errors;
	ExpectPicture();
}

TEST_F(ScreenshotTest, SaysSoAndFailsWithoutAnAssetsFolder) {
	std::vector<std::string> args = GameArgs();
	args.back() = (_dir / "no-such-folder").string();
	const RunResult r = RunProgram(args, {"SDL_VIDEODRIVER"}, {"SDL_VIDEODRIVER=offscreen"}, _dir / "stderr.txt");
	EXPECT_NE(r.exitCode, 0);
	EXPECT_NE(r.errors.find("no-such-folder"), std::string::npos) << r.errors;
	EXPECT_FALSE(fs::exists(_dir / "shot.png"));
}

}  // namespace
}  // namespace quillrow
