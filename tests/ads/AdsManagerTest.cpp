// What the ad layer asks of the two networks, as their call logs show it: the ids
// of the platform it runs on (or the test units), the keyword on every request, the
// second network standing in for a banner and an interstitial, and a continuation
// that runs at once when nothing is ready.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/FallbackAdsManager.h"
#include "app/GameScene.h"
#include "platform/fake/FakePlatform.h"

namespace quillrow {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Building the scene is left to each test through Start, so answers can be scripted on the fake
// networks, or a manager changed, before the first frame.
class AdsManagerTest : public ::testing::Test {
protected:
	AdsManagerTest() { fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1"); }
	// The single frame at the end lets the managers start; before it they are only built.
	void Start() {
		world = std::make_unique<World>(fake.GetPlatform());
		BuildGameScene(*world);
		Seconds(1.0 / 60);
	}
	// Runs 60 steps a second, rounded to the nearest and never fewer than one: 0.1 gives 6 steps.
	// The clock moves before each step, so the world sees the new time in that step.
	void Seconds(double s) {
		for (int i = 0; i < std::max(1, static_cast<int>(s * 60 + 0.5)); ++i) {
			fake.clock.AdvanceSeconds(1.0 / 60);
			world->Step(1.0 / 60);
		}
	}
	AdsManager& Ads() { return *AdsManager::Inst(); }

	// Declared before the world so that it is destroyed after it; the world holds the platform
	// this fake hands out.
	FakePlatform fake;
	std::unique_ptr<World> world;
};

TEST_F(AdsManagerTest, AsksWithTheUnitsOfThePlatformItRunsOn) {
	struct Case {
		const char* platform;
		const char* rewardedLoad;
		const char* secondInit;
		bool pauses;
	};
	// The LinuxPlayer row expects the same units as Android: a platform that is not the iPhone
	// falls back to those.
	const Case cases[] = {
		{"Android", "Load Rewarded quillrow-android/rewarded-7312 puzzle", "Initialize 5819304", false},
		{"IPhonePlayer", "Load Rewarded quillrow-ios/rewarded-8412 puzzle", "Initialize 5819305", true},
		{"LinuxPlayer", "Load Rewarded quillrow-android/rewarded-7312 puzzle", "Initialize 5819304", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.platform);
		FakePlatform platform;
		// Each case has its own platform and world, and the name is set before the scene is built
		// so that the managers see it when they start.
		platform.links.SetPlatformName(c.platform);
		World w(platform.GetPlatform());
		BuildGameScene(w);
		w.Step(1.0 / 60);
		AdsManager::Inst()->RequestAndLoadRewardedAd("FreeCoinsOnAd");
		EXPECT_THAT(platform.ads.Calls(), Contains(c.rewardedLoad));
		EXPECT_THAT(platform.secondAds.Calls(), Contains(c.secondInit));
		// Counted, not just looked for, so the call must come exactly once on the iPhone and not
		// at all on the others.
		EXPECT_EQ(std::count(platform.ads.Calls().begin(), platform.ads.Calls().end(), "SetAppPauseWhileShowing true"),
			c.pauses ? 1 : 0);
	}
}

TEST_F(AdsManagerTest, TestUnitsReplaceAllFourAndPutTheSecondNetworkInTestMode) {
	// Written out in place of Start(), because the flag has to be set between building the scene
	// and its first frame.
	world = std::make_unique<World>(fake.GetPlatform());
	BuildGameScene(*world);
	AdsManager::Inst()->useTestId = true;  // before the managers start
	Seconds(1.0 / 60);
	Ads().RequestAndLoadRewardedAd("FreeCoinsOnAd");
	Ads().RequestAndLoadInterstitialAd(true);
	Ads().RequestBannerAd();
	EXPECT_THAT(fake.ads.Calls(), Contains("Load Rewarded test/rewarded puzzle"));
	EXPECT_THAT(fake.ads.Calls(), Contains("Load Interstitial test/interstitial puzzle"));
	EXPECT_THAT(fake.ads.Calls(), Contains("CreateBanner test/banner 150 bottom"));
	EXPECT_THAT(fake.secondAds.Calls(), Contains("Initialize 5819304 test"));
}

TEST_F(AdsManagerTest, NothingReadyRunsTheContinuationAtOnceAndStartsASecondNetworkLoad) {
	// A load that is never answered keeps the second network from becoming ready.
	fake.secondAds.Script(FakeAdSlot::Interstitial, {FakeAdAnswer::Hang, 0});
	Start();
	// Drops what starting up logged, so the load found below can only come from the show call.
	fake.secondAds.ClearCalls();
	bool ran = false;
	Ads().ShowInterstitialAd("Loaded", [&] { ran = true; });
	EXPECT_TRUE(ran);
	EXPECT_THAT(fake.secondAds.Calls(), Contains("Load Interstitial_Android"));
}

TEST_F(AdsManagerTest, ALoadedSecondNetworkInterstitialWaitsUntilOneIsDue) {
	fake.secondAds.Script(FakeAdSlot::Interstitial, {FakeAdAnswer::Fill, 0});
	Start();
	// Even a fill with no delay needs some frames to arrive; the assertion after it guards the
	// rest of the test, which means nothing without a loaded ad.
	Seconds(0.1);
	ASSERT_TRUE(FallbackAdsManager::IsFallbackInterstitialLoad());
	bool ran = false;
	Ads().ShowInterstitialAd("Loaded", [&] { ran = true; });
	EXPECT_TRUE(ran) << "none was asked for: the second network's is kept";
	EXPECT_FALSE(fake.secondAds.Showing());
	// This request is what makes an interstitial due. The same show call that ran its continuation
	// at once above now holds it back until the ad has ended.
	Ads().RequestAndLoadInterstitialAd(false);  // the primary has none (no fill in 0.5 s)
	ran = false;
	Ads().ShowInterstitialAd("GameOver", [&] { ran = true; });
	EXPECT_FALSE(ran);
	EXPECT_EQ(fake.secondAds.Showing(), FakeAdSlot::Interstitial);
	fake.secondAds.CompleteShowing(SecondAdsShowState::Skipped);
	Seconds(1.0 / 60);
	EXPECT_TRUE(ran) << "any completion state ends the interstitial";
	// Showing uses the loaded ad up, so the next one needs a new load.
	EXPECT_FALSE(FallbackAdsManager::IsFallbackInterstitialLoad());
}

TEST_F(AdsManagerTest, AFailedPrimaryBannerGivesWayToTheSecondNetworksOnceItHasLoaded) {
	fake.secondAds.Script(FakeAdSlot::Banner, {FakeAdAnswer::Hang, 0});
	Start();
	Ads().RequestBannerAd();
	// Long enough for the primary banner to fail, which is what brings in the second network.
	Seconds(0.6);
	EXPECT_FALSE(Ads().IsBannerShown());
	EXPECT_FALSE(FallbackAdsManager::Inst()->IsBannerShown()) << "not loaded yet: a load is started instead";
	EXPECT_THAT(fake.secondAds.Calls(), Contains("LoadBanner Banner_Android"));
	EXPECT_THAT(fake.secondAds.Calls(), Not(Contains("ShowBanner Banner_Android")));

	fake.secondAds.Script(FakeAdSlot::Banner, {FakeAdAnswer::Fill, 0});
	FallbackAdsManager::Inst()->ShowBannerAd();  // loads
	Seconds(0.1);
	// With this request left hanging, the primary banner view stays alive and doesn't fail by
	// itself. The count going from 1 to 0 is then the work of the second network's ShowBannerAd.
	fake.ads.Script(FakeAdSlot::Banner, {FakeAdAnswer::Hang, 0});
	Ads().RequestBannerAd();
	EXPECT_EQ(fake.ads.LiveBannerCount(), 1);
	FallbackAdsManager::Inst()->ShowBannerAd();
	EXPECT_TRUE(FallbackAdsManager::Inst()->IsBannerShown());
	EXPECT_EQ(fake.ads.LiveBannerCount(), 0) << "the primary banner view goes";
}

}  // namespace
}  // namespace quillrow
