// The coins a won level pays, by the advanced "LoadingLevel": fixed up to 49, then
// drawn from a small range that every value of it can come out of.

#include <set>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "ui/LevelCompletePopUp.h"

namespace quillrow {
namespace {

TEST(LevelReward, FixedValuesFollowTheTable) {
	struct Case {
		int loadingLevel;
		int reward;
	};
	const Case cases[] = {{2, 14}, {3, 16}, {10, 23}, {19, 32}, {20, 28}, {49, 28}};
	Random random(7);
	for (const Case& c : cases)
		EXPECT_EQ(LevelCompletePopUp::LevelReward(c.loadingLevel, random), c.reward) << c.loadingLevel;
}

TEST(LevelReward, DrawnValuesCoverTheirWholeRangeAndNoMore) {
	struct Case {
		int loadingLevel;
		std::set<int> rewards;
	};
	const Case cases[] = {{50, {29, 30}}, {99, {29, 30}}, {100, {33, 34, 35, 36}}, {458, {33, 34, 35, 36}}};
	for (const Case& c : cases) {
		Random random(11);
		std::set<int> seen;
		for (int i = 0; i < 400; ++i)
			seen.insert(LevelCompletePopUp::LevelReward(c.loadingLevel, random));
		EXPECT_EQ(seen, c.rewards) << c.loadingLevel;
	}
}

}  // namespace
}  // namespace quillrow
