#pragma once
// FallbackAdsManager: the second ad network, standing in when the primary one has
// nothing to show. Its banner replaces a primary banner that failed to load, its
// interstitial is shown when one is due and the primary has none, and its rewarded
// video is shown when a primary rewarded load fails. It keeps one interstitial and
// one rewarded video loaded and says whether each is ready through two flags that
// AdsManager reads. A completed rewarded video grants the reward through
// AdsManager::Give_Reward, so the reward types are the same on both networks.
//
// A failed initialisation is written to the log, once, and nothing of this
// network loads by itself during that run.

#include <memory>
#include <string>

#include "engine/Singleton.h"
#include "platform/ads.h"

namespace quillrow {

// The network's reports for the interstitial placement.
class FallbackInterstitialAd final : public SecondAdsLoadListener,
									 public SecondAdsShowListener,
									 public std::enable_shared_from_this<FallbackInterstitialAd> {
public:
	void Load_Ad();
	void Show_Ad();

	void OnAdLoaded(const std::string& placement) override;
	void OnAdFailedToLoad(const std::string& placement, const std::string& message) override;
	void OnShowFailure(const std::string& placement, const std::string& message) override;
	void OnShowStart(const std::string& placement) override;
	void OnShowClick(const std::string& placement) override;
	void OnShowComplete(const std::string& placement, SecondAdsShowState state) override;
};

// The network's reports for the rewarded placement.
class FallbackRewardedAd final : public SecondAdsLoadListener,
								 public SecondAdsShowListener,
								 public std::enable_shared_from_this<FallbackRewardedAd> {
public:
	void Load_Ad();
	void Show_Ad();

	void OnAdLoaded(const std::string& placement) override;
	void OnAdFailedToLoad(const std::string& placement, const std::string& message) override;
	void OnShowFailure(const std::string& placement, const std::string& message) override;
	void OnShowStart(const std::string& placement) override;
	void OnShowClick(const std::string& placement) override;
	void OnShowComplete(const std::string& placement, SecondAdsShowState state) override;
};

class FallbackAdsManager : public SingletonComponent<FallbackAdsManager> {
public:
	// The game's placements on the network.
	static constexpr const char* AndroidBannerID = "Banner_Android";
	static constexpr const char* AndroidInterstitialID = "Interstitial_Android";
	static constexpr const char* AndroidRewardVideoID = "Rewarded_Android";
	static constexpr const char* IOSBannerID = "Banner_iOS";
	static constexpr const char* IOSInterstitialID = "Interstitial_iOS";
	static constexpr const char* IOSRewardVideoID = "Rewarded_iOS";
	// The start of the log line of a failed initialisation.
	static constexpr const char* InitFailedPrefix = "Fallback ad network initialisation failed: ";

	// Settings: the game's ids on the network (the scene fills them from ads/AdSettings.h).
	std::string AndroidAppID;
	std::string IOSAppID;

	// In use, chosen at start.
	std::string InterstitialID;
	std::string RewardVideoID;

	static bool IsFallbackInterstitialLoad();
	static void SetIsFallbackInterstitialLoad(bool value);
	static bool IsFallbackRewardVideoLoad();
	static void SetIsFallbackRewardVideoLoad(bool value);

	void ShowBannerAd();
	static void HideBannerAd();
	void Load_Interstitial_Ad();
	void Show_Interstitial_Ad();
	void Load_Reward_Ad();
	void Show_Reward_Ad();
	void OnInitializationComplete();
	void OnInitializationFailed(SecondAdsInitError error, const std::string& message);

	// What the player sees, for the sim and tests.
	bool IsBannerShown() const { return _bannerShown; }
	// The full-screen ad of this network on screen: "interstitial", "rewarded" or empty.
	const std::string& Showing() const { return _showing; }
	void SetShowing(std::string kind) { _showing = std::move(kind); }

protected:
	void Awake() override;
	void Start() override;
	void Update() override;

private:
	class InitReports;
	SecondAds* Network() const;
	void Load_Banner_Ad();
	// The two listeners load and show their own placement the same way.
	static void LoadPlacement(
		const std::string FallbackAdsManager::*placement, std::weak_ptr<SecondAdsLoadListener> listener);
	static void ShowPlacement(const std::string FallbackAdsManager::*placement, const char* kind,
		std::weak_ptr<SecondAdsShowListener> listener);

	std::string _appID;
	std::string _bannerID;
	std::shared_ptr<FallbackInterstitialAd> _interstitialAd;
	std::shared_ptr<FallbackRewardedAd> _rewardVideoAd;
	std::shared_ptr<InitReports> _initReports;
	bool _bannerShown = false;
	std::string _showing;

	friend class FallbackInterstitialAd;
	friend class FallbackRewardedAd;
};

}  // namespace quillrow
