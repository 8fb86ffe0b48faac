/*
 * Lets a script start ad requests and read back what the player would see of them. The calls go
 * through AdsManager, which may turn to the second network by itself, so the dump reads both
 * managers. Network reports are delivered in AdsManager's Update, so a dump right after a call may
 * not show its outcome yet.
 */
#include "ads/AdsScript.h"

#include "ads/AdsManager.h"
#include "ads/FallbackAdsManager.h"
#include "engine/ScriptTable.h"

namespace quillrow {
namespace {

AdsManager& Ads(ScriptDriver& driver) { return ScriptInstance<AdsManager>(driver, "AdsManager"); }

// The primary network wins if both report an ad; null means neither does.
nlohmann::ordered_json Showing(const AdsManager* ads, const FallbackAdsManager* fallback) {
	if (ads && ads->Showing())
		return {{"network", "primary"}, {"kind", *ads->Showing() == AdKind::Rewarded ? "rewarded" : "interstitial"}};
	if (fallback && !fallback->Showing().empty())
		return {{"network", "fallback"}, {"kind", fallback->Showing()}};
	return nullptr;
}

}  // namespace

void RegisterAdsScript(ScriptTable& table) {
	table.AddDumpField("ads", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		// Before the start both pointers stay null, so the dump reads null, "none", false and
		// null.
		const AdsManager* ads = driver.IsStarted() ? AdsManager::Inst() : nullptr;
		const FallbackAdsManager* fallback = driver.IsStarted() ? FallbackAdsManager::Inst() : nullptr;
		nlohmann::ordered_json out = nlohmann::ordered_json::object();
		out["showing"] = Showing(ads, fallback);
		// A primary banner counts only once loaded; one still being fetched does not hide the
		// fallback's.
		out["banner"] = ads && ads->IsBannerShown()              ? "primary"
		                : fallback && fallback->IsBannerShown() ? "fallback"
		                                                        : "none";
		out["loaderPanel"] = driver.IsStarted() && AdsManager::IsLoaderPanelUp();
		// The type outlives its ad: closing or failing does not clear it, only the next rewarded
		// request replaces it.
		if (ads && !ads->RewardType().empty())
			out["rewardType"] = ads->RewardType();
		else
			out["rewardType"] = nullptr;
		return out;
	});

	table.AddCall("AdsManager.RequestAndLoadRewardedAd", "TYPE", [](ScriptDriver& driver, const ScriptArgs& args) {
		AdsManager& ads = Ads(driver);
		args.Need(1, "TYPE");
		ads.RequestAndLoadRewardedAd(std::string(args[0]));
	});
	table.AddCall("AdsManager.ShowInterstitialAd", "TYPE", [](ScriptDriver& driver, const ScriptArgs& args) {
		AdsManager& ads = Ads(driver);
		args.Need(1, "TYPE");
		// With no continuation, nothing follows the ad, except that closing a "Splash" one still
		// sets the stored count to 1.
		ads.ShowInterstitialAd(std::string(args[0]), {});
	});
	table.AddCall("AdsManager.RequestAndLoadInterstitialAd", "true|false",
		[](ScriptDriver& driver, const ScriptArgs& args) {
			AdsManager& ads = Ads(driver);
			args.Need(1, "true|false");
			ads.RequestAndLoadInterstitialAd(args.Bool(0));
		});
	table.AddCall("AdsManager.RequestBannerAd", "", [](ScriptDriver& driver, const ScriptArgs& args) {
		AdsManager& ads = Ads(driver);
		args.Need(0, "");
		ads.RequestBannerAd();
	});
}

}  // namespace quillrow
