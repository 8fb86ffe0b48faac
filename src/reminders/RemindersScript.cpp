/*
 * Connects the fake notification service to the script table, so that a script can read the
 * reminders it holds and choose the status it gives to sends.
 */
#include "reminders/RemindersScript.h"

#include "engine/ScriptTable.h"
#include "platform/fake/FakeNotifications.h"
#include "platform/TimeText.h"

namespace quillrow {

// Both lambdas hold a reference to notifications, so it must outlive every use of these two
// entries.
void RegisterRemindersScript(ScriptTable& table, FakeNotifications& notifications) {
	table.AddDumpField("reminders", [&notifications](ScriptDriver&) {
		// Made an array explicitly, so that no reminders dump as [] and not as null.
		nlohmann::ordered_json list = nlohmann::ordered_json::array();
		for (const FakeNotifications::Sent& sent : notifications.Live())
			list.push_back({{"title", sent.notification.title}, {"text", sent.notification.text},
				{"fire", FormatLocalTime(sent.notification.fireTime)}});
		return list;
	});
	table.AddCommand("reminders", "confirm|refuse", [&notifications](ScriptDriver&, const ScriptArgs& args) {
		args.Need(1, "confirm|refuse");
		notifications.SetSendStatus(args.OneOf(0, {"confirm", "refuse"}) == "confirm" ? NotificationStatus::Scheduled
		                                                                              : NotificationStatus::Unknown);
	});
}

}  // namespace quillrow
