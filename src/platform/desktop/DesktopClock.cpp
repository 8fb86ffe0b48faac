#include "platform/desktop/DesktopClock.h"

#include <ctime>

namespace quillrow {

LocalTime DesktopClock::Now() const {
	using namespace std::chrono;
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	// The fields as a date and time with no zone attached, as the game keeps them.
	const year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
		day(static_cast<unsigned>(local.tm_mday))};
	// tm_sec may be 60 in a leap second; the game's clock has no such second.
	const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
	return LocalTime(sys_days(date).time_since_epoch() + hours(local.tm_hour) + minutes(local.tm_min) + seconds(second));
}

}  // namespace quillrow
