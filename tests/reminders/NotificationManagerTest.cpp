// The reminders that call the player back: a fresh series of 17 at every start,
// every two days at the start's clock time, each with its own title and message.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"
#include "reminders/NotificationManager.h"

namespace quillrow {
namespace {

// The result is dereferenced unchecked, so the text must be one ParseLocalTime accepts, such as
// 2026-06-01T18:30:00.
LocalTime At(const char* text) { return *ParseLocalTime(text); }

// Starts the game once on `fake`: a World with the reminder manager, one frame.
void StartGame(FakePlatform& fake, std::uint64_t seed = 7) {
	// The world ends with this call while the fake lives on, so a second call acts as a restart
	// that finds the first one's notifications.
	World world(fake.GetPlatform(), seed);
	world.CreateNode("NotificationManager").AddComponent<NotificationManager>();
	// The tests read the fake right after this single frame, so the whole series has to be sent by
	// then.
	world.Step(1.0 / 60.0);
}

TEST(Reminders, SeventeenEveryTwoDaysAtTheStartsClockTimeEachWithItsOwnPair) {
	FakePlatform fake;
	fake.clock.SetNow(At("2026-06-01T18:30:00"));
	StartGame(fake);

	ASSERT_EQ(fake.notifications.Channels().size(), 1u);
	const NotificationChannel& channel = fake.notifications.Channels()[0];
	EXPECT_EQ(channel.id, "Notification Channel");
	EXPECT_EQ(channel.name, "Notification");
	EXPECT_EQ(channel.description, "Notification");
	EXPECT_EQ(channel.importance, 4);
	EXPECT_FALSE(channel.badge || channel.lights || channel.vibration || channel.bypassDoNotDisturb);
	EXPECT_EQ(channel.lockScreenVisibility, 0);

	const auto live = fake.notifications.Live();
	ASSERT_EQ(live.size(), 17u);
	std::set<std::string> messages;
	// Counting from 1 makes d the number of two-day steps: d = 1 fires on 3 June and d = 17 on 5
	// July, both at 18:30. The live list must therefore be in firing order.
	for (size_t d = 1; d <= live.size(); ++d) {
		const Notification& n = live[d - 1].notification;
		EXPECT_EQ(live[d - 1].channelId, "Notification Channel");
		EXPECT_EQ(n.fireTime, At("2026-06-01T18:30:00") + std::chrono::days(2 * d)) << "reminder " << d;
		EXPECT_EQ(n.smallIcon, "icon_1");
		EXPECT_EQ(n.largeIcon, "icon_2");
		EXPECT_TRUE(n.autoCancel);
		// The title goes with its own message.
		const auto k = static_cast<size_t>(
			std::find(NotificationManager::messages.begin(), NotificationManager::messages.end(), n.text) -
			NotificationManager::messages.begin());
		// An unknown text leaves k at the size of the message list, so the test must stop here
		// before k indexes the titles.
		ASSERT_LT(k, 17u) << n.text;
		EXPECT_EQ(n.title, NotificationManager::titles[k]);
		// The set drops repeats, so it reaches 17 only if no message was used twice.
		messages.insert(n.text);
	}
	EXPECT_EQ(messages.size(), 17u);  // every pair once
	EXPECT_EQ(FormatLocalTime(live.back().notification.fireTime), "2026-07-05T18:30:00");  // 34 days on
}

TEST(Reminders, ASecondStartReplacesTheSeriesFromItsOwnTime) {
	FakePlatform fake;
	fake.clock.SetNow(At("2026-06-01T10:00:00"));
	StartGame(fake, 1);
	fake.clock.SetNow(At("2026-06-01T11:00:00"));
	StartGame(fake, 2);
	const auto live = fake.notifications.Live();
	ASSERT_EQ(live.size(), 17u);
	// The first series would have begun at 10:00; had it survived, 34 reminders would be live.
	EXPECT_EQ(live.front().notification.fireTime, At("2026-06-03T11:00:00"));
	// One cancel for each start, the first included, though nothing was pending then.
	EXPECT_EQ(fake.notifications.CancelAllCount(), 2);
}

TEST(Reminders, AServiceThatDoesNotConfirmEndsTheSeriesAfterOne) {
	FakePlatform fake;
	// The first reminder is still sent; its status is what stops the other sixteen.
	fake.notifications.SetSendStatus(NotificationStatus::Unknown);
	StartGame(fake);
	EXPECT_EQ(fake.notifications.SentNotifications().size(), 1u);
}

TEST(Reminders, RandomNumberListsAreDistinctDrawsInRange) {
	World world({}, 2026);
	// The arguments are the lowest number, the bound above the highest, and the count. Drawing 17
	// from 0 to 16 must use up the whole range.
	const std::vector<int> all = NotificationManager::GenerateRandomNumberList(0, 17, 17);
	std::vector<int> sorted = all;
	std::sort(sorted.begin(), sorted.end());
	std::vector<int> expected(17);
	for (int i = 0; i < 17; ++i)
		expected[static_cast<size_t>(i)] = i;
	// Equality with 0 to 16 proves range and distinctness together, since a repeat would push
	// another number out.
	EXPECT_EQ(sorted, expected);
	EXPECT_NE(all, expected);  // drawn, not counted
	EXPECT_TRUE(NotificationManager::GenerateRandomNumberList(3, 9, 0).empty());
	// Four draws from the six numbers 3 to 8; only the bounds are checked here.
	for (int n : NotificationManager::GenerateRandomNumberList(3, 9, 4)) {
		EXPECT_GE(n, 3);
		EXPECT_LT(n, 9);
	}
}

}  // namespace
}  // namespace quillrow
