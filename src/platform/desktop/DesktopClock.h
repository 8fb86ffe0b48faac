#pragma once
// The player's local wall clock: the only place in the game that reads the real
// time of day.

#include "platform/clock.h"

namespace quillrow {

class DesktopClock final : public Clock {
public:
	// The local date and time to the second, as the system's time zone shows it.
	LocalTime Now() const override;
};

}  // namespace quillrow
