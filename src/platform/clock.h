#pragma once
// The local wall clock (date and time of day where the player is). The frame loop's
// own time does not come from here: it comes from the World's frame clock.

#include <chrono>

namespace quillrow {

// Local time to the second, with no time zone attached.
using LocalTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds>;

class Clock {
public:
	virtual ~Clock() = default;
	virtual LocalTime Now() const = 0;
};

}  // namespace quillrow
