#pragma once
// Keeps the window's frames at the display's pace and no faster.
//
// With vsync the swap itself waits for the display and the pacer never has to.
// Where there is none (a virtual display, a software renderer, a driver that
// ignores the request) the loop would draw as fast as the cores allow and an
// idle board would burn them; the pacer then sleeps off what is left of each
// frame's share of the refresh period. The deadline advances by whole periods,
// so the average rate holds even when single sleeps wake late, and a frame that
// ran long (a board being built) does not make the next ones hurry to catch up.

#include <algorithm>

namespace quillrow {

class FramePacer {
public:
	// `refreshHz` is the display's rate; 0 or less (unknown) counts as 60.
	explicit FramePacer(int refreshHz) : _period(1.0 / (refreshHz > 0 ? refreshHz : 60)) {}

	double Period() const { return _period; }

	// Called when a frame has been shown, at `now` seconds: how long to sleep
	// before the next frame starts.
	double SleepAfterFrame(double now) {
		if (_deadline < 0 || now - _deadline > _period) {
			_deadline = now;  // the first frame, or one that ran long: start afresh
			return 0;
		}
		_deadline += _period;
		return std::max(0.0, _deadline - now);
	}

private:
	double _period;
	double _deadline = -1;
};

}  // namespace quillrow
