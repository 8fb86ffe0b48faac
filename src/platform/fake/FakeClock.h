#pragma once
// A local clock that moves only when the test or the sim moves it.
//
// The sim advances it by each frame's simulated time, a fraction of a second at
// a time; the clock shows whole seconds, so the fractions are kept and summed
// until they make a second (60 frames of 1/60 s move it by exactly one second).
// Beside the wall time it counts the seconds it has been advanced in total, which
// never jump when a test sets the wall time (the fake audio can run on it).

#include <chrono>

#include "platform/clock.h"

namespace quillrow {

class FakeClock final : public Clock {
public:
	// Starts at 2026-06-01T10:00:00 unless told otherwise.
	FakeClock();
	explicit FakeClock(LocalTime start);

	LocalTime Now() const override { return _now; }

	// Jumps the wall time (a new day, a changed system clock); the sub-second
	// remainder and the elapsed total are left as they are.
	void SetNow(LocalTime now) { _now = now; }
	void Advance(std::chrono::seconds step);
	// Advances by a fraction of a second or more; what is left under a whole
	// second is kept for the next call. A negative step moves the clock back.
	void AdvanceSeconds(double step);

	// Seconds advanced since construction, fractions included.
	double ElapsedSeconds() const { return _elapsed; }
	// The part of a second advanced but not yet shown by Now(), 0 to below 1.
	double PendingFraction() const { return _fraction; }

private:
	LocalTime _now;
	double _fraction = 0;
	double _elapsed = 0;
};

}  // namespace quillrow
