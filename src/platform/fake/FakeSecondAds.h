#pragma once
// The second ad network for tests and the sim.
//
// By default initialisation succeeds, the banner and every placement load, and
// every show is watched to the end. A test can make initialisation fail with an
// error kind and message, make loads fail, or make shows end skipped. A
// placement is loaded after a successful load until it is shown; showing one that
// is not loaded reports at once that it was not watched to the end.
//
// As with the primary network, deferred mode holds every report until
// DeliverPending(), and every call is logged as a short line.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/fake/PendingCalls.h"

namespace quillrow {

class FakeSecondAds final : public SecondAds {
public:
	void Initialize(std::string_view gameId, bool testMode,
		std::function<void(SecondAdsInitError, std::string)> done) override;
	void SetBannerPosition(bool atTop) override;
	void LoadBanner(std::string_view placement, std::function<void()> loaded,
		std::function<void(std::string)> failed) override;
	bool IsBannerLoaded() const override { return _bannerLoaded; }
	void ShowBanner(std::string_view placement) override;
	void HideBanner() override;
	void Load(std::string_view placement, std::function<void(std::string, bool)> done) override;
	void Show(std::string_view placement, std::function<void(std::string, bool)> finished) override;

	void SetInitResult(SecondAdsInitError error, std::string message);
	void SetLoadSucceeds(bool succeeds) { _loadSucceeds = succeeds; }
	void SetBannerLoads(bool loads) { _bannerLoads = loads; }
	// Shows from now on end watched to the end (true) or skipped (false).
	void SetShowCompletes(bool completes) { _showCompletes = completes; }

	void SetDeferred(bool deferred) { _deferred = deferred; }
	int DeliverPending() { return _pending.DeliverAll(); }
	int PendingCount() const { return _pending.Count(); }

	bool IsLoaded(std::string_view placement) const;
	bool IsBannerShown() const { return _bannerShown; }
	bool IsBannerAtTop() const { return _bannerAtTop; }
	const std::vector<std::string>& Calls() const { return _calls; }
	void ClearCalls() { _calls.clear(); }

private:
	void Report(std::function<void()> call);

	SecondAdsInitError _initError = SecondAdsInitError::None;
	std::string _initMessage;
	bool _loadSucceeds = true;
	bool _bannerLoads = true;
	bool _showCompletes = true;
	bool _deferred = false;
	bool _bannerLoaded = false;
	bool _bannerShown = false;
	bool _bannerAtTop = false;
	std::set<std::string, std::less<>> _loaded;
	PendingCalls _pending;
	std::vector<std::string> _calls;
};

}  // namespace quillrow
