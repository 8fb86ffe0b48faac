#pragma once
// The primary ad network for tests and the sim.
//
// By default everything works: initialisation completes, every banner and every
// full-screen ad loads, and every ad is watched to the end (a rewarded one
// reports the reward before it closes). A test changes that per kind of ad:
// loads that fail with an error text, ads closed early (no reward), ads whose
// showing fails (no report at all), or loaded ads that have expired and can no
// longer be shown.
//
// In deferred mode every report (initialised, loaded, failed, earned, closed) is
// held until DeliverPending(), the way a real network answers on a later frame.
// The outcome of a load or a show is fixed when it is asked for.
//
// Every call is logged as a short line ("Load Rewarded unit keyword", "Show
// Interstitial", "CreateBanner unit bottom", ...) for tests and the sim's dump.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/fake/PendingCalls.h"

namespace quillrow {

class FakePrimaryAds final : public PrimaryAds {
public:
	enum class ShowOutcome {
		WatchedToEnd,  // rewarded: earned, then closed; interstitial: closed
		ClosedEarly,   // closed without the reward
		FailsToShow,   // nothing is reported; the ad cannot be shown again
	};

	FakePrimaryAds();
	~FakePrimaryAds() override;

	void Initialize(std::function<void()> done) override;
	int BannerHeight() const override;
	std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, bool atTop) override;
	void Load(AdKind kind, std::string_view unitId, std::string_view keyword,
		std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) override;

	// Loads of this kind asked from now on fail with `error`, or succeed again.
	void SetLoadFails(AdKind kind, std::string error);
	void SetLoadSucceeds(AdKind kind);
	void SetShowOutcome(AdKind kind, ShowOutcome outcome);
	void SetBannerLoads(bool loads, std::string error = "No fill");
	void SetBannerHeight(int pixels);
	// Every ad loaded so far and not yet shown reports that it can no longer be shown.
	void ExpireLoadedAds();

	void SetDeferred(bool deferred);
	int DeliverPending();
	int PendingCount() const;

	const std::vector<std::string>& Calls() const;
	void ClearCalls();
	// Banner views made and not yet destroyed.
	int LiveBannerCount() const;

	// The records shared with the ads and banners handed out (defined in the .cpp).
	struct State;

private:
	std::shared_ptr<State> _state;
};

}  // namespace quillrow
