// `quillrow levels verify` on a folder with a few good levels, one damaged, one that
// breaks a board rule, and the rest missing: a line per failing level that names it,
// and the summary counting every layout.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../board/BoardHarness.h"
#include "level/LevelFile.h"
#include "levels/Generator.h"
#include "levels/LevelsCommand.h"

namespace quillrow::levels {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << text;
}

TEST(LevelsVerify, NamesEveryFailingLevelAndCountsEveryLayout) {
	const fs::path dir = fs::temp_directory_path() / ("levels_verify_" + std::to_string(::getpid()));
	fs::create_directories(dir);
	for (const int n : {1, 2, 3})
		Write(dir / ("Level_" + std::to_string(n) + ".json"), WriteLevel(Generator::Make(n, Generator::DefaultSeed).level));
	Write(dir / "Level_4.json", "{\"gridX\": 7");
	// A front-row tunnel facing the middle of the exit row, where passengers board.
	Write(dir / "Level_5.json", LevelText(7, 1, {"1 1 T11 1 1"}, {{1}, {1}}));
	testing::internal::CaptureStdout();
	const int status = RunLevelsCommand({"verify", "--jobs", "2", "--dir", dir.string()});
	const std::string out = testing::internal::GetCapturedStdout();
	fs::remove_all(dir);
	EXPECT_EQ(status, 1);
	EXPECT_NE(out.find("Level_4: "), std::string::npos) << out;
	EXPECT_NE(out.find("Level_5 newCellMatrix: tunnel at board cell 3,3 faces the exit cell 3,2"), std::string::npos) << out;
	EXPECT_NE(out.find("LevelInfo/Level_6: not found"), std::string::npos) << out;
	EXPECT_EQ(out.find("Level_2 "), std::string::npos) << out;
	EXPECT_EQ(out.find("Level_2:"), std::string::npos) << out;
	EXPECT_NE(out.find("458 files, 916 layouts: 6 winnable, 0 undecided, 910 lost, 0 replay mismatches"),
		std::string::npos) << out;
}

TEST(LevelsVerify, RefusesCommandLinesItCannotUnderstand) {
	EXPECT_EQ(RunLevelsCommand({}), 2);
	EXPECT_EQ(RunLevelsCommand({"solve"}), 2);
	EXPECT_EQ(RunLevelsCommand({"verify", "--jobs", "none"}), 2);
	EXPECT_EQ(RunLevelsCommand({"verify", "--jobs"}), 2);
}

}  // namespace
}  // namespace quillrow::levels
