// The launch interstitial comes on every other start, and the count that decides it
// lives in the store from one start to the next: the first start of an install asks
// for none, the second asks 0.8 s in, a start after one was shown skips it, and a
// start on which none could be shown leaves the next start to try again.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {
namespace {


// One start of the app on a store that outlives it.
class Start {
public:
	explicit Start(FakePrefs& store, bool fills) {
		fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1");
		if (fills)
			fake.ads.Script(FakeAdSlot::Interstitial, {FakeAdAnswer::Fill, 0.2});
		Platform platform = fake.GetPlatform();
		platform.prefs = &store;
		world = std::make_unique<World>(platform);
		BuildGameScene(*world);
	}
	void Seconds(double s) {
		for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
			fake.clock.AdvanceSeconds(1.0 / 60);
			world->Step(1.0 / 60);
		}
	}
	int InterstitialLoads() const {
		int loads = 0;
		for (const std::string& call : fake.ads.Calls())
			loads += call.starts_with("Load Interstitial");
		return loads;
	}

	FakePlatform fake;
	std::unique_ptr<World> world;
};

TEST(LaunchInterstitial, ComesOnEveryOtherStartAndRetriesWhenNoneWasShown) {
	FakePrefs store;
	{
		Start first(store, true);
		first.Seconds(2);
		EXPECT_EQ(first.InterstitialLoads(), 0) << "a fresh install shows none on its first start";
		EXPECT_EQ(AdsManager::SplashInterstitialShowCount(), 2);
	}
	{
		Start second(store, true);
		second.Seconds(0.75);
		EXPECT_EQ(second.InterstitialLoads(), 0);
		second.Seconds(0.1);
		EXPECT_EQ(second.InterstitialLoads(), 1) << "asked for 0.8 s in";
		second.Seconds(0.4);
		ASSERT_EQ(second.fake.ads.Showing(), AdKind::Interstitial);
		EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Launch);
		second.fake.ads.CloseShowing();
		second.Seconds(0.7);
		EXPECT_EQ(AdsManager::SplashInterstitialShowCount(), 1);
		EXPECT_EQ(GeneralDataManager::ActiveScreen(), Screens::Home) << "its closing ends the launch screen";
	}
	{
		Start third(store, true);
		third.Seconds(2);
		EXPECT_EQ(third.InterstitialLoads(), 0) << "the start after one was shown skips it";
		EXPECT_EQ(AdsManager::SplashInterstitialShowCount(), 2);
	}
	{
		Start fourth(store, false);  // the network has nothing this time
		fourth.Seconds(9);
		EXPECT_EQ(fourth.InterstitialLoads(), 1);
		EXPECT_FALSE(fourth.fake.ads.Showing());
		EXPECT_EQ(AdsManager::SplashInterstitialShowCount(), 2) << "none shown: the next start tries again";
	}
	{
		Start fifth(store, true);
		fifth.Seconds(1);
		EXPECT_EQ(fifth.InterstitialLoads(), 1);
	}
}

}  // namespace
}  // namespace quillrow
