// The whole game run on damaged files: a copy of the shipped assets with one file
// spoiled (garbage bytes, emptied, cut short, a folder in its place, gone) and a
// player's stored progress beside it. The game must say which file is wrong and
// why, draw its picture all the same, and leave the stored progress as it was.
// Runs the real binary off screen; skipped where no OpenGL context can be made.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/desktop/SqlitePrefs.h"

extern char** environ;

namespace quillrow {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct RunResult {
	int exitCode = -1;
	std::string errors;
};

// Starts the game with an argument vector (never a shell), the video driver off
// screen, and its output kept in the two files.
RunResult RunGame(const std::vector<std::string>& gameArgs, const fs::path& outputFile, const fs::path& errorFile) {
	std::vector<std::string> args = {QUILLROW_BINARY};
	args.insert(args.end(), gameArgs.begin(), gameArgs.end());
	std::vector<std::string> env;
	for (char** e = environ; *e; ++e)
		if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0)
			env.emplace_back(*e);
	env.emplace_back("SDL_VIDEODRIVER=offscreen");
	env.emplace_back("SDL_AUDIODRIVER=dummy");
	env.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
	std::vector<char*> argv, envp;
	for (std::string& a : args)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	for (std::string& e : env)
		envp.push_back(e.data());
	envp.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	pid_t pid = 0;
	RunResult result;
	const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0) {
		result.errors = std::string("cannot start the game: ") + std::strerror(spawned);
		return result;
	}
	int status = 0;
	waitpid(pid, &status, 0);
	result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	std::ifstream in(errorFile);
	std::stringstream text;
	text << in.rdbuf();
	result.errors = text.str();
	return result;
}

bool SaysNoContext(const RunResult& r) {
	return r.exitCode != 0 && (r.errors.find("cannot make an OpenGL") != std::string::npos ||
	                              r.errors.find("cannot open a window") != std::string::npos ||
	                              r.errors.find("cannot start the video system") != std::string::npos);
}

std::string ReadBytes(const fs::path& file) {
	std::ifstream in(file, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
	std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes no file format of the game accepts, the same on every run.
std::string Garbage() {
	std::string bytes(700, '\0');
	for (size_t i = 0; i < bytes.size(); ++i)
		bytes[i] = static_cast<char>((i * 151 + 7) % 253);
	return bytes;
}

enum class Damage { Garbage, Empty, CutShort, Folder, Gone, WrongTypes };

// One game run in a folder of its own, removed afterwards.
class GameRun : public ::testing::Test {
protected:
	GameRun() {
		std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name has one
		_dir = fs::temp_directory_path() / ("quillrow-bad-input-" + std::to_string(getpid()) + "-" + name);
		fs::remove_all(_dir);
		fs::create_directories(_dir / "user");
		fs::copy(fs::path(QUILLROW_SOURCE_DIR) / "assets", _dir / "assets", fs::copy_options::recursive);
	}
	~GameRun() override {
		std::error_code ignored;
		fs::remove_all(_dir, ignored);
	}

	RunResult Play() {
		return RunGame({"--data-dir", (_dir / "assets").string(), "--user-dir", (_dir / "user").string(),
			               "--screenshot", (_dir / "shot.png").string(), "--frames", "40", "--level", "1"},
			_dir / "stdout.txt", _dir / "stderr.txt");
	}
	fs::path Store() const { return _dir / "user" / "progress.sqlite"; }

	fs::path _dir;
};

struct AssetCase {
	const char* name;
	const char* file;  // under the assets folder
	Damage damage;
	const char* named;   // the message names this
	const char* reason;  // and says this
};

class DamagedAsset : public GameRun, public ::testing::WithParamInterface<AssetCase> {};

TEST_P(DamagedAsset, IsNamedTheFrameIsDrawnAndProgressIsKept) {
	const AssetCase& c = GetParam();
	const fs::path file = _dir / "assets" / c.file;
	switch (c.damage) {
		case Damage::Garbage: WriteBytes(file, Garbage()); break;
		case Damage::Empty: WriteBytes(file, ""); break;
		case Damage::CutShort: {
			const std::string bytes = ReadBytes(file);
			WriteBytes(file, bytes.substr(0, bytes.size() / 2));
			break;
		}
		case Damage::Folder:
			fs::remove(file);
			fs::create_directories(file / "inside");
			break;
		case Damage::Gone: fs::remove(file); break;
		case Damage::WrongTypes: {
			// Every text a number and every number a text.
			std::string text = ReadBytes(file);
			std::string swapped;
			for (size_t i = 0; i < text.size(); ++i) {
				const char ch = text[i];
				if (ch == '"') {
					const size_t end = text.find('"', i + 1);
					const bool isKey = text.find_first_not_of(" \t\n", end + 1) != std::string::npos &&
					                   text[text.find_first_not_of(" \t\n", end + 1)] == ':';
					swapped += isKey ? text.substr(i, end - i + 1) : "12";
					i = end;
				} else if ((ch >= '0' && ch <= '9') || ch == '-') {
					size_t end = i;
					while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
					                                text[end] == '-'))
						++end;
					swapped += "\"" + text.substr(i, end - i) + "\"";
					i = end - 1;
				} else {
					swapped += ch;
				}
			}
			WriteBytes(file, swapped);
			break;
		}
	}
	{
		SqlitePrefs prefs(Store());
		prefs.SetInt("CoinCount", 345);
	}

	const RunResult r = Play();
	if (SaysNoContext(r))
		GTEST_SKIP() << "no off-screen OpenGL context here: " << r.errors;
	EXPECT_EQ(r.exitCode, 0) << r.errors;
	EXPECT_GT(fs::exists(_dir / "shot.png") ? fs::file_size(_dir / "shot.png") : 0u, 0u) << r.errors;
	EXPECT_THAT(r.errors, HasSubstr(c.named));
	EXPECT_THAT(r.errors, HasSubstr(c.reason));

	SqlitePrefs after(Store());
	EXPECT_EQ(after.GetInt("CoinCount", -1), 345) << r.errors;
	EXPECT_TRUE(after.DamagedCopy().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedAsset,
	::testing::Values(AssetCase{"level_garbage", "LevelInfo/Level_1.json", Damage::Garbage, "Level_1", "not valid JSON"},
		AssetCase{"level_wrong_types", "LevelInfo/Level_1.json", Damage::WrongTypes, "Level_1", "expected an integer"},
		AssetCase{"level_gone", "LevelInfo/Level_1.json", Damage::Gone, "LevelInfo/Level_1", "not found"},
		AssetCase{"sound_record_folder", "AudioInfo/Click.json", Damage::Folder, "AudioInfo/Click.json", "not a file"},
		AssetCase{"sound_record_cut_short", "AudioInfo/Music.json", Damage::CutShort, "AudioInfo/Music.json",
			"left out"},
		AssetCase{"sound_record_wrong_types", "AudioInfo/Click.json", Damage::WrongTypes, "AudioInfo/Click.json",
			"must be"},
		AssetCase{"clip_empty", "Audio/Click.wav", Damage::Empty, "Audio/Click", "cannot"},
		AssetCase{"texture_garbage", "Texture/Player/0.png", Damage::Garbage, "Texture/Player/0", "cannot be loaded"},
		AssetCase{"font_cut_short", "Fonts/Comfortaa-Bold.ttf", Damage::CutShort, "Comfortaa-Bold.ttf",
			"cannot be opened"},
		AssetCase{"app_details_gone", "App_Details.txt", Damage::Gone, "App_Details", "not found"},
		AssetCase{"app_details_empty", "App_Details.txt", Damage::Empty, "App_Details", "expected"}),
	[](const ::testing::TestParamInfo<AssetCase>& info) { return std::string(info.param.name); });

// A store the game cannot read is kept aside byte for byte before a new one is made.
TEST_F(GameRun, DamagedProgressIsKeptAsideUntouchedAndTheGameStillRuns) {
	const std::string damaged = "SQLite format 3" + std::string(1, '\0') + Garbage();
	WriteBytes(Store(), damaged);

	const RunResult r = Play();
	if (SaysNoContext(r))
		GTEST_SKIP() << "no off-screen OpenGL context here: " << r.errors;
	EXPECT_EQ(r.exitCode, 0) << r.errors;
	EXPECT_THAT(r.errors, HasSubstr("progress.sqlite"));
	EXPECT_THAT(r.errors, HasSubstr("damaged"));
	const fs::path aside = _dir / "user" / "progress.sqlite.damaged-1";
	ASSERT_TRUE(fs::exists(aside)) << r.errors;
	EXPECT_EQ(ReadBytes(aside), damaged);
}

}  // namespace
}  // namespace quillrow
