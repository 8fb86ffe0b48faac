/*
 * Wires the fakes together through callbacks that capture this, so the clock and the links are
 * read at each call.
 */
#include "platform/fake/FakePlatform.h"

#include <utility>

namespace quillrow {

FakePlatform::FakePlatform() : FakePlatform(std::function<double()>()) {}

// links is constructed after both ad fakes, so their reachability callback must not run during
// construction.
FakePlatform::FakePlatform(std::function<double()> audioTime)
	: audio(audioTime ? std::move(audioTime) : [this] { return clock.ElapsedSeconds(); }),
	  ads([this] { return clock.ElapsedSeconds(); }, [this] { return links.IsNetworkReachable(); }),
	  secondAds([this] { return clock.ElapsedSeconds(); }, [this] { return links.IsNetworkReachable(); }),
	  notifications(&clock) {}

Platform FakePlatform::GetPlatform() {
	return MakePlatform(prefs, resources, audio, haptics, ads, secondAds, notifications, links, clock);
}

}  // namespace quillrow
