// Stored counters that a damaged store or an older version left out of range: each
// reads back as the nearest sound value, and no increment wraps past the top of
// the stored integer.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "progress/LifePanel.h"

namespace quillrow {
namespace {

// Raw integers go straight into fake.prefs, as a damaged store would hold them, and are read back
// through the accessors. No holder is started, because these counters are read from the store on
// each call.
class StoredCountersTest : public ::testing::Test {
protected:
	FakePlatform fake;
	World world{fake.GetPlatform()};
};

TEST_F(StoredCountersTest, OutOfRangeValuesReadAsTheNearestSoundOne) {
	struct Case {
		const char* key;
		int stored;
		int read;
	};
	// The limits are 1 and up for CurrentLevel, 1 to 458 for LoadingLevel, 0 and up for coins and
	// 0 to 5 for lives. Values at the limits come back unchanged; those beyond them give the
	// nearest limit.
	const std::vector<Case> cases = {
		{"CurrentLevel", 0, 1},
		{"CurrentLevel", -7, 1},
		{"CurrentLevel", 37, 37},
		{"CurrentLevel", INT_MAX, INT_MAX},
		{"LoadingLevel", 0, 1},
		{"LoadingLevel", INT_MIN, 1},
		{"LoadingLevel", 1, 1},
		{"LoadingLevel", 458, 458},
		{"LoadingLevel", 459, 458},
		{"LoadingLevel", INT_MAX, 458},
		{"CoinCount", -1, 0},
		{"CoinCount", INT_MIN, 0},
		{"CoinCount", 0, 0},
		{"CoinCount", INT_MAX, INT_MAX},
		{"LifeCount", -3, 0},
		{"LifeCount", 0, 0},
		{"LifeCount", 5, 5},
		{"LifeCount", 6, 5},
		{"LifeCount", INT_MAX, 5},
	};
	// Any key not named here is read as the life count, so a new key in the table needs its own
	// branch.
	const auto read = [](const std::string& key) {
		if (key == "CurrentLevel")
			return GeneralDataManager::CurrentLevel();
		if (key == "LoadingLevel")
			return GeneralDataManager::LoadingLevel();
		if (key == "CoinCount")
			return GeneralDataManager::CoinCount();
		return LifePanel::LifeCount();
	};
	for (const Case& c : cases) {
		fake.prefs.SetInt(c.key, c.stored);
		EXPECT_EQ(read(c.key), c.read) << c.key << " stored as " << c.stored;
		EXPECT_EQ(fake.prefs.GetInt(c.key, 0), c.stored) << c.key << ": reading does not write";
	}
}

TEST_F(StoredCountersTest, IncrementsAtTheTopStopThereInsteadOfWrapping) {
	fake.prefs.SetInt("CoinCount", INT_MAX);
	GeneralDataManager::UpdateCoins(100);
	EXPECT_EQ(GeneralDataManager::CoinCount(), INT_MAX);

	// INT_MIN reads as 0 before the spend, so the sum is 0 - 100, held at 0, and not an overflow
	// below INT_MIN.
	fake.prefs.SetInt("CoinCount", INT_MIN);
	GeneralDataManager::UpdateCoins(-100);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 0);

	// The win's +1 on each level counter.
	EXPECT_EQ(GeneralDataManager::AddClamped(INT_MAX, 1, 1), INT_MAX);
	fake.prefs.SetInt("LoadingLevel", INT_MAX);
	GeneralDataManager::SetIsPlayingMirror(true);
	// The getter already limits INT_MAX to 458, so the + 1 gives 459 and cannot overflow; the
	// setter then does the wrap.
	GeneralDataManager::SetLoadingLevel(GeneralDataManager::LoadingLevel() + 1);
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), GeneralDataManager::RepeatLevel) << "458 + 1 wraps as a win does";

	fake.prefs.SetInt("LifeCount", INT_MAX);
	// Reads as 5, so 6 reaches the setter, which stores the maximum.
	LifePanel::SetLifeCount(LifePanel::LifeCount() + 1);
	EXPECT_EQ(fake.prefs.GetInt("LifeCount", 0), LifePanel::MaxLife);
	fake.prefs.SetInt("LifeCount", INT_MIN);
	// Reads as 0, so the setter gets -1 and stores 0.
	LifePanel::SetLifeCount(LifePanel::LifeCount() - 1);
	EXPECT_EQ(fake.prefs.GetInt("LifeCount", 0), 0);
}

TEST_F(StoredCountersTest, ATestFolderOfLevelFilesPastTheCatalogueStaysPlayable) {
	// The limit applies on reading and leaves the stored 909 alone, which is why it comes back
	// once the highest file is raised to 933. The raised limit still holds: 934 reads as 933.
	fake.prefs.SetInt("LoadingLevel", 909);
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), 458);
	GeneralDataManager::SetHighestLevelFile(933);
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), 909);
	fake.prefs.SetInt("LoadingLevel", 934);
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), 933);
}

}  // namespace
}  // namespace quillrow
