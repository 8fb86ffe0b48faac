/*
 * Turns stored reminders into plain text, one line each, and tells past from pending by comparing
 * the fire time with the time the caller passes in.
 */
#include "reminders/ReminderList.h"

#include <algorithm>

#include "platform/TimeText.h"

namespace quillrow {
namespace {

// A text on one line: line breaks and tabs become blanks.
std::string OneLine(std::string text) {
	// Characters are swapped one for one, so "\r\n" becomes two blanks and the length stays the
	// same.
	std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
	return text;
}

}  // namespace

std::string FormatReminder(const Notification& reminder, LocalTime now) {
	// A reminder due exactly at now counts as fired. The padding gives both words nine characters,
	// which keeps the columns even.
	const char* when = reminder.fireTime > now ? "scheduled" : "fired    ";
	return FormatLocalTime(reminder.fireTime) + "  " + when + "  " + OneLine(reminder.title) + " | " +
		OneLine(reminder.text);
}

std::string FormatReminderList(const std::vector<Notification>& reminders, LocalTime now) {
	if (reminders.empty())
		return "No reminders are scheduled.\n";
	std::string out = std::to_string(reminders.size()) + (reminders.size() == 1 ? " reminder" : " reminders") +
		" kept since the last start of the game (fire time, state, title | text):\n";
	for (const Notification& reminder : reminders)
		out += FormatReminder(reminder, now) + "\n";
	return out;
}

}  // namespace quillrow
