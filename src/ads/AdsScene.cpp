/*
 * Creates both ad managers under the given node and copies the ad ids into their settings. The ids
 * of both platforms are handed over, because each manager picks its own platform's set in Start;
 * the settings must therefore be filled before Start runs.
 */
#include "ads/AdsScene.h"

#include "ads/AdSettings.h"
#include "ads/AdsManager.h"
#include "ads/FallbackAdsManager.h"
#include "engine/World.h"

namespace quillrow {

void BuildAdManagers(World& world, Node& managers) {
	namespace ids = ad_settings;
	AdsManager& ads = world.CreateNode("AdsManager", &managers).AddComponent<AdsManager>();
	ads.useTestId = ids::UseTestId;
	ads._androidBannerID = ids::AndroidBannerID;
	ads._androidRewardVideoID = ids::AndroidRewardVideoID;
	ads._androidInterstitialID = ids::AndroidInterstitialID;
	ads._splashAndroidInterstitialID = ids::SplashAndroidInterstitialID;
	ads._iosBannerID = ids::IOSBannerID;
	ads._iosRewardVideoID = ids::IOSRewardVideoID;
	ads._iosInterstitialID = ids::IOSInterstitialID;
	ads._splashIOSInterstitialID = ids::SplashIOSInterstitialID;
	ads._testBannerID = ids::TestBannerID;
	ads._testRewardVideoID = ids::TestRewardVideoID;
	ads._testInterstitialID = ids::TestInterstitialID;
	ads.requestKeyword = ids::RequestKeyword;

	FallbackAdsManager& fallback =
		world.CreateNode("FallbackAdsManager", &managers).AddComponent<FallbackAdsManager>();
	// Only the app ids are set here; the placement ids stay as the component has them.
	fallback.AndroidAppID = ids::FallbackAndroidAppID;
	fallback.IOSAppID = ids::FallbackIOSAppID;
}

}  // namespace quillrow
