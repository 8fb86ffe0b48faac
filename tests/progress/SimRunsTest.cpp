// Progress kept in a preference file survives from one run of the game to the
// next, and a sim script prints the same bytes every time it runs. Both need two
// runs of the real binary, which a single script cannot do.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace quillrow {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SimRunsTest : public ::testing::Test {
protected:
	SimRunsTest() {
		std::string pattern = (fs::temp_directory_path() / "quillrow-simruns-XXXXXX").string();
		folder = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
	}
	~SimRunsTest() override {
		std::error_code ec;
		if (!folder.empty())
			fs::remove_all(folder, ec);
	}

	// Runs `quillrow sim ARGS` with the script on stdin; returns its stdout.
	std::string RunSim(const std::vector<std::string>& args, const std::string& script) {
		const fs::path in = folder / "script.sim";
		const fs::path out = folder / "stdout.txt";
		std::ofstream(in) << script;
		std::vector<std::string> words = {QUILLROW_BINARY, "sim"};
		words.insert(words.end(), args.begin(), args.end());
		std::vector<char*> argv;
		for (std::string& w : words)
			argv.push_back(w.data());
		argv.push_back(nullptr);

		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		pid_t pid = 0;
		const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
		int status = 0;
		if (spawned == 0)
			waitpid(pid, &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
		std::ostringstream text;
		text << std::ifstream(out).rdbuf();
		return text.str();
	}

	// The last dump's prefs.
	static nlohmann::json LastPrefs(const std::string& output) {
		std::istringstream lines(output);
		std::string line;
		std::string last;
		while (std::getline(lines, line))
			if (!line.empty())
				last = line;
		return nlohmann::json::parse(last).at("prefs");
	}

	fs::path folder;
};

TEST_F(SimRunsTest, ProgressInAPrefsFileSurvivesToTheNextRun) {
	ASSERT_FALSE(folder.empty());
	const std::string prefs = (folder / "progress.db").string();
	const std::string first = RunSim({"--prefs", prefs},
		"start\n"
		"call GeneralDataManager.UpdateCoins 55\n"
		"set CurrentLevel 9\n"
		"quit\n"
		"dump\n");
	EXPECT_EQ(LastPrefs(first).at("CoinCount"), 255);

	// The second start is no first start: the reward day and the themes stay.
	const std::string second = RunSim({"--prefs", prefs},
		"clock 2026-09-09T09:00:00\n"
		"start\n"
		"call GeneralDataManager.UpdateCoins -5\n"
		"dump\n");
	const nlohmann::json stored = LastPrefs(second);
	EXPECT_EQ(stored.at("CoinCount"), 250);
	EXPECT_EQ(stored.at("CurrentLevel"), 9);
	EXPECT_EQ(stored.at("PurchaseTheme"), "[0]");
	EXPECT_EQ(stored.at("LastRewardDay"), 152) << "written at the first start only";
}

TEST_F(SimRunsTest, AScriptEndingWithoutQuitIsNotTakenForAFirstStartNextTime) {
	// Regression: the owned themes were only written by `quit`, so the next run took
	// itself for a first start and stored its own day as the reward day, and the
	// daily reward due on that later day never came.
	ASSERT_FALSE(folder.empty());
	const std::string prefs = (folder / "progress.db").string();
	RunSim({"--prefs", prefs}, "start\nwait 1\n");
	const std::string later = RunSim({"--prefs", prefs},
		"clock 2026-06-05T10:00:00\n"
		"start\n"
		"dump\n"
		"wait 8.6\n"
		"dump\n");
	std::istringstream lines(later);
	std::string first;
	std::getline(lines, first);
	EXPECT_EQ(nlohmann::json::parse(first).at("prefs").at("LastRewardDay"), 152) << first;
	EXPECT_THAT(later, HasSubstr("\"popups\":[\"DailyReward\"]"));
	EXPECT_EQ(LastPrefs(later).at("PurchaseTheme"), "[0]");
}

TEST_F(SimRunsTest, AScriptRunTwicePrintsTheSameBytes) {
	ASSERT_FALSE(folder.empty());
	const std::string script =
		"start\n"
		"call GameManager.Show_Toast Not Movable!\n"
		"wait 0.5\n"
		"back\n"
		"call GeneralDataManager.UpdateCoins 14\n"
		"call SoundManager.Play Move false 0.25\n"
		"dump\n"
		"wait 7.25\n"
		"press PausePopUp.Close_Btn_Click\n"
		"dump\n";
	const std::string once = RunSim({"--seed", "7"}, script);
	const std::string twice = RunSim({"--seed", "7"}, script);
	EXPECT_THAT(once, HasSubstr("\"popups\":[\"Pause\"]"));
	EXPECT_EQ(once, twice);
}

}  // namespace
}  // namespace quillrow
