#pragma once
// Local date and time as text: "2026-06-01T10:00:00", and a time left as "00:29:59".
//
// The stored dates ("LastRateShowDate", "TimeToAddLife") and the reminder file
// are written and read with the first two, so writing and reading agree on every
// machine whatever its language settings. Tests use them to set the fake clock.
// The countdowns the player sees (the next life, the next daily reward) use the third.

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

// A time left as hours, minutes and seconds, each at least two digits: "00:29:59".
// The hours are not wrapped at a day (a clock set back shows "24:30:00", not a
// misleading "00:30:00"); a time already past shows "00:00:00".
std::string FormatTimeSpan(std::chrono::seconds span);

}  // namespace quillrow
