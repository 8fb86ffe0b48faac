/*
 * Converts local times and time spans to fixed-width text, and local times back again.
 * ParseLocalTime checks the layout first, then the digits, then the ranges, and accepts only what
 * FormatLocalTime can write for a four-digit year.
 */
#include "platform/TimeText.h"

#include <algorithm>
#include <cstdio>

namespace quillrow {
namespace {

// Reads `count` decimal digits at `at`; -1 when any of them is not a digit.
int ReadDigits(std::string_view text, size_t at, size_t count) {
	// Does not check the length: the caller must make sure that `at + count` lies within the text.
	int value = 0;
	for (size_t i = at; i < at + count; ++i) {
		const char c = text[i];
		if (c < '0' || c > '9')
			return -1;
		value = value * 10 + (c - '0');
	}
	return value;
}

}  // namespace

std::string FormatLocalTime(LocalTime time) {
	using namespace std::chrono;
	// Rounds down rather than towards zero, so one second before the epoch falls on the previous
	// day at 23:59:59 instead of giving a negative time of day.
	const sys_days day = floor<days>(time);
	const year_month_day date(day);
	const hh_mm_ss<seconds> clock(time - day);
	char text[40] = {};
	std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
		static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
		static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
		static_cast<int>(clock.seconds().count()));
	return text;
}

std::string FormatTimeSpan(std::chrono::seconds span) {
	const long long total = std::max<long long>(span.count(), 0);
	char text[32] = {};
	// 88200 seconds give 24 hours, 1470 % 60 = 30 minutes and 0 seconds: "24:30:00".
	std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
	return text;
}

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
	using namespace std::chrono;
	// Exactly the form FormatLocalTime writes: 19 characters, fixed separators.
	if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
		text[16] != ':')
		return std::nullopt;
	const int y = ReadDigits(text, 0, 4);
	const int mo = ReadDigits(text, 5, 2);
	const int d = ReadDigits(text, 8, 2);
	const int h = ReadDigits(text, 11, 2);
	const int mi = ReadDigits(text, 14, 2);
	const int s = ReadDigits(text, 17, 2);
	// Month and day are tested here only for bad digits; `date.ok()` below rejects month 13 or 30
	// February. Negative values must be gone before the casts to unsigned.
	if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
		return std::nullopt;
	const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
	if (!date.ok())
		return std::nullopt;
	return LocalTime(sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s));
}

}  // namespace quillrow
