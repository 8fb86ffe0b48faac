// Desktop reminders: kept across runs in the save folder, with their status on
// the clock; a damaged file is kept aside and a failing folder does not stop the
// session.

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/desktop/FileNotifications.h"
#include "platform/fake/FakeClock.h"
#include "platform/TimeText.h"

namespace quillrow {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
using ::testing::HasSubstr;

// Runs the reminder store on a temporary folder and on a clock that moves only when told, then
// checks its ids, its statuses, the reminders.json it leaves and what it prints to stderr.
// Reminder builds the notification the tests send; its fire time must parse, because the result is
// dereferenced at once. A second store built on the same folder stands for the next start of the
// game. Loading happens in the constructor, so tests that check its messages start the capture
// before building the store.
Notification Reminder(const char* title, const char* fireTime) {
	Notification n;
	n.title = title;
	n.text = "It's time to come back to the excitement you've been missing!";
	n.smallIcon = "icon_1";
	n.largeIcon = "icon_2";
	n.fireTime = *ParseLocalTime(fireTime);
	return n;
}

// Before: a next id near the largest integer overflowed (the sanitizer build
// reported it), the release build wrote negative ids and the next start called
// its own file damaged.
TEST(FileNotifications, IdsWrapAfterTheLargestIntegerAndStayUnique) {
	TempFolder folder;
	FakeClock clock(*ParseLocalTime("2026-06-01T18:30:00"));
	// The held reminder already owns 2147483647, the largest 32-bit int, so that number can't be
	// given out again while it is stored.
	const std::string held =
		"{\"id\":2147483647,\"channel\":\"Notification Channel\",\"title\":\"held\",\"text\":\"t\","
		"\"smallIcon\":\"icon_1\",\"largeIcon\":\"icon_2\",\"fireTime\":\"2026-06-03T18:30:00\"}";
	// The first round starts one below the held id and the second on the held id itself, so in
	// neither can three sends simply count upwards.
	for (const char* nextId : {"2147483646", "2147483647"}) {
		SCOPED_TRACE(nextId);
		WriteFile(folder / "reminders.json", std::string("{\"nextId\":") + nextId + ",\"channels\":[],\"reminders\":[" +
			held + "]}");
		std::vector<int> ids;
		{
			// The inner block ends this store before the folder is opened again, so the second
			// store has only the file to go by.
			FileNotifications notifications(folder.Path(), clock);
			ASSERT_EQ(notifications.Reminders().size(), 1u);
			for (int i = 0; i < 3; ++i)
				ids.push_back(notifications.Send(Reminder("🔔 Boat has arrived!", "2026-06-05T18:30:00"), "c"));
		}
		for (const int id : ids) {
			EXPECT_GT(id, 0);
			EXPECT_NE(id, 2147483647);
		}
		// A set drops duplicates, so equal sizes mean that no id was handed out twice.
		EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
		::testing::internal::CaptureStderr();
		FileNotifications reopened(folder.Path(), clock);
		// An empty stderr shows that the file written after the wrap is read back without
		// complaint; the four reminders are the held one and the three just sent.
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(reopened.Reminders().size(), 4u);
		EXPECT_TRUE(reopened.DamagedCopy().empty());
	}
}

TEST(FileNotifications, RemindersSurviveARestartAndIdsKeepCounting) {
	TempFolder folder;
	FakeClock clock(*ParseLocalTime("2026-06-01T18:30:00"));
	NotificationChannel channel;
	channel.id = "Notification Channel";
	channel.name = "Notification";
	// Both ids are declared outside the block because they are looked up in the reopened store,
	// which must still know them.
	int first = 0;
	int second = 0;
	{
		FileNotifications notifications(folder.Path(), clock);
		notifications.CancelAll();
		notifications.RegisterChannel(channel);
		first = notifications.Send(Reminder("⛵ New Boat Has Unlocked!", "2026-06-03T18:30:00"), channel.id);
		second = notifications.Send(Reminder("🔔 Boat has arrived!", "2026-06-05T18:30:00"), channel.id);
	}
	FileNotifications reopened(folder.Path(), clock);
	ASSERT_EQ(reopened.Reminders().size(), 2u);
	EXPECT_EQ(reopened.Reminders()[0].notification.title, "⛵ New Boat Has Unlocked!");
	EXPECT_EQ(reopened.Reminders()[1].channelId, "Notification Channel");
	EXPECT_EQ(reopened.Reminders()[1].notification.fireTime, *ParseLocalTime("2026-06-05T18:30:00"));
	ASSERT_EQ(reopened.Channels().size(), 1u);
	EXPECT_EQ(reopened.Channels()[0].name, "Notification");

	// 48 hours after 2026-06-01T18:30 is exactly the first fire time, so a reminder counts as
	// delivered at its own second, not one later. The second is due two days after that and stays
	// scheduled.
	clock.Advance(std::chrono::hours(48));
	EXPECT_EQ(reopened.StatusOf(first), NotificationStatus::Delivered);
	EXPECT_EQ(reopened.StatusOf(second), NotificationStatus::Scheduled);

	reopened.CancelAll();
	// Cancelling forgets delivered reminders too: the first had already fired, yet its id is now
	// unknown.
	EXPECT_EQ(reopened.StatusOf(first), NotificationStatus::Unknown);
	const int third = reopened.Send(Reminder("👋 We've Missed You!", "2026-06-07T18:30:00"), channel.id);
	EXPECT_GT(third, second) << "an old id never names a new reminder";
	// This store reads the folder while the other is still alive, so Send must have written the
	// file already and not left it for the destructor. A count of one also shows that the
	// cancelled pair is gone from disk.
	EXPECT_EQ(FileNotifications(folder.Path(), clock).Reminders().size(), 1u);
}

TEST(FileNotifications, DamagedFileIsKeptAsideAndTheRemindersStartEmpty) {
	struct Case {
		const char* name;
		const char* text;
		const char* problem;
	};
	// The cases fail at successive depths: text that doesn't parse, JSON of the wrong shape, a
	// record with fields missing, and a full record with one unusable value.
	const Case cases[] = {
		{"not JSON", "{\"nextId\": 3, \"reminders\": [", "not valid JSON"},
		{"no list", "[1, 2, 3]", "does not hold a list of reminders"},
		{"incomplete reminder", "{\"nextId\": 2, \"channels\": [], \"reminders\": [{\"id\": 1}]}",
			"reminder 1 is incomplete"},
		{"bad fire time",
			"{\"nextId\": 2, \"channels\": [], \"reminders\": [{\"id\": 1, \"channel\": \"c\", \"title\": \"t\", "
			"\"text\": \"x\", \"smallIcon\": \"i\", \"largeIcon\": \"j\", \"fireTime\": \"tomorrow\"}]}",
			"'tomorrow'"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// A fresh folder for each case keeps the number of the damaged copy at 1.
		TempFolder folder;
		FakeClock clock;
		WriteFile(folder / "reminders.json", c.text);
		::testing::internal::CaptureStderr();
		FileNotifications notifications(folder.Path(), clock);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr("reminders.json is damaged"));
		EXPECT_THAT(message, HasSubstr(c.problem));
		EXPECT_THAT(message, HasSubstr("reminders.json.damaged-1"));
		EXPECT_TRUE(notifications.Reminders().empty());
		// The copy must hold the original text unchanged, so nothing the player had is lost.
		EXPECT_EQ(ReadFile(folder / "reminders.json.damaged-1"), c.text);

		// After the damaged file is set aside, saving works again under the usual name, and a new
		// store finds just this one reminder.
		notifications.Send(Reminder("🎁 Congratulations!", "2026-06-03T10:00:00"), "c");
		EXPECT_EQ(FileNotifications(folder.Path(), clock).Reminders().size(), 1u);
	}
}

TEST(FileNotifications, AFolderWhereTheFileShouldBeIsLeftAloneAndTheSessionGoesOn) {
	TempFolder folder;
	// The inner folder gives the last check something to find: it would be gone if the store had
	// cleared the way for its own file.
	std::filesystem::create_directories(folder / "reminders.json" / "inside");
	FakeClock clock;
	::testing::internal::CaptureStderr();
	FileNotifications notifications(folder.Path(), clock);
	const int id = notifications.Send(Reminder("a", "2026-06-03T10:00:00"), "c");
	const std::string message = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(message, HasSubstr("reminders.json is not a regular file"));
	EXPECT_THAT(message, HasSubstr("cannot save the reminders"));
	// Nothing could be saved, so this status comes from what the store holds in memory.
	EXPECT_EQ(notifications.StatusOf(id), NotificationStatus::Scheduled);
	EXPECT_TRUE(std::filesystem::is_directory(folder / "reminders.json" / "inside"));
}

TEST(FileNotifications, UnwritableFolderIsReportedOnceAndTheSessionGoesOn) {
	TempFolder folder;
	WriteFile(folder / "file", "a file where the save folder should be");
	FakeClock clock;
	::testing::internal::CaptureStderr();
	// The save folder's path names a regular file, so no file can be created beneath it and both
	// sends fail to save.
	FileNotifications notifications(folder / "file", clock);
	const int a = notifications.Send(Reminder("a", "2026-06-03T10:00:00"), "c");
	const int b = notifications.Send(Reminder("b", "2026-06-05T10:00:00"), "c");
	const std::string message = ::testing::internal::GetCapturedStderr();
	// The first and last match are at the same place only if the message appears once or not at
	// all; the next check rules out the second case.
	EXPECT_EQ(message.find("cannot save the reminders"), message.rfind("cannot save the reminders")) << message;
	EXPECT_THAT(message, HasSubstr("cannot save the reminders"));
	EXPECT_NE(a, b);
	EXPECT_EQ(notifications.StatusOf(b), NotificationStatus::Scheduled);
}

}  // namespace
}  // namespace quillrow
