#pragma once
// `quillrow reminders [--user-dir DIR]`: lists the reminders the desktop's store
// keeps in the player's folder, as the last start of the game scheduled them.

#include <iosfwd>

#include "app/CommandLine.h"

namespace quillrow {

int ListReminders(const CommandLine& commandLine, std::ostream& out);

}  // namespace quillrow
