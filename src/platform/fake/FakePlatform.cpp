/*
 * Builds the fakes around one clock and hands out raw pointers to them, so a FakePlatform must
 * outlive whatever uses its Platform.
 */
#include "platform/fake/FakePlatform.h"

#include <utility>

namespace quillrow {

FakePlatform::FakePlatform() : FakePlatform(std::function<double()>()) {}

// An empty audioTime selects the fake clock. The reachability lambdas name links, which is
// constructed last, so they must not be called during construction.
FakePlatform::FakePlatform(std::function<double()> audioTime)
	: audio(audioTime ? std::move(audioTime) : [this] { return clock.ElapsedSeconds(); }),
	  ads([this] { return clock.ElapsedSeconds(); }, [this] { return links.IsNetworkReachable(); }),
	  secondAds([this] { return clock.ElapsedSeconds(); }, [this] { return links.IsNetworkReachable(); }),
	  notifications(&clock) {}

Platform FakePlatform::GetPlatform() {
	Platform platform;
	platform.prefs = &prefs;
	platform.resources = &resources;
	platform.audio = &audio;
	platform.haptics = &haptics;
	platform.ads = &ads;
	platform.secondAds = &secondAds;
	platform.notifications = &notifications;
	platform.links = &links;
	platform.clock = &clock;
	return platform;
}

}  // namespace quillrow
