/*
 * Plays both ad networks on the desktop with simulated cards and banners, or, in Off mode, refuses
 * banners and interstitials while granting rewards without a card. Answers go into a
 * DesktopAdReports queue with a due time in game seconds, and Deliver runs them later, so the game
 * is not called back from inside its own request. The primary network's ads and banners hold its
 * state weakly and fall silent once it has gone. In the second network a placement must be loaded
 * before each show.
 */
#include "platform/desktop/DesktopAds.h"

#include <algorithm>
#include <utility>

#include "engine/Node.h"
#include "engine/World.h"
#include "platform/simulated/SimulatedAdCard.h"

namespace quillrow {
namespace {

// How the simulated networks answer.
constexpr double LoadSeconds = 0.6;

constexpr const char* PrimaryName = "primary network";
constexpr const char* SecondName = "second network";

}  // namespace

// --- Reports -----------------------------------------------------------------------

namespace {
// The game's own time: the countdowns and waits keep pace with the frames drawn.
double GameSeconds() { return World::HasRunning() ? World::Running().Time() : 0.0; }
}  // namespace

// The delay counts from the game time of this call, and even a delay of 0 waits for a later
// Deliver.
void DesktopAdReports::After(double seconds, std::function<void()> report) {
	_reports.push_back({GameSeconds() + seconds, std::move(report)});
}

// Due reports leave the queue before the first one runs, because a report may call After and
// change _reports; what it adds waits for the next Deliver. Reports run in the order they were
// queued, not by due time: one queued at 10.0 for 10.6 runs before one queued at 10.5 for 10.5 if
// both are found due at 11.0.
void DesktopAdReports::Deliver() {
	const double now = GameSeconds();
	std::vector<Report> due;
	auto notDue = std::stable_partition(_reports.begin(), _reports.end(), [now](const Report& r) { return r.due > now; });
	std::move(notDue, _reports.end(), std::back_inserter(due));
	_reports.erase(notDue, _reports.end());
	for (const Report& report : due)
		report.run();
}

// --- The primary network ----------------------------------------------------------------

struct DesktopPrimaryAds::State {
	DesktopAdsMode mode = DesktopAdsMode::Simulated;
	DesktopAdReports reports;
};

namespace {

class DesktopFullScreenAd final : public FullScreenAd {
public:
	DesktopFullScreenAd(std::weak_ptr<DesktopPrimaryAds::State> state, AdKind kind)
		: _state(std::move(state)), _kind(kind) {}

	bool CanShowAd() const override { return !_shown; }

	void Show(std::function<void()> earned, std::function<void()> closed,
		std::function<void(std::string)> failed) override {
		// Once the network has gone there is no queue to answer through, so none of the callbacks
		// runs.
		const std::shared_ptr<DesktopPrimaryAds::State> state = _state.lock();
		if (!state)
			return;
		if (_shown) {
			state->reports.After(0, [failed = std::move(failed)] {
				if (failed)
					failed("The ad has been shown already");
			});
			return;
		}
		_shown = true;
		const bool rewarded = _kind == AdKind::Rewarded;
		// Only rewarded ads get here in Off mode, since Load refuses interstitials then. One
		// report runs both callbacks, so the reward comes before the close.
		if (state->mode == DesktopAdsMode::Off) {
			// Nothing to watch: the reward is earned at once.
			state->reports.After(0, [earned = std::move(earned), closed = std::move(closed)] {
				if (earned)
					earned();
				if (closed)
					closed();
			});
			return;
		}
		// The card may finish after the network or this ad has gone, so its callbacks hold the
		// state weakly and do not use `this`. They queue the answer instead of calling the game
		// from the card.
		const std::weak_ptr<DesktopPrimaryAds::State> weak = state;
		ShowSimulatedAdCard(
			PrimaryName, rewarded,
			[weak, earned = std::move(earned)] {
				if (const auto s = weak.lock())
					s->reports.After(0, earned);
			},
			[weak, closed = std::move(closed)] {
				if (const auto s = weak.lock())
					s->reports.After(0, closed);
			});
	}

private:
	std::weak_ptr<DesktopPrimaryAds::State> _state;
	AdKind _kind;
	bool _shown = false;
};

class DesktopBanner final : public BannerView {
public:
	explicit DesktopBanner(std::weak_ptr<DesktopPrimaryAds::State> state) : _state(std::move(state)) {}
	~DesktopBanner() override { RemoveSimulatedAdNode(_strip); }

	void Load(std::string_view, std::function<void()> loaded, std::function<void(std::string)> failed) override {
		const std::shared_ptr<DesktopPrimaryAds::State> state = _state.lock();
		if (!state)
			return;
		if (state->mode == DesktopAdsMode::Off) {
			state->reports.After(0, [failed = std::move(failed)] {
				if (failed)
					failed("No fill (ads are off)");
			});
			return;
		}
		// The report uses `this`, yet the queue can outlast the banner. _alive expires with the
		// banner, and that expiry is the signal; the value of the bool plays no part.
		const std::weak_ptr<bool> alive = _alive;
		state->reports.After(LoadSeconds, [this, alive, loaded = std::move(loaded)] {
			if (alive.expired())
				return;  // destroyed before it loaded
			_strip = ShowSimulatedBanner(PrimaryName);
			if (loaded)
				loaded();
		});
	}

private:
	std::weak_ptr<DesktopPrimaryAds::State> _state;
	std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
	Ref<Node> _strip;
};

}  // namespace

DesktopPrimaryAds::DesktopPrimaryAds(DesktopAdsMode mode) : _state(std::make_shared<State>()) { _state->mode = mode; }

DesktopPrimaryAds::~DesktopPrimaryAds() = default;

void DesktopPrimaryAds::Initialize(std::function<void()> done) {
	_state->reports.After(0, [done = std::move(done)] {
		if (done)
			done();
	});
}

int DesktopPrimaryAds::AdaptiveBannerHeight() const { return SimulatedBannerPixels; }

std::unique_ptr<BannerView> DesktopPrimaryAds::CreateBanner(std::string_view, int, bool) {
	return std::make_unique<DesktopBanner>(_state);
}

void DesktopPrimaryAds::Load(AdKind kind, std::string_view, std::string_view,
	std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) {
	// Simulated mode fills both kinds after 0.6 seconds. Off mode fills rewarded ads with no
	// delay, so rewards stay reachable, and refuses interstitials. `done` is called without a
	// test, so it must not be empty.
	const bool fills = _state->mode == DesktopAdsMode::Simulated || kind == AdKind::Rewarded;
	if (!fills) {
		_state->reports.After(0, [done = std::move(done)] { done(nullptr, "No fill (ads are off)"); });
		return;
	}
	const double wait = _state->mode == DesktopAdsMode::Off ? 0.0 : LoadSeconds;
	const std::weak_ptr<State> weak = _state;
	_state->reports.After(wait, [weak, kind, done = std::move(done)] {
		done(std::make_unique<DesktopFullScreenAd>(weak, kind), std::string());
	});
}

void DesktopPrimaryAds::DeliverReports() { _state->reports.Deliver(); }

// --- The second network -----------------------------------------------------------------

DesktopSecondAds::DesktopSecondAds(DesktopAdsMode mode) : _mode(mode) {}

DesktopSecondAds::~DesktopSecondAds() { *_alive = false; }

void DesktopSecondAds::Initialize(std::string_view, bool, std::weak_ptr<SecondAdsInitListener> listener) {
	_reports.After(0, [listener = std::move(listener)] {
		if (const auto l = listener.lock())
			l->OnInitializationComplete();
	});
}

void DesktopSecondAds::LoadBanner(std::string_view, std::function<void()> loaded, std::function<void(std::string)> failed) {
	if (_mode == DesktopAdsMode::Off) {
		_reports.After(0, [failed = std::move(failed)] {
			if (failed)
				failed("No fill (ads are off)");
		});
		return;
	}
	_reports.After(LoadSeconds, [this, loaded = std::move(loaded)] {
		_bannerLoaded = true;
		if (loaded)
			loaded();
	});
}

void DesktopSecondAds::ShowBanner(std::string_view) {
	// Nothing is shown until the report of LoadBanner has run. The flag stays set when the banner
	// is hidden, so it can be shown again without a new load.
	if (!_bannerLoaded)
		return;
	// _banner refers to one strip, so the old one is removed before its reference is overwritten.
	HideBanner();
	_banner = ShowSimulatedBanner(SecondName);
}

void DesktopSecondAds::HideBanner() { RemoveSimulatedAdNode(_banner); }

void DesktopSecondAds::Load(std::string_view placement, std::weak_ptr<SecondAdsLoadListener> listener) {
	// The placement's name alone decides the kind, and case counts: "Main_Rewarded" is rewarded,
	// "main_reward" is not. Show applies the same test, so the two must stay in step.
	const bool rewarded = placement.find("Reward") != std::string_view::npos;
	const bool fills = _mode == DesktopAdsMode::Simulated || rewarded;
	_reports.After(fills && _mode == DesktopAdsMode::Simulated ? LoadSeconds : 0,
		[this, fills, name = std::string(placement), listener = std::move(listener)] {
			// Marked as loaded before the listener hears of it, so that OnAdLoaded may call Show
			// at once.
			if (fills)
				_loaded.insert(name);
			if (const auto l = listener.lock()) {
				if (fills)
					l->OnAdLoaded(name);
				else
					l->OnAdFailedToLoad(name, "No fill (ads are off)");
			}
		});
}

void DesktopSecondAds::Show(std::string_view placement, std::weak_ptr<SecondAdsShowListener> listener) {
	const std::string name(placement);
	const auto loaded = _loaded.find(placement);
	if (loaded == _loaded.end()) {
		_reports.After(0, [name, listener = std::move(listener)] {
			if (const auto l = listener.lock())
				l->OnShowFailure(name, "The placement is not ready");
		});
		return;
	}
	// A load is good for one show: a second Show without a new Load ends in OnShowFailure.
	_loaded.erase(loaded);
	const bool rewarded = name.find("Reward") != std::string::npos;
	if (_mode == DesktopAdsMode::Off) {
		_reports.After(0, [name, listener = std::move(listener)] {
			if (const auto l = listener.lock())
				l->OnShowComplete(name, SecondAdsShowState::Completed);
		});
		return;
	}
	// Queued before the card appears, so OnShowStart comes ahead of OnShowComplete even when one
	// Deliver runs both.
	_reports.After(0, [name, listener] {
		if (const auto l = listener.lock())
			l->OnShowStart(name);
	});
	// The card says how far it was watched when it closes: to the end (an
	// interstitial always is, since it cannot be closed before), or skipped.
	auto watched = std::make_shared<bool>(!rewarded);
	// The card's close callback uses `this` and may run after the network has gone; the expired
	// token stops it before it touches _reports.
	const std::weak_ptr<bool> alive = _alive;
	ShowSimulatedAdCard(
		SecondName, rewarded, [watched] { *watched = true; },
		[this, alive, watched, name, listener] {
			if (alive.expired())
				return;
			_reports.After(0, [name, listener, watched] {
				if (const auto l = listener.lock())
					l->OnShowComplete(name, *watched ? SecondAdsShowState::Completed : SecondAdsShowState::Skipped);
			});
		});
}

}  // namespace quillrow
