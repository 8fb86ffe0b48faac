#include "platform/fake/FakePrimaryAds.h"

#include <utility>

namespace quillrow {

struct FakePrimaryAds::State {
	// An ad handed out, as the network sees it.
	struct AdRecord {
		bool shown = false;
		bool expired = false;
	};

	std::map<AdKind, std::string> loadErrors;  // kinds whose loads fail, with the error
	std::map<AdKind, ShowOutcome> showOutcomes;
	bool bannerLoads = true;
	std::string bannerError = "No fill";
	int bannerHeight = 150;
	bool deferred = false;
	PendingCalls pending;
	std::vector<std::string> calls;
	std::vector<std::shared_ptr<AdRecord>> ads;
	int liveBanners = 0;

	void Report(std::function<void()> call) {
		if (deferred)
			pending.Add(std::move(call));
		else
			call();
	}
};

namespace {

const char* KindName(AdKind kind) {
	return kind == AdKind::Rewarded ? "Rewarded" : "Interstitial";
}

class FakeFullScreenAd final : public FullScreenAd {
public:
	FakeFullScreenAd(std::shared_ptr<FakePrimaryAds::State> state,
		std::shared_ptr<FakePrimaryAds::State::AdRecord> record, AdKind kind)
		: _state(std::move(state)), _record(std::move(record)), _kind(kind) {}

	bool CanShowAd() const override { return !_record->shown && !_record->expired; }

	void Show(std::function<void()> earned, std::function<void()> closed) override {
		const bool ready = CanShowAd();
		_state->calls.push_back(std::string("Show ") + KindName(_kind) + (ready ? "" : " (not ready)"));
		if (!ready)
			return;
		_record->shown = true;
		const auto outcome = _state->showOutcomes.find(_kind);
		const FakePrimaryAds::ShowOutcome how =
			outcome == _state->showOutcomes.end() ? FakePrimaryAds::ShowOutcome::WatchedToEnd : outcome->second;
		if (how == FakePrimaryAds::ShowOutcome::FailsToShow)
			return;
		const bool reward = how == FakePrimaryAds::ShowOutcome::WatchedToEnd && _kind == AdKind::Rewarded;
		_state->Report([reward, earned = std::move(earned), closed = std::move(closed)]() {
			if (reward && earned)
				earned();
			if (closed)
				closed();
		});
	}

private:
	std::shared_ptr<FakePrimaryAds::State> _state;
	std::shared_ptr<FakePrimaryAds::State::AdRecord> _record;
	AdKind _kind = AdKind::Interstitial;
};

class FakeBanner final : public BannerView {
public:
	FakeBanner(std::shared_ptr<FakePrimaryAds::State> state, std::string unitId)
		: _state(std::move(state)), _unitId(std::move(unitId)) {
		++_state->liveBanners;
	}
	~FakeBanner() override {
		--_state->liveBanners;
		_state->calls.push_back("DestroyBanner " + _unitId);
	}

	void Load(std::function<void()> loaded, std::function<void(std::string)> failed) override {
		_state->calls.push_back("LoadBanner " + _unitId);
		if (_state->bannerLoads)
			_state->Report([loaded = std::move(loaded)]() {
				if (loaded)
					loaded();
			});
		else
			_state->Report([failed = std::move(failed), error = _state->bannerError]() {
				if (failed)
					failed(error);
			});
	}

private:
	std::shared_ptr<FakePrimaryAds::State> _state;
	std::string _unitId;
};

}  // namespace

FakePrimaryAds::FakePrimaryAds() : _state(std::make_shared<State>()) {}

FakePrimaryAds::~FakePrimaryAds() = default;

void FakePrimaryAds::Initialize(std::function<void()> done) {
	_state->calls.push_back("Initialize");
	_state->Report([done = std::move(done)]() {
		if (done)
			done();
	});
}

int FakePrimaryAds::BannerHeight() const {
	return _state->bannerHeight;
}

std::unique_ptr<BannerView> FakePrimaryAds::CreateBanner(std::string_view unitId, bool atTop) {
	_state->calls.push_back("CreateBanner " + std::string(unitId) + (atTop ? " top" : " bottom"));
	return std::make_unique<FakeBanner>(_state, std::string(unitId));
}

void FakePrimaryAds::Load(AdKind kind, std::string_view unitId, std::string_view keyword,
	std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) {
	_state->calls.push_back(std::string("Load ") + KindName(kind) + " " + std::string(unitId) + " " +
		std::string(keyword));
	if (const auto error = _state->loadErrors.find(kind); error != _state->loadErrors.end()) {
		_state->Report([done = std::move(done), text = error->second]() { done(nullptr, text); });
		return;
	}
	auto record = std::make_shared<State::AdRecord>();
	_state->ads.push_back(record);
	// A held report keeps only a weak link to the records it sits in, so that
	// an undelivered one does not keep them alive for ever.
	_state->Report([done = std::move(done), weak = std::weak_ptr<State>(_state), record, kind]() {
		if (const std::shared_ptr<State> state = weak.lock())
			done(std::make_unique<FakeFullScreenAd>(state, record, kind), std::string());
	});
}

void FakePrimaryAds::SetLoadFails(AdKind kind, std::string error) {
	_state->loadErrors.insert_or_assign(kind, std::move(error));
}

void FakePrimaryAds::SetLoadSucceeds(AdKind kind) {
	_state->loadErrors.erase(kind);
}

void FakePrimaryAds::SetShowOutcome(AdKind kind, ShowOutcome outcome) {
	_state->showOutcomes.insert_or_assign(kind, outcome);
}

void FakePrimaryAds::SetBannerLoads(bool loads, std::string error) {
	_state->bannerLoads = loads;
	_state->bannerError = std::move(error);
}

void FakePrimaryAds::SetBannerHeight(int pixels) {
	_state->bannerHeight = pixels;
}

void FakePrimaryAds::ExpireLoadedAds() {
	for (const std::shared_ptr<State::AdRecord>& ad : _state->ads)
		if (!ad->shown)
			ad->expired = true;
}

void FakePrimaryAds::SetDeferred(bool deferred) {
	_state->deferred = deferred;
}

int FakePrimaryAds::DeliverPending() {
	return _state->pending.DeliverAll();
}

int FakePrimaryAds::PendingCount() const {
	return _state->pending.Count();
}

const std::vector<std::string>& FakePrimaryAds::Calls() const {
	return _state->calls;
}

void FakePrimaryAds::ClearCalls() {
	_state->calls.clear();
}

int FakePrimaryAds::LiveBannerCount() const {
	return _state->liveBanners;
}

}  // namespace quillrow
