/*
 * Plays an ad network in memory: loads, banners and shows go into a call log, and their outcomes
 * are queued as reports that run from DeliverReports, not inside the call that caused them. One
 * State holds the log, the scripts, the queue and the ad on screen. The network owns it, while ads
 * and banners hold weak links, so their Show and Load do nothing once the network is gone. Show
 * parks an ad's callbacks in the State until CloseShowing, EarnShowing or FailShowing takes them
 * out and queues the matching ones.
 */
#include "platform/fake/FakePrimaryAds.h"

#include <utility>

namespace quillrow {

struct FakePrimaryAds::State {
	// An ad handed out, as the network sees it.
	struct AdRecord {
		bool shown = false;
		bool expired = false;
	};
	// The ad on screen and where its reports go.
	struct OnScreen {
		AdKind kind = AdKind::Interstitial;
		std::function<void()> earned;
		std::function<void()> closed;
		std::function<void(std::string)> failed;
	};

	explicit State(std::function<double()> now) : reports(std::move(now)) {}

	TimedReports reports;
	std::function<bool()> reachable;
	FakeAdScripts scripts;
	std::vector<std::string> calls;
	// Each record is shared with the ad object the game holds, which is how ExpireLoadedAds
	// reaches ads already handed out.
	std::vector<std::shared_ptr<AdRecord>> ads;
	std::optional<OnScreen> showing;
	int liveBanners = 0;

	bool Reachable() const { return !reachable || reachable(); }

	// Answers a load by its kind's script: `fill` or `fail` after the scripted
	// time, or never. An unreachable network fails every load.
	void Answer(FakeAdSlot slot, std::function<void()> fill, std::function<void()> fail) {
		const FakeAdScript script = scripts.Of(slot);
		// Checked before reachability, so a hanging load stays unanswered even when the network is
		// down.
		if (script.answer == FakeAdAnswer::Hang)
			return;
		// Fill or fail is settled when the load is asked for, not when the report arrives; a
		// network change in between does not alter the answer.
		const bool fills = script.answer == FakeAdAnswer::Fill && Reachable();
		reports.After(script.seconds, fills ? std::move(fill) : std::move(fail));
	}
	std::string FailureText() const { return Reachable() ? "No fill" : "Network error"; }
};

namespace {

const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "Rewarded" : "Interstitial"; }

class FakeFullScreenAd final : public FullScreenAd {
public:
	FakeFullScreenAd(std::weak_ptr<FakePrimaryAds::State> state,
		std::shared_ptr<FakePrimaryAds::State::AdRecord> record, AdKind kind)
		: _state(std::move(state)), _record(std::move(record)), _kind(kind) {}

	// An ad can be shown once: Show sets the flag, and nothing clears it.
	bool CanShowAd() const override { return !_record->shown && !_record->expired; }

	void Show(std::function<void()> earned, std::function<void()> closed,
		std::function<void(std::string)> failed) override {
		const std::shared_ptr<FakePrimaryAds::State> state = _state.lock();
		if (!state)
			return;
		const bool ready = CanShowAd();
		state->calls.push_back(std::string("Show ") + KindName(_kind) + (ready ? "" : " (not ready)"));
		if (!ready) {
			// Even a refusal is queued with no delay, so the caller never gets its failed callback
			// from inside Show.
			state->reports.After(0, [failed = std::move(failed)] {
				if (failed)
					failed("The ad is not ready");
			});
			return;
		}
		// No report is queued here; the callbacks wait until the test ends the ad.
		_record->shown = true;
		state->showing = FakePrimaryAds::State::OnScreen{_kind, std::move(earned), std::move(closed), std::move(failed)};
	}

private:
	std::weak_ptr<FakePrimaryAds::State> _state;
	std::shared_ptr<FakePrimaryAds::State::AdRecord> _record;
	AdKind _kind = AdKind::Interstitial;
};

class FakeBanner final : public BannerView {
public:
	FakeBanner(std::weak_ptr<FakePrimaryAds::State> state, std::string unitId)
		: _state(std::move(state)), _unitId(std::move(unitId)) {
		// The count is kept by constructor and destructor, so it follows the lifetime of the view
		// and not whether it has loaded anything.
		if (const auto s = _state.lock())
			++s->liveBanners;
	}
	~FakeBanner() override {
		if (const auto s = _state.lock()) {
			--s->liveBanners;
			s->calls.push_back("DestroyBanner " + _unitId);
		}
	}

	void Load(std::string_view keyword, std::function<void()> loaded,
		std::function<void(std::string)> failed) override {
		const std::shared_ptr<FakePrimaryAds::State> state = _state.lock();
		if (!state)
			return;
		state->calls.push_back("LoadBanner " + _unitId + " " + std::string(keyword));
		// The queued answer holds the callbacks, not the banner, so they may run after the view is
		// destroyed and must not rely on it.
		state->Answer(
			FakeAdSlot::Banner,
			[loaded = std::move(loaded)] {
				if (loaded)
					loaded();
			},
			[failed = std::move(failed), text = state->FailureText()] {
				if (failed)
					failed(text);
			});
	}

private:
	std::weak_ptr<FakePrimaryAds::State> _state;
	std::string _unitId;
};

}  // namespace

FakePrimaryAds::FakePrimaryAds(std::function<double()> now, std::function<bool()> reachable)
	: _state(std::make_shared<State>(std::move(now))) {
	_state->reachable = std::move(reachable);
}

FakePrimaryAds::~FakePrimaryAds() = default;

void FakePrimaryAds::Initialize(std::function<void()> done) {
	_state->calls.push_back("Initialize");
	_state->reports.After(0, [done = std::move(done)] {
		if (done)
			done();
	});
}

void FakePrimaryAds::SetAppPauseWhileShowing(bool pause) {
	_state->calls.push_back(pause ? "SetAppPauseWhileShowing true" : "SetAppPauseWhileShowing false");
}

int FakePrimaryAds::AdaptiveBannerHeight() const {
	constexpr int PhoneBannerPixels = 150;
	return PhoneBannerPixels;
}

std::unique_ptr<BannerView> FakePrimaryAds::CreateBanner(std::string_view unitId, int height, bool atTop) {
	_state->calls.push_back("CreateBanner " + std::string(unitId) + " " + std::to_string(height) +
	                        (atTop ? " top" : " bottom"));
	return std::make_unique<FakeBanner>(_state, std::string(unitId));
}

void FakePrimaryAds::Load(AdKind kind, std::string_view unitId, std::string_view keyword,
	std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) {
	_state->calls.push_back(std::string("Load ") + KindName(kind) + " " + std::string(unitId) + " " +
	                        std::string(keyword));
	const FakeAdSlot slot = kind == AdKind::Rewarded ? FakeAdSlot::Rewarded : FakeAdSlot::Interstitial;
	// The answers keep only a weak link to the records, so that one never
	// delivered does not keep them alive for ever.
	const std::weak_ptr<State> weak = _state;
	// Both possible answers need the one callback, and a std::function can only be moved into one
	// of them, so they share it. It is called without a check and must not be empty.
	auto shared = std::make_shared<std::function<void(std::unique_ptr<FullScreenAd>, std::string)>>(std::move(done));
	_state->Answer(
		slot,
		[weak, shared, kind] {
			const std::shared_ptr<State> state = weak.lock();
			if (!state)
				return;
			// The record is made on delivery, so ExpireLoadedAds does not touch a load still
			// waiting for its answer. Making the ad here also keeps the closure copyable, as
			// std::function requires; a captured unique_ptr would not be.
			auto record = std::make_shared<State::AdRecord>();
			state->ads.push_back(record);
			(*shared)(std::make_unique<FakeFullScreenAd>(state, record, kind), std::string());
		},
		[shared, text = _state->FailureText()] { (*shared)(nullptr, text); });
}

void FakePrimaryAds::DeliverReports() {
	_state->reports.Deliver();
}

// Affects later loads only, since a load already asked for has read its script.
void FakePrimaryAds::Script(FakeAdSlot slot, FakeAdScript script) {
	_state->scripts.Of(slot) = script;
}

void FakePrimaryAds::SetTime(double seconds) {
	_state->reports.SetTime(seconds);
}

std::optional<AdKind> FakePrimaryAds::Showing() const {
	if (!_state->showing)
		return std::nullopt;
	return _state->showing->kind;
}

bool FakePrimaryAds::CloseShowing() {
	if (!_state->showing)
		return false;
	// The callbacks are taken out and the screen is cleared before the report is queued. Showing()
	// is therefore empty at once, and a closed callback that shows another ad does not have it
	// wiped afterwards.
	State::OnScreen ad = std::move(*_state->showing);
	_state->showing.reset();
	_state->calls.push_back("Closed");
	_state->reports.After(0, [closed = std::move(ad.closed)] {
		if (closed)
			closed();
	});
	return true;
}

bool FakePrimaryAds::EarnShowing() {
	if (!_state->showing || _state->showing->kind != AdKind::Rewarded)
		return false;
	State::OnScreen ad = std::move(*_state->showing);
	_state->showing.reset();
	_state->calls.push_back("Earned");
	// One report runs both callbacks, so the reward always comes before the close and nothing can
	// be delivered between them.
	_state->reports.After(0, [earned = std::move(ad.earned), closed = std::move(ad.closed)] {
		if (earned)
			earned();
		if (closed)
			closed();
	});
	return true;
}

bool FakePrimaryAds::FailShowing() {
	if (!_state->showing)
		return false;
	State::OnScreen ad = std::move(*_state->showing);
	_state->showing.reset();
	_state->calls.push_back("ShowFailed");
	_state->reports.After(0, [failed = std::move(ad.failed)] {
		if (failed)
			failed("The ad failed to show");
	});
	return true;
}

void FakePrimaryAds::ExpireLoadedAds() {
	for (const std::shared_ptr<State::AdRecord>& ad : _state->ads)
		if (!ad->shown)
			ad->expired = true;
}

const std::vector<std::string>& FakePrimaryAds::Calls() const { return _state->calls; }
void FakePrimaryAds::ClearCalls() { _state->calls.clear(); }
int FakePrimaryAds::PendingReports() const { return _state->reports.Count(); }
int FakePrimaryAds::LiveBannerCount() const { return _state->liveBanners; }

}  // namespace quillrow
