#pragma once
// One fake of every outside service, wired together, for a test or the sim.
//
//   FakePlatform fake;                  // audio runs on the fake clock
//   World world(fake.GetPlatform());
//   fake.resources.SetText("App_Details", "...");
//   fake.clock.AdvanceSeconds(1.0 / 60);
//
// The fake audio's time source is the fake clock's elapsed seconds unless one is
// given (the sim passes its own simulated seconds); the reminders' status and the
// ad networks' answers follow the fake clock, and the ad networks fail their
// loads while the fake links say the network is unreachable. The members refer to each other, so a FakePlatform is neither
// copied nor moved.

#include <functional>

#include "platform/Platform.h"
#include "platform/fake/FakeAudio.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHaptics.h"
#include "platform/fake/FakeLinks.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/fake/FakePrefs.h"
#include "platform/fake/FakePrimaryAds.h"
#include "platform/fake/FakeResources.h"
#include "platform/fake/FakeSecondAds.h"

namespace quillrow {

struct FakePlatform {
	FakePlatform();
	explicit FakePlatform(std::function<double()> audioTime);
	FakePlatform(const FakePlatform&) = delete;
	FakePlatform& operator=(const FakePlatform&) = delete;

	// The services, pointing into this object.
	Platform GetPlatform();

	// Declared in this order because the audio and the reminders read the clock.
	FakeClock clock;
	FakePrefs prefs;
	FakeResources resources;
	FakeAudio audio;
	FakeHaptics haptics;
	FakePrimaryAds ads;
	FakeSecondAds secondAds;
	FakeNotifications notifications;
	FakeLinks links;
};

}  // namespace quillrow
