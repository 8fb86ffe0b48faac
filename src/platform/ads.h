#pragma once
// The two ad networks. On the desktop both are simulated on screen and labelled as
// such; the fakes record what they were asked and report what a test tells them to.
//
// Every report may come at once or on a later frame; the game acts on them on the
// main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow {

// A full-screen ad (interstitial or rewarded) of the primary network.
class FullScreenAd {
public:
	virtual ~FullScreenAd() = default;
	virtual bool CanShowAd() const = 0;
	// Shows the ad. `earned` is called when the player has earned the reward (rewarded
	// ads only); `closed` when the full-screen content has closed.
	virtual void Show(std::function<void()> earned, std::function<void()> closed) = 0;
};

class BannerView {
public:
	virtual ~BannerView() = default;
	virtual void Load(std::function<void()> loaded, std::function<void(std::string)> failed) = 0;
};

enum class AdKind { Interstitial, Rewarded };

class PrimaryAds {
public:
	virtual ~PrimaryAds() = default;
	virtual void Initialize(std::function<void()> done) = 0;
	// Anchored adaptive banner height in pixels for the full screen width.
	virtual int BannerHeight() const = 0;
	virtual std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, bool atTop) = 0;
	// Loads an ad; `done` gets the ad, or null and an error text.
	virtual void Load(AdKind kind, std::string_view unitId, std::string_view keyword,
		std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) = 0;
};

// The second network: placements by name.
enum class SecondAdsInitError { None, Internal, InvalidArgument, AdBlockerDetected };

class SecondAds {
public:
	virtual ~SecondAds() = default;
	virtual void Initialize(std::string_view gameId, bool testMode,
		std::function<void(SecondAdsInitError, std::string)> done) = 0;
	virtual void SetBannerPosition(bool atTop) = 0;
	virtual void LoadBanner(std::string_view placement, std::function<void()> loaded,
		std::function<void(std::string)> failed) = 0;
	virtual bool IsBannerLoaded() const = 0;
	virtual void ShowBanner(std::string_view placement) = 0;
	virtual void HideBanner() = 0;
	virtual void Load(std::string_view placement,
		std::function<void(std::string /*placement*/, bool /*ok*/)> done) = 0;
	// `finished` gets the placement and whether the ad was watched to the end.
	virtual void Show(std::string_view placement,
		std::function<void(std::string, bool)> finished) = 0;
};

}  // namespace quillrow
