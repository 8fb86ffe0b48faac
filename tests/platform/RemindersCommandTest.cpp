// `quillrow reminders` lists what the desktop's reminder store keeps in the
// player's folder: the series the last start scheduled, or a line saying there is
// none.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/RemindersCommand.h"
#include "platform/desktop/FileNotifications.h"
#include "platform/fake/FakeClock.h"
#include "platform/TimeText.h"
#include "TempFolder.h"

namespace quillrow {
namespace {

std::string List(const test::TempFolder& folder) {
	CommandLine cl;
	cl.mode = CommandLine::Mode::Reminders;
	cl.userDir = folder.Path().string();
	std::ostringstream out;
	EXPECT_EQ(ListReminders(cl, out), 0);
	return out.str();
}

TEST(RemindersCommand, ListsTheStoredSeriesInOrderWithFireTimes) {
	test::TempFolder folder;
	// The list reads the real clock: one reminder long past, two far ahead.
	const char* fireTimes[] = {"2001-06-03T18:30:00", "2099-06-03T18:30:00", "2099-06-05T18:30:00"};
	{
		FakeClock clock;
		FileNotifications store(folder.Path(), clock);
		for (int d = 0; d < 3; ++d) {
			Notification n;
			n.title = "Title " + std::to_string(d);
			n.text = "Line one\nline two";
			n.fireTime = *ParseLocalTime(fireTimes[d]);
			store.Send(n, "Notification Channel");
		}
	}
	const std::string listed = List(folder);
	EXPECT_NE(listed.find("3 reminders"), std::string::npos) << listed;
	const size_t past = listed.find("2001-06-03T18:30:00  fired      Title 0 | Line one line two");
	const size_t first = listed.find("2099-06-03T18:30:00  scheduled  Title 1 | Line one line two");
	const size_t second = listed.find("2099-06-05T18:30:00  scheduled  Title 2");
	EXPECT_NE(past, std::string::npos) << listed;
	EXPECT_NE(first, std::string::npos) << listed;
	EXPECT_NE(second, std::string::npos) << listed;
	EXPECT_LT(past, first);
	EXPECT_LT(first, second);
}

TEST(RemindersCommand, SaysSoWhenNothingIsScheduled) {
	test::TempFolder folder;
	EXPECT_EQ(List(folder), "No reminders are scheduled.\n");
}

}  // namespace
}  // namespace quillrow
