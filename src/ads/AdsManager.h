#pragma once
// AdsManager: the primary ad network's banner, the interstitials between screens
// (and the launch interstitial on every other start) and the rewarded videos that
// pay for boosters, continues and popup rewards. When the primary network has
// nothing to show it turns to the second network (FallbackAdsManager).
//
// It owns the one reward dispatch: every rewarded request carries a reward type,
// and Give_Reward turns the latest one into the call that grants it, on the
// popup or board that is open at that moment; nothing is granted when it has
// closed meanwhile.
//
// A rewarded request puts up the ad-loader panel; the panel hides itself after
// 12 s, and an ad that loads after that waits for the next request. The network's
// reports are taken on the main thread, once a frame, and most are acted on
// after a short delay of the main loop (MainLoopDelay).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Singleton.h"
#include "platform/ads.h"

namespace quillrow {

class AdsManager : public SingletonComponent<AdsManager> {
public:
	static constexpr double MainLoopDelay = 0.08;
	// The launch interstitial is requested this long after the start.
	static constexpr double SplashRequestDelay = 0.8;
	// With no network the loader panel goes this long after the toast.
	static constexpr double OfflinePanelSeconds = 0.1;
	// A rewarded load that has not answered after this long counts as no fill, so
	// a network that never answers does not hold every later request back (the ad
	// networks' own guidance allows a load some tens of seconds).
	static constexpr double RewardedLoadTimeout = 30;
	static constexpr int TargetFrameRate = 1000;

	// Stored: 1 or 2; a launch interstitial is requested on a start that reads 2.
	static int SplashInterstitialShowCount();
	static void SetSplashInterstitialShowCount(int value);

	// Settings (the scene fills them from ads/AdSettings.h).
	bool useTestId = false;
	std::string _androidBannerID, _androidRewardVideoID, _androidInterstitialID, _splashAndroidInterstitialID;
	std::string _iosBannerID, _iosRewardVideoID, _iosInterstitialID, _splashIOSInterstitialID;
	std::string _testBannerID, _testRewardVideoID, _testInterstitialID;
	std::string requestKeyword;

	void RequestBannerAd();
	void RequestAndLoadInterstitialAd(bool isSplash);
	// Shows an interstitial of `type` ("Splash", "Loaded", "GameOver", "LevelComp")
	// if one is ready and runs `callBack` when it closes; else runs it at once.
	void ShowInterstitialAd(const std::string& type, std::function<void()> callBack);
	// The same through the open manager; with none, `then` runs at once. What every
	// button that passes through an interstitial calls.
	static void AfterInterstitial(const std::string& type, std::function<void()> then);
	// The same for the popup `owner` leaving: `then` runs only while it is still
	// open. The continuation comes a moment after the ad has gone, and a button
	// pressed again in that moment has already left (and paid) through its own.
	static void AfterInterstitial(const Component& owner, const std::string& type, std::function<void()> then);
	// The rewarded flow for one reward type (RewardType::UndoOnAd, ...; the sim may
	// name any text, and a type without a grant pays nothing).
	void RequestAndLoadRewardedAd(std::string_view type);
	// Grants the reward of the latest rewarded request.
	void Give_Reward();
	// The end of any interstitial, of either network.
	void Interstitial_Close();
	// Destroys the primary network's banner view, if any (the second network's
	// banner takes its place).
	void DestroyBannerView();

	// The ad-loader panel that blocks the screen while a rewarded ad is fetched;
	// both networks read and hide it.
	static bool IsLoaderPanelUp();
	static void HideLoaderPanel();

	// What the player sees, for the sim and tests.
	const std::string& RewardType() const { return _rewardType; }
	// The primary network's full-screen ad on screen, if any.
	std::optional<AdKind> Showing() const { return _showing; }
	// A full-screen ad of either network is on screen: it covers the game and takes
	// its input, the back key included.
	static bool IsFullScreenAdUp();
	bool IsBannerShown() const { return _bannerView && _bannerLoaded; }
	const std::string& InterstitialType() const { return _interstitialType; }

protected:
	void Start() override;
	void Update() override;
	void OnDestroy() override;

private:
	PrimaryAds* Network() const;
	void ShowRewardedAd();
	void HandleRewardedAdClosed();
	void HandleRewardAdFailedToLoad();
	void HandleRewardedAdShowFailed();
	void Interstitial_OnAdClosed();

	std::string _bannerID, _rewardVideoID, _interstitialID, _splashInterstitialID;
	std::unique_ptr<BannerView> _bannerView;
	bool _bannerLoaded = false;
	int _bannerRequest = 0;  // tells the answer of a replaced banner from the current one
	std::unique_ptr<FullScreenAd> _interstitialAd;
	std::unique_ptr<FullScreenAd> _rewardAd;
	std::string _interstitialType;
	std::function<void()> _interstitialCallBack;
	bool _isRequestSend = false;
	std::string _rewardType;
	bool _isRewardRequestAlreadySend = false;
	int _rewardLoadRequest = 0;  // numbers the rewarded loads
	int _pendingRewardLoad = 0;  // the load still waiting for its answer, 0 when none
	std::optional<AdKind> _showing;
};

}  // namespace quillrow
