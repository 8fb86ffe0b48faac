// The reward popups on their own: the daily reward's amount is one of the eleven
// steps from 50 to 150, every one of them reachable, and the free-coin popup
// offers the fixed amount.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "ui/DailyRewardPopUp.h"
#include "ui/FreeCoinPopUp.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

TEST(RewardPopUpsTest, DailyRewardIsATenfoldStepFromFiftyToAHundredAndFiftyEachReachable) {
	std::set<int> seen;
	for (std::uint64_t seed = 1; seed <= 400; ++seed) {
		FakePlatform fake;
		World world(fake.GetPlatform(), seed);
		Node& root = world.Instantiate(DailyRewardPopUp::Build, nullptr, "DailyReward");
		const DailyRewardPopUp& popup = *root.GetComponent<DailyRewardPopUp>();
		const int reward = popup.Reward();
		ASSERT_EQ(reward % 10, 0) << "seed " << seed;
		ASSERT_GE(reward, 50) << "seed " << seed;
		ASSERT_LE(reward, 150) << "seed " << seed;
		EXPECT_EQ(popup.coinTxt.Get()->text->text, std::to_string(reward));
		EXPECT_FALSE(popup.closeBtn.Get()->IsShown()) << "the close button waits";
		seen.insert(reward);
	}
	EXPECT_EQ(seen.size(), 11u) << "every step from 50 to 150 comes up";
}

TEST(RewardPopUpsTest, FreeCoinPopUpOffersTheFreeCoins) {
	FakePlatform fake;
	World world(fake.GetPlatform());
	Node& root = world.Instantiate(FreeCoinPopUp::Build, nullptr, "FreeCoin");
	EXPECT_EQ(root.GetComponent<FreeCoinPopUp>()->coinTxt.Get()->text->text, "100") << "the free coins are 100";
}

}  // namespace
}  // namespace quillrow
