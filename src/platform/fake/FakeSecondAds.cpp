/*
 * Plays an ad network by logging each request, settling its outcome from the script and the
 * network state, and queuing the answer in _reports, so that no listener runs inside the request
 * itself. A full-screen ad moves from _loaded to _showing when Show takes it, and stays there
 * until CompleteShowing or FailShowing clears it. The banner is tracked apart, by two flags.
 * Listeners are held weakly, and one that is gone at delivery hears nothing.
 */
#include "platform/fake/FakeSecondAds.h"

#include <utility>

namespace quillrow {

FakeSecondAds::FakeSecondAds(std::function<double()> now, std::function<bool()> reachable)
	: _reports(std::move(now)), _reachable(std::move(reachable)) {}

FakeAdSlot FakeSecondAds::SlotOf(std::string_view placement) {
	// The match is case-sensitive and may be anywhere in the name: "Rewarded_Android" is rewarded,
	// "rewarded" would be an interstitial.
	return placement.find("Reward") != std::string_view::npos ? FakeAdSlot::Rewarded : FakeAdSlot::Interstitial;
}

void FakeSecondAds::Initialize(std::string_view gameId, bool testMode, std::weak_ptr<SecondAdsInitListener> listener) {
	_calls.push_back("Initialize " + std::string(gameId) + (testMode ? " test" : ""));
	// The result is copied now, so a later SetInitResult does not change an answer already queued.
	_reports.After(0, [listener = std::move(listener), error = _initError, message = _initMessage] {
		const std::shared_ptr<SecondAdsInitListener> l = listener.lock();
		if (!l)
			return;
		if (error)
			l->OnInitializationFailed(*error, message);
		else
			l->OnInitializationComplete();
	});
}

void FakeSecondAds::SetBannerPosition(bool atTop) {
	_calls.push_back(atTop ? "SetBannerPosition top" : "SetBannerPosition bottom");
}

void FakeSecondAds::LoadBanner(std::string_view placement, std::function<void()> loaded,
	std::function<void(std::string)> failed) {
	_calls.push_back("LoadBanner " + std::string(placement));
	const FakeAdScript script = _scripts.banner;
	// A hanging load queues nothing, so neither callback is ever called.
	if (script.answer == FakeAdAnswer::Hang)
		return;
	if (script.answer == FakeAdAnswer::Fill && Reachable())
		_reports.After(script.seconds, [this, loaded = std::move(loaded)] {
			// Set before the callback, so that a ShowBanner called from it takes effect.
			_bannerLoaded = true;
			if (loaded)
				loaded();
		});
	else
		_reports.After(script.seconds, [failed = std::move(failed)] {
			if (failed)
				failed("No fill");
		});
}

void FakeSecondAds::ShowBanner(std::string_view placement) {
	_calls.push_back("ShowBanner " + std::string(placement));
	if (_bannerLoaded)
		_bannerShown = true;
}

void FakeSecondAds::HideBanner() {
	_calls.push_back("HideBanner");
	_bannerShown = false;
}

void FakeSecondAds::Load(std::string_view placement, std::weak_ptr<SecondAdsLoadListener> listener) {
	_calls.push_back("Load " + std::string(placement));
	const FakeAdScript script = _scripts.Of(SlotOf(placement));
	if (script.answer == FakeAdAnswer::Hang)
		return;
	// Reachability counts at the request; losing the network before the answer is due does not
	// turn a fill into a failure.
	const bool fills = script.answer == FakeAdAnswer::Fill && Reachable();
	_reports.After(script.seconds, [this, fills, name = std::string(placement), listener = std::move(listener)] {
		// Recorded even if the listener is gone, and before it is told, so that it can call Show
		// from OnAdLoaded. Loading a name twice leaves one entry, good for one show.
		if (fills)
			_loaded.insert(name);
		if (const std::shared_ptr<SecondAdsLoadListener> l = listener.lock()) {
			if (fills)
				l->OnAdLoaded(name);
			else
				l->OnAdFailedToLoad(name, "No fill");
		}
	});
}

void FakeSecondAds::Show(std::string_view placement, std::weak_ptr<SecondAdsShowListener> listener) {
	const bool ready = IsLoaded(placement);
	_calls.push_back("Show " + std::string(placement) + (ready ? "" : " (not loaded)"));
	const std::string name(placement);
	if (!ready) {
		_reports.After(0, [name, listener = std::move(listener)] {
			if (const std::shared_ptr<SecondAdsShowListener> l = listener.lock())
				l->OnShowFailure(name, "The placement is not ready");
		});
		return;
	}
	// The load is used up here, before OnShowStart is delivered; showing the placement again needs
	// a new Load.
	_loaded.erase(_loaded.find(placement));
	_showing = OnScreen{name, SlotOf(placement), listener};
	_reports.After(0, [name, listener] {
		if (const std::shared_ptr<SecondAdsShowListener> l = listener.lock())
			l->OnShowStart(name);
	});
}

void FakeSecondAds::SetInitResult(std::optional<SecondAdsInitError> error, std::string message) {
	_initError = error;
	_initMessage = std::move(message);
}

std::optional<FakeAdSlot> FakeSecondAds::Showing() const {
	if (!_showing)
		return std::nullopt;
	return _showing->slot;
}

bool FakeSecondAds::CompleteShowing(SecondAdsShowState state) {
	if (!_showing)
		return false;
	OnScreen ad = std::move(*_showing);
	// Cleared before the report is queued, so OnShowComplete finds the screen free for the next
	// ad.
	_showing.reset();
	_calls.push_back("Completed " + ad.placement);
	_reports.After(0, [ad = std::move(ad), state] {
		if (const std::shared_ptr<SecondAdsShowListener> l = ad.listener.lock())
			l->OnShowComplete(ad.placement, state);
	});
	return true;
}

bool FakeSecondAds::FailShowing() {
	if (!_showing)
		return false;
	OnScreen ad = std::move(*_showing);
	_showing.reset();
	_calls.push_back("ShowFailed " + ad.placement);
	_reports.After(0, [ad = std::move(ad)] {
		if (const std::shared_ptr<SecondAdsShowListener> l = ad.listener.lock())
			l->OnShowFailure(ad.placement, "The ad failed to show");
	});
	return true;
}

bool FakeSecondAds::IsLoaded(std::string_view placement) const {
	return _loaded.find(placement) != _loaded.end();
}

}  // namespace quillrow
