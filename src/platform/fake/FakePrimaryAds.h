#pragma once
// The primary ad network for tests and the sim.
//
// Loads are answered as the script says (FakeAdScript.h: no fill after 0.5 s
// unless told otherwise; every load fails while the network is unreachable). A
// full-screen ad that the game shows stays on screen until the test ends it:
// closed early (no reward), earned (the reward report, then closed), or failed to
// show. Every report arrives at the game's next DeliverReports.
//
// Every call is logged as a short line ("Load Rewarded unit keyword", "Show
// Interstitial", "CreateBanner unit bottom", ...) for tests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/fake/FakeAdScript.h"

namespace quillrow {

class FakePrimaryAds final : public PrimaryAds {
public:
	// `now`: the seconds the reports are timed by; `reachable`: whether the network
	// can be reached (always, when none is given).
	explicit FakePrimaryAds(std::function<double()> now = {}, std::function<bool()> reachable = {});
	~FakePrimaryAds() override;

	void Initialize(std::function<void()> done) override;
	void SetAppPauseWhileShowing(bool pause) override;
	int AdaptiveBannerHeight() const override;
	std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, int height, bool atTop) override;
	void Load(AdKind kind, std::string_view unitId, std::string_view keyword,
		std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) override;
	void DeliverReports() override;

	// How later loads of this kind are answered.
	void Script(FakeAdSlot slot, FakeAdScript script);
	// The time the reports go by, for a test without a clock.
	void SetTime(double seconds);

	// The full-screen ad on screen, if any.
	std::optional<AdKind> Showing() const;
	// End the ad on screen; false when there is none (EarnShowing: or it is not a
	// rewarded ad), and nothing happens then.
	bool CloseShowing();
	bool EarnShowing();
	bool FailShowing();
	// Every ad loaded and not yet shown can no longer be shown.
	void ExpireLoadedAds();

	const std::vector<std::string>& Calls() const;
	void ClearCalls();
	int PendingReports() const;
	// Banner views made and not yet destroyed.
	int LiveBannerCount() const;

	// The records shared with the ads and banners handed out (defined in the .cpp).
	struct State;

private:
	std::shared_ptr<State> _state;
};

}  // namespace quillrow
