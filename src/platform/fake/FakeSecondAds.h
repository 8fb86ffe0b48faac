#pragma once
// The second ad network for tests and the sim.
//
// Initialisation succeeds unless a test makes it fail. Loads are answered as the
// script says (FakeAdScript.h); a placement whose name has "Reward" in it is a
// rewarded placement, any other an interstitial. A loaded placement stays loaded
// until it is shown. A shown ad stays on screen until the test ends it with a
// completion state or a failure to show; showing one that is not loaded reports a
// failure to show. Every report arrives at the game's next DeliverReports.
//
// Every call is logged as a short line ("Load Rewarded_Android", "Show ...").

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/fake/FakeAdScript.h"

namespace quillrow {

class FakeSecondAds final : public SecondAds {
public:
	explicit FakeSecondAds(std::function<double()> now = {}, std::function<bool()> reachable = {});

	void Initialize(std::string_view gameId, bool testMode, std::weak_ptr<SecondAdsInitListener> listener) override;
	void SetBannerPosition(bool atTop) override;
	void LoadBanner(std::string_view placement, std::function<void()> loaded,
		std::function<void(std::string)> failed) override;
	bool IsBannerLoaded() const override { return _bannerLoaded; }
	void ShowBanner(std::string_view placement) override;
	void HideBanner() override;
	void Load(std::string_view placement, std::weak_ptr<SecondAdsLoadListener> listener) override;
	void Show(std::string_view placement, std::weak_ptr<SecondAdsShowListener> listener) override;
	void DeliverReports() override { _reports.Deliver(); }

	// Initialisation from now on succeeds, or fails with this error and message.
	void SetInitResult(std::optional<SecondAdsInitError> error, std::string message = {});
	void Script(FakeAdSlot slot, FakeAdScript script) { _scripts.Of(slot) = script; }
	void SetTime(double seconds) { _reports.SetTime(seconds); }

	// The full-screen ad on screen: whether it is a rewarded one.
	std::optional<FakeAdSlot> Showing() const;
	// End the ad on screen; false when none is showing.
	bool CompleteShowing(SecondAdsShowState state);
	bool FailShowing();

	bool IsLoaded(std::string_view placement) const;
	bool IsBannerShown() const { return _bannerShown; }
	const std::vector<std::string>& Calls() const { return _calls; }
	void ClearCalls() { _calls.clear(); }
	int PendingReports() const { return _reports.Count(); }

private:
	struct OnScreen {
		std::string placement;
		FakeAdSlot slot = FakeAdSlot::Interstitial;
		std::weak_ptr<SecondAdsShowListener> listener;
	};
	static FakeAdSlot SlotOf(std::string_view placement);
	bool Reachable() const { return !_reachable || _reachable(); }

	TimedReports _reports;
	std::function<bool()> _reachable;
	FakeAdScripts _scripts;
	std::optional<SecondAdsInitError> _initError;
	std::string _initMessage;
	bool _bannerLoaded = false;
	bool _bannerShown = false;
	std::set<std::string, std::less<>> _loaded;
	std::optional<OnScreen> _showing;
	std::vector<std::string> _calls;
};

}  // namespace quillrow
