// The fakes that answer later or by a script: resources in deferred mode, both
// ad networks, and reminders on the fake clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/fake/FakePrimaryAds.h"
#include "platform/fake/FakeResources.h"
#include "platform/fake/FakeSecondAds.h"
#include "platform/TimeText.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;

// Records what the fakes report as strings in a vector and compares the order, so early, late or
// missing answers show up as a different list. Ad answers need two steps, SetTime to reach the
// scripted delay and then DeliverReports, while deferred resources need only DeliverPending.
// LoadAndListen runs those steps for the primary ads, and Listener collects the second network's
// reports. The reminder test has no callbacks: it moves a shared clock and asks for the status.
TEST(FakeResources, LabelFindsItsFolderOrTheListGivenForIt) {
	// AudioInfoX shares the letters of AudioInfo but is another folder, so a search by bare prefix
	// would return three entries. Move is given before Click, which makes the expected order a
	// check of sorting.
	FakeResources resources({{"AudioInfo/Move", "m"}, {"AudioInfo/Click", "c"}, {"AudioInfoX/Other", "x"},
		{"App_Details", "a$b$1"}});
	std::vector<std::string> found;
	resources.FindAssetsWithLabel("AudioInfo", [&](std::vector<std::string> locations) { found = locations; });
	EXPECT_THAT(found, ElementsAre("AudioInfo/Click", "AudioInfo/Move"));

	// A list set for a label replaces the folder search: Click is still stored but is no longer
	// found.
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
		// These loads are asked while a delivery is running. Their callbacks run after this one
		// has returned, so they use events, which lives in the test, and not location or
		// locations.
		for (const std::string& location : locations)
			resources.LoadAsset(location, [&](LoadedText loaded) { events.push_back(loaded.text); });
	});
	EXPECT_TRUE(events.empty()) << "nothing is answered before delivery";
	EXPECT_EQ(resources.PendingCount(), 1);

	// The result counts the answers given in this call: the search alone, then the two loads it
	// asked for, then none.
	EXPECT_EQ(resources.DeliverPending(), 1);
	EXPECT_THAT(events, ElementsAre("found 2")) << "loads asked from a completion wait for the next delivery";
	EXPECT_EQ(resources.DeliverPending(), 2);
	EXPECT_THAT(events, ElementsAre("found 2", "click record", "move record"));
	EXPECT_EQ(resources.DeliverPending(), 0);
}

// Loads one full-screen ad at time 0 and lists what arrived at each delivery time.
std::vector<std::string> LoadAndListen(FakePrimaryAds& ads, std::initializer_list<double> times,
	std::unique_ptr<FullScreenAd>* kept = nullptr) {
	std::vector<std::string> events;
	ads.SetTime(0);
	ads.Load(AdKind::Rewarded, "unit", "puzzle", [&events, kept](std::unique_ptr<FullScreenAd> ad, std::string error) {
		events.push_back(ad ? "loaded" : "failed: " + error);
		// Without kept the ad is destroyed as the callback ends; with it the caller owns the ad
		// after the load.
		if (kept)
			*kept = std::move(ad);
	});
	for (const double t : times) {
		ads.SetTime(t);
		ads.DeliverReports();
		// The marker goes in after the delivery, so an event stands before the marker of the time
		// it arrived at: 0.4 gives @4, and a no-fill due at 0.5 lands between @4 and @5.
		events.push_back("@" + std::to_string(static_cast<int>(t * 10)));
	}
	return events;
}

TEST(FakePrimaryAds, LoadsAnswerAsScriptedAndOnlyWhenDelivered) {
	struct Case {
		const char* name;
		// Empty leaves the slot unscripted, so the fake's default answer is what is tested.
		std::optional<FakeAdScript> script;
		bool reachable;
		std::vector<std::string> events;
	};
	const Case cases[] = {
		{"no fill after half a second by default", std::nullopt, true, {"@4", "failed: No fill", "@5"}},
		{"fill after 0.2 s", FakeAdScript{FakeAdAnswer::Fill, 0.2}, true, {"loaded", "@4", "@5"}},
		{"hang answers never", FakeAdScript{FakeAdAnswer::Hang, 0}, true, {"@4", "@5"}},
		{"an unreachable network fails a fill", FakeAdScript{FakeAdAnswer::Fill, 0.2}, false,
			{"failed: Network error", "@4", "@5"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		FakePrimaryAds ads({}, [&c] { return c.reachable; });
		if (c.script)
			ads.Script(FakeAdSlot::Rewarded, *c.script);
		EXPECT_EQ(LoadAndListen(ads, {0.4, 0.5}), c.events);
	}
}

TEST(FakePrimaryAds, AnAdOnScreenEndsAsTheTestSaysAndIsUsedUp) {
	FakePrimaryAds ads;
	ads.Script(FakeAdSlot::Rewarded, {FakeAdAnswer::Fill, 0});
	std::unique_ptr<FullScreenAd> ad;
	LoadAndListen(ads, {0}, &ad);
	ASSERT_NE(ad, nullptr);
	EXPECT_TRUE(ad->CanShowAd());
	std::vector<std::string> events;
	auto show = [&] {
		ad->Show([&] { events.push_back("earned"); }, [&] { events.push_back("closed"); },
			[&](std::string why) { events.push_back("failed: " + why); });
	};
	show();
	EXPECT_EQ(ads.Showing(), AdKind::Rewarded);
	EXPECT_FALSE(ad->CanShowAd());
	// Earning also closes the ad, so one call takes it off the screen and queues both reports,
	// earned first.
	EXPECT_TRUE(ads.EarnShowing());
	EXPECT_FALSE(ads.Showing());
	EXPECT_TRUE(events.empty()) << "reports wait for the next delivery";
	ads.DeliverReports();
	EXPECT_THAT(events, ElementsAre("earned", "closed"));

	events.clear();
	// The refusal of a used ad arrives through the failure callback, at the next delivery.
	show();
	ads.DeliverReports();
	EXPECT_THAT(events, ElementsAre("failed: The ad is not ready")) << "a used ad cannot be shown again";
	EXPECT_FALSE(ads.CloseShowing()) << "nothing is on screen";

	auto banner = ads.CreateBanner("banner", 150, false);
	EXPECT_EQ(ads.LiveBannerCount(), 1);
	// The fake counts a banner for as long as the caller holds the returned object; destroying it
	// takes the banner down.
	banner.reset();
	EXPECT_EQ(ads.LiveBannerCount(), 0);
}

// One object serves all three listener interfaces and writes to one list, so the order across
// initialising, loading and showing can be compared. Load and show failures keep only the
// placement and drop the message.
class Listener final : public SecondAdsInitListener, public SecondAdsLoadListener, public SecondAdsShowListener {
public:
	std::vector<std::string> events;
	void OnInitializationComplete() override { events.push_back("init"); }
	void OnInitializationFailed(SecondAdsInitError error, const std::string& message) override {
		events.push_back("init failed " + std::string(SecondAdsInitErrorName(error)) + " " + message);
	}
	void OnAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
	void OnAdFailedToLoad(const std::string& p, const std::string&) override { events.push_back("load failed " + p); }
	void OnShowFailure(const std::string& p, const std::string&) override { events.push_back("show failed " + p); }
	void OnShowStart(const std::string& p) override { events.push_back("start " + p); }
	void OnShowClick(const std::string& p) override { events.push_back("click " + p); }
	void OnShowComplete(const std::string& p, SecondAdsShowState state) override {
		events.push_back("complete " + p + (state == SecondAdsShowState::Completed ? " completed" : " skipped"));
	}
};

TEST(FakeSecondAds, PlacementsLoadByKindShowOnceAndInitialisationCanFail) {
	FakeSecondAds ads;
	auto listener = std::make_shared<Listener>();
	ads.SetInitResult(SecondAdsInitError::AdBlockerDetected, "blocked");
	ads.Initialize("1234", true, listener);
	ads.Script(FakeAdSlot::Rewarded, {FakeAdAnswer::Fill, 0});
	ads.Load("Rewarded_Android", listener);
	ads.Load("Interstitial_Android", listener);  // no fill by default
	ads.SetTime(0.5);
	ads.DeliverReports();
	EXPECT_THAT(listener->events, ElementsAre("init failed AD_BLOCKER_DETECTED blocked", "loaded Rewarded_Android",
									  "load failed Interstitial_Android"));
	EXPECT_TRUE(ads.IsLoaded("Rewarded_Android"));

	listener->events.clear();
	ads.Show("Rewarded_Android", listener);
	EXPECT_FALSE(ads.IsLoaded("Rewarded_Android")) << "a shown ad is used up";
	EXPECT_EQ(ads.Showing(), FakeAdSlot::Rewarded);
	EXPECT_TRUE(ads.CompleteShowing(SecondAdsShowState::Skipped));
	// Asked again before anything is delivered, so the start, the skipped ending and this refusal
	// wait together and come out in the order they happened.
	ads.Show("Rewarded_Android", listener);
	ads.DeliverReports();
	EXPECT_THAT(listener->events, ElementsAre("start Rewarded_Android", "complete Rewarded_Android skipped",
									  "show failed Rewarded_Android"));

	listener.reset();
	// The load goes ahead with an empty listener: the rewarded script still fills, and only the
	// report has nowhere to go.
	ads.Load("Rewarded_Android", std::weak_ptr<SecondAdsLoadListener>());
	ads.DeliverReports();  // a listener that has gone hears nothing, and nothing breaks
	EXPECT_TRUE(ads.IsLoaded("Rewarded_Android"));
}

TEST(FakeNotifications, StatusFollowsTheClockAndCancelling) {
	FakeClock clock(*ParseLocalTime("2026-06-01T18:30:00"));
	FakeNotifications notifications(&clock);
	Notification reminder;
	reminder.title = "Boat has arrived!";
	reminder.fireTime = *ParseLocalTime("2026-06-03T18:30:00");
	const int id = notifications.Send(reminder, "Notification Channel");
	EXPECT_EQ(notifications.StatusOf(id), NotificationStatus::Scheduled);
	// Stops one second short of the fire time, which is 48 hours after the start; the next second
	// lands exactly on it and must already count as delivered.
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
	// Cancelling empties the live list but not the record of sends, which holds the refused
	// reminder as well.
	EXPECT_EQ(notifications.SentNotifications().size(), 2u);
	EXPECT_EQ(notifications.StatusOf(999), NotificationStatus::Unknown);
}

}  // namespace
}  // namespace quillrow
