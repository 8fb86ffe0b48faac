#pragma once
// The scheduled reminders as a developer reads them: `quillrow reminders` prints
// the series kept by the desktop's reminder store, one line a reminder.

#include <string>
#include <vector>

#include "platform/notifications.h"

namespace quillrow {

// One line: the fire time as local time, whether it is still to come, the title
// and the text (line breaks in them shown as blanks).
std::string FormatReminder(const Notification& reminder, LocalTime now);

// Every reminder, in order, under a line that counts them; or a line saying
// there are none.
std::string FormatReminderList(const std::vector<Notification>& reminders, LocalTime now);

}  // namespace quillrow
