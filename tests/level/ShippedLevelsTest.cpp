// Every level file the game ships reads cleanly and balances on both layouts: each
// colour's passengers fill its boats exactly, reserved passengers match reserved
// seats, and every chained passenger can be freed. Whether a level can be won is
// proved by the scripted runs; these are the counting rules that come first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "level/LevelCensus.h"
#include "level/LevelFile.h"

namespace quillrow {
namespace {

const std::filesystem::path LevelFolder = std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets" / "LevelInfo";

std::set<int> ShippedLevelNumbers() {
	std::set<int> numbers;
	const std::regex name("Level_([1-9][0-9]*)\\.json");
	for (const auto& entry : std::filesystem::directory_iterator(LevelFolder)) {
		std::smatch match;
		const std::string file = entry.path().filename().string();
		if (std::regex_match(file, match, name))
			numbers.insert(std::stoi(match[1].str()));
	}
	return numbers;
}

TEST(ShippedLevels, AreNumberedFromOneWithoutGaps) {
	const std::set<int> numbers = ShippedLevelNumbers();
	ASSERT_FALSE(numbers.empty()) << "no level files in " << LevelFolder;
	EXPECT_EQ(*numbers.begin(), 1);
	EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
}

TEST(ShippedLevels, ReadCleanlyAndBalanceOnBothLayouts) {
	for (const int number : ShippedLevelNumbers()) {
		const std::string name = "Level_" + std::to_string(number);
		std::ifstream file(LevelFolder / (name + ".json"), std::ios::binary);
		std::ostringstream text;
		text << file.rdbuf();
		const LevelLoad load = ParseLevel(text.str(), name);
		ASSERT_TRUE(load.Ok()) << load.error;
		for (const bool isPlayingMirror : {true, false}) {
			const char* const layout = isPlayingMirror ? "newCellMatrix" : "cellMatrix";
			EXPECT_FALSE(load.level->GetCellData(isPlayingMirror).empty()) << name << " " << layout;
			for (const std::string& fault : LevelCensus::CheckLayout(*load.level, isPlayingMirror))
				ADD_FAILURE() << name << " " << layout << ": " << fault;
		}
	}
}

}  // namespace
}  // namespace quillrow
