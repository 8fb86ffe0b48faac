#pragma once
// The two ad networks the game shows its advertisements from.
//
// The primary network serves a banner, interstitials and rewarded ads by unit id;
// the second network serves a banner and full-screen ads by placement name. Both
// answer later, never inside the call that asked: every report (initialised,
// loaded, failed, earned, closed, completed) waits in the network until the game
// calls DeliverReports on the main thread, once a frame. That is where a network
// that answers on its own threads hands its answers over to the game.
//
// On the desktop both networks are simulated on screen and clearly labelled as
// such; the fakes for tests answer the way a script tells them to.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow {

// --- The primary network ------------------------------------------------------

// A loaded full-screen ad (interstitial or rewarded). Dropping the handle
// destroys the ad; reports of a show already under way still arrive.
class FullScreenAd {
public:
	virtual ~FullScreenAd() = default;
	// True once loaded, false once shown (or expired).
	virtual bool CanShowAd() const = 0;
	// Shows the ad. `earned`: the player has earned the reward (rewarded ads only);
	// `closed`: the full-screen content has closed; `failed`: it could not be shown
	// (nothing else is reported then).
	virtual void Show(std::function<void()> earned, std::function<void()> closed,
		std::function<void(std::string)> failed) = 0;
};

// A banner at the bottom of the screen. Destroying the view removes the banner.
class BannerView {
public:
	virtual ~BannerView() = default;
	virtual void Load(std::string_view keyword, std::function<void()> loaded,
		std::function<void(std::string)> failed) = 0;
};

enum class AdKind { Interstitial, Rewarded };

class PrimaryAds {
public:
	virtual ~PrimaryAds() = default;
	// Starts the network; nothing waits for it.
	virtual void Initialize(std::function<void()> done) = 0;
	// On iOS the app is paused while a full-screen ad is up.
	virtual void SetAppPauseWhileShowing(bool pause) = 0;
	// The anchored adaptive banner height, in pixels, for the full screen width.
	virtual int AdaptiveBannerHeight() const = 0;
	virtual std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, int height, bool atTop) = 0;
	// Loads a full-screen ad with a request carrying `keyword`; `done` gets the ad,
	// or null and an error text.
	virtual void Load(AdKind kind, std::string_view unitId, std::string_view keyword,
		std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) = 0;
	// Runs the reports that have come in; the game calls it once a frame.
	virtual void DeliverReports() = 0;
};

// --- The second network -------------------------------------------------------

enum class SecondAdsInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
// How a show of the second network ended.
enum class SecondAdsShowState { Skipped, Completed, Unknown };

// The name the network gives an initialisation error ("INTERNAL_ERROR", ...).
inline std::string_view SecondAdsInitErrorName(SecondAdsInitError error) {
	switch (error) {
		case SecondAdsInitError::Unknown: return "UNKNOWN";
		case SecondAdsInitError::InternalError: return "INTERNAL_ERROR";
		case SecondAdsInitError::InvalidArgument: return "INVALID_ARGUMENT";
		case SecondAdsInitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
	}
	return "UNKNOWN";
}

class SecondAdsInitListener {
public:
	virtual ~SecondAdsInitListener() = default;
	virtual void OnInitializationComplete() = 0;
	virtual void OnInitializationFailed(SecondAdsInitError error, const std::string& message) = 0;
};

class SecondAdsLoadListener {
public:
	virtual ~SecondAdsLoadListener() = default;
	virtual void OnAdLoaded(const std::string& placement) = 0;
	virtual void OnAdFailedToLoad(const std::string& placement, const std::string& message) = 0;
};

class SecondAdsShowListener {
public:
	virtual ~SecondAdsShowListener() = default;
	virtual void OnShowFailure(const std::string& placement, const std::string& message) = 0;
	virtual void OnShowStart(const std::string& placement) = 0;
	virtual void OnShowClick(const std::string& placement) = 0;
	virtual void OnShowComplete(const std::string& placement, SecondAdsShowState state) = 0;
};

// Listeners are held weakly: one that has gone hears nothing.
class SecondAds {
public:
	virtual ~SecondAds() = default;
	virtual void Initialize(std::string_view gameId, bool testMode, std::weak_ptr<SecondAdsInitListener> listener) = 0;
	virtual void SetBannerPosition(bool atTop) = 0;
	virtual void LoadBanner(std::string_view placement, std::function<void()> loaded,
		std::function<void(std::string)> failed) = 0;
	virtual bool IsBannerLoaded() const = 0;
	virtual void ShowBanner(std::string_view placement) = 0;
	// Hides the banner; it stays loaded.
	virtual void HideBanner() = 0;
	virtual void Load(std::string_view placement, std::weak_ptr<SecondAdsLoadListener> listener) = 0;
	virtual void Show(std::string_view placement, std::weak_ptr<SecondAdsShowListener> listener) = 0;
	// Runs the reports that have come in; the game calls it once a frame.
	virtual void DeliverReports() = 0;
};

}  // namespace quillrow
