// The fakes that answer later or by a script: resources in deferred mode, both
// ad networks, and reminders on the fake clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/fake/FakePrimaryAds.h"
#include "platform/fake/FakeResources.h"
#include "platform/fake/FakeSecondAds.h"
#include "platform/TimeText.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;

TEST(FakeResources, LabelFindsItsFolderOrTheListGivenForIt) {
	FakeResources resources({{"AudioInfo/Move", "m"}, {"AudioInfo/Click", "c"}, {"AudioInfoX/Other", "x"},
		{"App_Details", "a$b$1"}});
	std::vector<std::string> found;
	resources.FindAssetsWithLabel("AudioInfo", [&](std::vector<std::string> locations) { found = locations; });
	EXPECT_THAT(found, ElementsAre("AudioInfo/Click", "AudioInfo/Move"));

	resources.SetLabel("AudioInfo", {"AudioInfo/Move"});
	resources.FindAssetsWithLabel("AudioInfo", [&](std::vector<std::string> locations) { found = locations; });
	EXPECT_THAT(found, ElementsAre("AudioInfo/Move"));

	EXPECT_EQ(resources.LoadText("App_Details").text, "a$b$1");
	EXPECT_EQ(resources.LoadText("LevelInfo/Level_9").error, "LevelInfo/Level_9: not found");
	resources.SetFailure("App_Details", "App_Details: unreadable");
	EXPECT_EQ(resources.LoadText("App_Details").error, "App_Details: unreadable");
	EXPECT_THAT(resources.TextRequests(), ElementsAre("App_Details", "LevelInfo/Level_9", "App_Details"));
}

TEST(FakeResources, DeferredAnswersWaitForDeliveryAndFollowUpsForTheNextOne) {
	FakeResources resources({{"AudioInfo/Click", "click record"}, {"AudioInfo/Move", "move record"}});
	resources.SetDeferred(true);
	std::vector<std::string> events;
	resources.FindAssetsWithLabel("AudioInfo", [&](std::vector<std::string> locations) {
		events.push_back("found " + std::to_string(locations.size()));
		for (const std::string& location : locations)
			resources.LoadAsset(location, [&](LoadedText loaded) { events.push_back(loaded.text); });
	});
	EXPECT_TRUE(events.empty()) << "nothing is answered before delivery";
	EXPECT_EQ(resources.PendingCount(), 1);

	EXPECT_EQ(resources.DeliverPending(), 1);
	EXPECT_THAT(events, ElementsAre("found 2")) << "loads asked from a completion wait for the next delivery";
	EXPECT_EQ(resources.DeliverPending(), 2);
	EXPECT_THAT(events, ElementsAre("found 2", "click record", "move record"));
	EXPECT_EQ(resources.DeliverPending(), 0);
}

// What a full-screen ad of the primary network reported, in order.
std::vector<std::string> ShowAndListen(FakePrimaryAds& ads, AdKind kind) {
	std::vector<std::string> events;
	std::unique_ptr<FullScreenAd> ad;
	ads.Load(kind, "unit", "game", [&](std::unique_ptr<FullScreenAd> loaded, std::string error) {
		events.push_back(loaded ? "loaded" : "failed: " + error);
		ad = std::move(loaded);
	});
	if (ad) {
		ad->Show([&] { events.push_back("earned"); }, [&] { events.push_back("closed"); });
		events.push_back(ad->CanShowAd() ? "still showable" : "used");
	}
	return events;
}

TEST(FakePrimaryAds, ReportsWhatTheTestScripted) {
	struct Case {
		const char* name;
		AdKind kind;
		std::optional<FakePrimaryAds::ShowOutcome> outcome;
		const char* loadError;
		std::vector<std::string> events;
	};
	using Outcome = FakePrimaryAds::ShowOutcome;
	const Case cases[] = {
		{"rewarded by default", AdKind::Rewarded, std::nullopt, nullptr, {"loaded", "earned", "closed", "used"}},
		{"interstitial by default", AdKind::Interstitial, std::nullopt, nullptr, {"loaded", "closed", "used"}},
		{"closed early", AdKind::Rewarded, Outcome::ClosedEarly, nullptr, {"loaded", "closed", "used"}},
		{"fails to show", AdKind::Rewarded, Outcome::FailsToShow, nullptr, {"loaded", "used"}},
		{"load fails", AdKind::Rewarded, std::nullopt, "No fill", {"failed: No fill"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		FakePrimaryAds ads;
		if (c.outcome)
			ads.SetShowOutcome(c.kind, *c.outcome);
		if (c.loadError)
			ads.SetLoadFails(c.kind, c.loadError);
		EXPECT_EQ(ShowAndListen(ads, c.kind), c.events);
	}
}

TEST(FakePrimaryAds, DeferredReportsExpiredAdsAndBannersAreRecorded) {
	FakePrimaryAds ads;
	ads.SetDeferred(true);
	std::unique_ptr<FullScreenAd> ad;
	ads.Load(AdKind::Interstitial, "inter", "game", [&](std::unique_ptr<FullScreenAd> loaded, std::string) {
		ad = std::move(loaded);
	});
	EXPECT_EQ(ad, nullptr);
	EXPECT_EQ(ads.DeliverPending(), 1);
	ASSERT_NE(ad, nullptr);
	EXPECT_TRUE(ad->CanShowAd());
	ads.ExpireLoadedAds();
	EXPECT_FALSE(ad->CanShowAd());
	bool closed = false;
	ad->Show({}, [&] { closed = true; });
	EXPECT_EQ(ads.DeliverPending(), 0);
	EXPECT_FALSE(closed) << "an ad that cannot be shown reports nothing";

	auto banner = ads.CreateBanner("banner", false);
	ads.SetBannerLoads(false, "No fill");
	std::string failure;
	banner->Load([] {}, [&](std::string error) { failure = error; });
	ads.DeliverPending();
	EXPECT_EQ(failure, "No fill");
	EXPECT_EQ(ads.LiveBannerCount(), 1);
	banner.reset();
	EXPECT_EQ(ads.LiveBannerCount(), 0);
	EXPECT_THAT(ads.Calls(), ElementsAre("Load Interstitial inter game", "Show Interstitial (not ready)",
								 "CreateBanner banner bottom", "LoadBanner banner", "DestroyBanner banner"));
}

TEST(FakeSecondAds, PlacementsLoadShowOnceAndInitialisationCanFail) {
	FakeSecondAds ads;
	ads.SetInitResult(SecondAdsInitError::AdBlockerDetected, "blocked");
	SecondAdsInitError error = SecondAdsInitError::None;
	std::string message;
	ads.Initialize("1234", true, [&](SecondAdsInitError e, std::string m) {
		error = e;
		message = m;
	});
	EXPECT_EQ(error, SecondAdsInitError::AdBlockerDetected);
	EXPECT_EQ(message, "blocked");

	std::vector<std::string> events;
	const auto finished = [&](std::string placement, bool watched) {
		events.push_back(placement + (watched ? " watched" : " not watched"));
	};
	ads.Load("Rewarded_Android", [&](std::string placement, bool ok) { events.push_back(placement + (ok ? " loaded" : " failed")); });
	EXPECT_TRUE(ads.IsLoaded("Rewarded_Android"));
	ads.Show("Rewarded_Android", finished);
	EXPECT_FALSE(ads.IsLoaded("Rewarded_Android")) << "a shown ad is used up";
	ads.Show("Rewarded_Android", finished);
	ads.SetShowCompletes(false);
	ads.Load("Rewarded_Android", [](std::string, bool) {});
	ads.Show("Rewarded_Android", finished);
	EXPECT_THAT(events, ElementsAre("Rewarded_Android loaded", "Rewarded_Android watched",
							"Rewarded_Android not watched", "Rewarded_Android not watched"));
}

TEST(FakeNotifications, StatusFollowsTheClockAndCancelling) {
	FakeClock clock(*ParseLocalTime("2026-06-01T18:30:00"));
	FakeNotifications notifications(&clock);
	Notification reminder;
	reminder.title = "Boat has arrived!";
	reminder.fireTime = *ParseLocalTime("2026-06-03T18:30:00");
	const int id = notifications.Send(reminder, "Notification Channel");
	EXPECT_EQ(notifications.StatusOf(id), NotificationStatus::Scheduled);
	clock.Advance(std::chrono::hours(48) - std::chrono::seconds(1));
	EXPECT_EQ(notifications.StatusOf(id), NotificationStatus::Scheduled);
	clock.Advance(std::chrono::seconds(1));
	EXPECT_EQ(notifications.StatusOf(id), NotificationStatus::Delivered);

	notifications.SetSendStatus(NotificationStatus::Unavailable);
	const int refused = notifications.Send(reminder, "Notification Channel");
	EXPECT_NE(refused, id);
	EXPECT_EQ(notifications.StatusOf(refused), NotificationStatus::Unavailable);

	notifications.CancelAll();
	EXPECT_EQ(notifications.StatusOf(id), NotificationStatus::Unknown);
	EXPECT_TRUE(notifications.Live().empty());
	EXPECT_EQ(notifications.SentNotifications().size(), 2u);
	EXPECT_EQ(notifications.StatusOf(999), NotificationStatus::Unknown);
}

}  // namespace
}  // namespace quillrow
