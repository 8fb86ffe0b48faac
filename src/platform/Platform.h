#pragma once
// Everything outside the process that the game talks to, one service of each kind.
// The desktop front end fills it with the real services, the sim and the tests
// with fakes. The World holds one and never owns it.
//
// Every front end gathers its services with MakePlatform, so that a service added
// here is asked for, by type, everywhere one is assembled.

namespace quillrow {

class Prefs;
class Resources;
class Audio;
class Haptics;
class PrimaryAds;
class SecondAds;
class Notifications;
class Links;
class Clock;

struct Platform {
	Prefs* prefs = nullptr;
	Resources* resources = nullptr;
	Audio* audio = nullptr;
	Haptics* haptics = nullptr;
	PrimaryAds* ads = nullptr;
	SecondAds* secondAds = nullptr;
	Notifications* notifications = nullptr;
	Links* links = nullptr;
	Clock* clock = nullptr;
};

inline Platform MakePlatform(Prefs& prefs, Resources& resources, Audio& audio, Haptics& haptics, PrimaryAds& ads,
	SecondAds& secondAds, Notifications& notifications, Links& links, Clock& clock) {
	return {&prefs, &resources, &audio, &haptics, &ads, &secondAds, &notifications, &links, &clock};
}

}  // namespace quillrow
