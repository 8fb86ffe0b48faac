/*
 * Reads the stored reminders and prints them as text, without creating a World or a window.
 */
#include "app/RemindersCommand.h"

#include <ostream>
#include <vector>

#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/DesktopPaths.h"
#include "platform/desktop/FileNotifications.h"
#include "reminders/ReminderList.h"

namespace quillrow {

int ListReminders(const CommandLine& commandLine, std::ostream& out) {
	const std::filesystem::path userDir = DesktopPaths::UserDir(commandLine.userDir);
	// Without a player's folder there is no store to read: nothing goes to `out` and the exit code
	// is 1.
	if (userDir.empty())
		return 1;
	const DesktopClock clock;
	const FileNotifications store(userDir, clock);
	std::vector<Notification> reminders;
	for (const FileNotifications::Reminder& reminder : store.Reminders())
		reminders.push_back(reminder.notification);
	out << FormatReminderList(reminders, clock.Now());
	return 0;
}

}  // namespace quillrow
