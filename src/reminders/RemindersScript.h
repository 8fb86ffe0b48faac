#pragma once
// The reminders' entries in the sim's table: the dump field `reminders` (the
// series the fake service holds) and the command `reminders confirm|refuse`
// (whether the service confirms the reminders sent from now on as scheduled).

namespace quillrow {

class FakeNotifications;
class ScriptTable;

void RegisterRemindersScript(ScriptTable& table, FakeNotifications& notifications);

}  // namespace quillrow
