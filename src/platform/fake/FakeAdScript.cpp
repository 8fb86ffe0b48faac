#include "platform/fake/FakeAdScript.h"

#include <algorithm>
#include <utility>

namespace quillrow {

TimedReports::TimedReports(std::function<double()> now) : _now(std::move(now)) {}

void TimedReports::After(double seconds, std::function<void()> report) {
	_reports.push_back({Now() + std::max(0.0, seconds), _nextOrder++, std::move(report)});
}

int TimedReports::Deliver() {
	const double now = Now();
	// A small allowance, so that a report due after 0.5 s comes in the frame that
	// reaches 0.5 s even when the frame times add up to a hair less.
	constexpr double Slack = 1e-9;
	std::vector<Report> due;
	auto notDue = std::stable_partition(_reports.begin(), _reports.end(),
		[now](const Report& r) { return r.due > now + Slack; });
	std::move(notDue, _reports.end(), std::back_inserter(due));
	_reports.erase(notDue, _reports.end());
	std::sort(due.begin(), due.end(), [](const Report& a, const Report& b) {
		return a.due != b.due ? a.due < b.due : a.order < b.order;
	});
	for (const Report& report : due)
		report.run();
	return static_cast<int>(due.size());
}

}  // namespace quillrow
