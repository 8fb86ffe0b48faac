#include "platform/fake/FakeSecondAds.h"

#include <utility>

namespace quillrow {

void FakeSecondAds::Report(std::function<void()> call) {
	if (_deferred)
		_pending.Add(std::move(call));
	else
		call();
}

void FakeSecondAds::Initialize(std::string_view gameId, bool testMode,
	std::function<void(SecondAdsInitError, std::string)> done) {
	_calls.push_back("Initialize " + std::string(gameId) + (testMode ? " test" : ""));
	Report([done = std::move(done), error = _initError, message = _initMessage]() {
		if (done)
			done(error, message);
	});
}

void FakeSecondAds::SetBannerPosition(bool atTop) {
	_calls.push_back(atTop ? "SetBannerPosition top" : "SetBannerPosition bottom");
	_bannerAtTop = atTop;
}

void FakeSecondAds::LoadBanner(std::string_view placement, std::function<void()> loaded,
	std::function<void(std::string)> failed) {
	_calls.push_back("LoadBanner " + std::string(placement));
	if (_bannerLoads)
		Report([this, loaded = std::move(loaded)]() {
			_bannerLoaded = true;
			if (loaded)
				loaded();
		});
	else
		Report([failed = std::move(failed)]() {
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

void FakeSecondAds::Load(std::string_view placement, std::function<void(std::string, bool)> done) {
	_calls.push_back("Load " + std::string(placement));
	Report([this, done = std::move(done), name = std::string(placement), ok = _loadSucceeds]() {
		if (ok)
			_loaded.insert(name);
		if (done)
			done(name, ok);
	});
}

void FakeSecondAds::Show(std::string_view placement, std::function<void(std::string, bool)> finished) {
	const bool ready = IsLoaded(placement);
	_calls.push_back("Show " + std::string(placement) + (ready ? "" : " (not loaded)"));
	if (ready)
		_loaded.erase(_loaded.find(placement));
	Report([finished = std::move(finished), name = std::string(placement), watched = ready && _showCompletes]() {
		if (finished)
			finished(name, watched);
	});
}

void FakeSecondAds::SetInitResult(SecondAdsInitError error, std::string message) {
	_initError = error;
	_initMessage = std::move(message);
}

bool FakeSecondAds::IsLoaded(std::string_view placement) const {
	return _loaded.find(placement) != _loaded.end();
}

}  // namespace quillrow
