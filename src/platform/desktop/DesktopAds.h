#pragma once
// The two ad networks on the desktop, simulated: no ad network is reached and no
// real advertisement is ever shown.
//
// A full-screen ad is a card over everything, clearly labelled as a simulated
// advertisement of the primary or the second network, with a countdown and a
// close button (SimulatedAdCard.Close_Btn_Click). An interstitial can be closed
// once its countdown has run out. A rewarded ad can be closed at any time, but
// only one watched to the end of its countdown earns its reward. A banner is a
// labelled strip along the bottom edge that leaves every tap to the game below it.
// Every load fills after a short wait; reports reach the game at its next
// DeliverReports, as from a real network.
//
// With the ads off (`quillrow --ads off`) interstitials and banners never fill,
// and a rewarded ad completes at once without showing anything, so that play is
// never held up.
//
// The card and the strip are the simulated ones of platform/simulated/SimulatedAdCard.h,
// nodes of the running World built above everything else; they hold no game rules.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "platform/ads.h"

namespace quillrow {

class Node;

enum class DesktopAdsMode { Simulated, Off };

// Reports that wait for their time, on the running World's clock.
class DesktopAdReports {
public:
	void After(double seconds, std::function<void()> report);
	void Deliver();

private:
	struct Report {
		double due = 0;
		std::function<void()> run;
	};
	std::vector<Report> _reports;
};

class DesktopPrimaryAds final : public PrimaryAds {
public:
	explicit DesktopPrimaryAds(DesktopAdsMode mode);
	~DesktopPrimaryAds() override;

	void Initialize(std::function<void()> done) override;
	void SetAppPauseWhileShowing(bool) override {}
	int AdaptiveBannerHeight() const override;
	std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, int height, bool atTop) override;
	void Load(AdKind kind, std::string_view unitId, std::string_view keyword,
		std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) override;
	void DeliverReports() override;

	// The shared part of the ads handed out (defined in the .cpp).
	struct State;

private:
	std::shared_ptr<State> _state;
};

class DesktopSecondAds final : public SecondAds {
public:
	explicit DesktopSecondAds(DesktopAdsMode mode);
	~DesktopSecondAds() override;

	void Initialize(std::string_view gameId, bool testMode, std::weak_ptr<SecondAdsInitListener> listener) override;
	void SetBannerPosition(bool) override {}
	void LoadBanner(std::string_view placement, std::function<void()> loaded,
		std::function<void(std::string)> failed) override;
	bool IsBannerLoaded() const override { return _bannerLoaded; }
	void ShowBanner(std::string_view placement) override;
	void HideBanner() override;
	void Load(std::string_view placement, std::weak_ptr<SecondAdsLoadListener> listener) override;
	void Show(std::string_view placement, std::weak_ptr<SecondAdsShowListener> listener) override;
	void DeliverReports() override { _reports.Deliver(); }

private:
	DesktopAdsMode _mode;
	DesktopAdReports _reports;
	bool _bannerLoaded = false;
	std::set<std::string, std::less<>> _loaded;
	Ref<Node> _banner;
	std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace quillrow
