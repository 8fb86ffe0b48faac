// Every level file the game ships reads cleanly and balances on both layouts: each
// colour's passengers fill its boats exactly, reserved passengers match reserved
// seats, and every chained passenger can be freed. Whether a level can be won is
// proved by `quillrow levels verify` (the levels.verify test); these are the
// counting rules that come first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/LevelCensus.h"
#include "level/LevelFile.h"
#include "shared/ShippedLevels.h"

namespace quillrow {
namespace {

TEST(ShippedLevels, AreNumberedFromOneWithoutGaps) {
	const std::vector<int> numbers = ShippedLevelNumbers();
	ASSERT_FALSE(numbers.empty()) << "no level files in " << ShippedLevelFolder;
	EXPECT_EQ(*numbers.begin(), 1);
	EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
}

TEST(ShippedLevels, ReadCleanlyAndBalanceOnBothLayouts) {
	for (const int number : ShippedLevelNumbers()) {
		const std::string name = "Level_" + std::to_string(number);
		const LevelLoad load = ParseLevel(ShippedLevelText(number), name);
		ASSERT_TRUE(load.Ok()) << load.error;
		for (const bool isPlayingMirror : {true, false}) {
			const char* const layout = isPlayingMirror ? "newCellMatrix" : "cellMatrix";
			EXPECT_FALSE(load.level->GetCellData(isPlayingMirror).empty()) << name << " " << layout;
			for (const std::string& fault : LevelCensus::CheckLayout(*load.level, isPlayingMirror))
				ADD_FAILURE() << name << " " << layout << ": " << fault;
		}
	}
}

// The tutorial's hand walks the player through the cells (2,3), (3,3), (4,3), then
// (2,4), (3,4), (4,4), and only those may be tapped; each tap must board at once.
TEST(ShippedLevels, TheTutorialPutsTwoBoatloadsOnTheTutorialCells) {
	const LevelLoad load = ParseLevel(ShippedLevelText(1), "Level_1");
	ASSERT_TRUE(load.Ok()) << load.error;
	const LevelInfo& level = *load.level;
	ASSERT_EQ(level.busConfigs.size(), 2u);
	EXPECT_EQ(level.busConfigs[0].reservedCount + level.busConfigs[1].reservedCount, 0);
	for (const int y : {3, 4}) {
		const int boatColor = level.busConfigs[static_cast<std::size_t>(y - 3)].color;
		for (int x = 0; x < level.BoardWidth(); ++x) {
			const PassengerClass* const cell = level.GetCellAt(true, x, y);
			const bool tutorialCell = x >= 2 && x <= 4;
			ASSERT_EQ(cell != nullptr && !cell->passengers.empty(), tutorialCell) << x << "," << y;
			if (!tutorialCell)
				continue;
			EXPECT_FALSE(cell->isTunnel || cell->isDisabled) << x << "," << y;
			EXPECT_EQ(cell->passengers.front(), (ColorClass{boatColor, false, false, false})) << x << "," << y;
		}
	}
	EXPECT_EQ(level.GetCellData(true).size(), 2u);
}

}  // namespace
}  // namespace quillrow
