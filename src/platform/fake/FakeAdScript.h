#pragma once
// What the fake ad networks share: how a test scripts the answer to a load, and
// the reports that wait for their time.
//
// A load is answered after a number of seconds with an ad (fill) or a failure
// (no fill), or never (hang). Unless told otherwise every kind of ad answers "no
// fill" after half a second, as a network with nothing to offer does; while the
// network is unreachable every load fails, after the same time.
//
// Reports are kept with the time they are due and run by Deliver, which the game
// calls once a frame (PrimaryAds/SecondAds::DeliverReports). The time is the
// fake clock's running total in the sim; a test without a clock moves it itself.

#include <functional>
#include <string>
#include <vector>

namespace quillrow {

enum class FakeAdAnswer { Fill, NoFill, Hang };

struct FakeAdScript {
	static constexpr double DefaultSeconds = 0.5;
	FakeAdAnswer answer = FakeAdAnswer::NoFill;
	double seconds = DefaultSeconds;
};

// The kinds a script can answer for.
enum class FakeAdSlot { Banner, Interstitial, Rewarded };

struct FakeAdScripts {
	FakeAdScript banner, interstitial, rewarded;
	FakeAdScript& Of(FakeAdSlot slot) {
		return slot == FakeAdSlot::Banner ? banner : slot == FakeAdSlot::Interstitial ? interstitial : rewarded;
	}
};

class TimedReports {
public:
	// `now`: seconds on a clock that only goes forward; none: the time set by SetTime.
	explicit TimedReports(std::function<double()> now = {});

	double Now() const { return _now ? _now() : _time; }
	void SetTime(double seconds) { _time = seconds; }
	// `report` runs at the first delivery from `seconds` from now on.
	void After(double seconds, std::function<void()> report);
	// Runs the reports that are due, oldest first. Reports added while they run
	// wait for the next delivery, as they would wait for the next frame.
	int Deliver();
	int Count() const { return static_cast<int>(_reports.size()); }

private:
	struct Report {
		double due = 0;
		long long order = 0;
		std::function<void()> run;
	};
	std::function<double()> _now;
	double _time = 0;
	long long _nextOrder = 0;
	std::vector<Report> _reports;
};

}  // namespace quillrow
