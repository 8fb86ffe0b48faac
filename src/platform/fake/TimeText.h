#pragma once
// Local date and time as text: "2026-06-01T10:00:00".
//
// The stored dates ("LastRateShowDate", "TimeToAddLife") and the reminder file
// are written and read with these two, so writing and reading agree on every
// machine whatever its language settings. Tests use them to set the fake clock.

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace quillrow {

// "YYYY-MM-DDTHH:MM:SS", four-digit year, 24-hour clock.
std::string FormatLocalTime(LocalTime time);
// The time written by FormatLocalTime; nothing for any other text (a damaged or
// foreign value), including impossible dates such as "2026-02-30T10:00:00".
std::optional<LocalTime> ParseLocalTime(std::string_view text);

}  // namespace quillrow
