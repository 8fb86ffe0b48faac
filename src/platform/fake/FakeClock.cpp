#include "platform/fake/FakeClock.h"

#include <cmath>

#include "platform/TimeText.h"

namespace quillrow {
namespace {

// Frame times such as 1/60 s are not exact in binary; summed sixty times they may
// fall short of 1 by a rounding error. A remainder within this of a whole second
// counts as that second.
constexpr double RoundingSlack = 1e-9;

}  // namespace

FakeClock::FakeClock() : FakeClock(*ParseLocalTime("2026-06-01T10:00:00")) {}

FakeClock::FakeClock(LocalTime start) : _now(start) {}

void FakeClock::Advance(std::chrono::seconds step) {
	_now += step;
	_elapsed += static_cast<double>(step.count());
}

void FakeClock::AdvanceSeconds(double step) {
	_elapsed += step;
	_fraction += step;
	const double whole = std::floor(_fraction + RoundingSlack);
	if (whole != 0) {
		_now += std::chrono::seconds(static_cast<long long>(whole));
		_fraction -= whole;
	}
	// After a whole second taken within the slack the remainder may sit a hair
	// below zero; it is zero.
	if (_fraction < 0)
		_fraction = 0;
}

}  // namespace quillrow
