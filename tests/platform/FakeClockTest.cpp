// The fake clock's fractional advance and the local time text it is set with.

#include <gtest/gtest.h>

#include "platform/fake/FakeClock.h"
#include "platform/TimeText.h"

namespace quillrow {
namespace {

struct AdvanceCase {
	double step;
	int times;
	long long wholeSeconds;  // how far Now() moves
	double fraction;         // what is left over
};

TEST(FakeClock, FractionsAddUpToWholeSecondsWithoutDrift) {
	const AdvanceCase cases[] = {
		{1.0 / 60, 60, 1, 0},
		{1.0 / 60, 59, 0, 59.0 / 60},
		{1.0 / 60, 6000, 100, 0},  // a hundred seconds of frames, not one short
		{1.0 / 144, 144, 1, 0},
		{0.1, 10, 1, 0},
		{1.0 / 3, 3, 1, 0},
		{0.75, 3, 2, 0.25},
		{2.5, 1, 2, 0.5},
		{-0.5, 1, -1, 0.5},  // backwards: half a second before the start
	};
	for (const AdvanceCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.times << " x " << c.step);
		FakeClock clock;
		const LocalTime start = clock.Now();
		for (int i = 0; i < c.times; ++i)
			clock.AdvanceSeconds(c.step);
		EXPECT_EQ((clock.Now() - start).count(), c.wholeSeconds);
		EXPECT_NEAR(clock.PendingFraction(), c.fraction, 1e-6);
		EXPECT_NEAR(clock.ElapsedSeconds(), c.step * c.times, 1e-6);
	}
}

TEST(FakeClock, WholeStepsKeepTheFractionAndSettingTheTimeKeepsElapsed) {
	FakeClock clock(*ParseLocalTime("2026-06-01T18:30:00"));
	clock.AdvanceSeconds(0.5);
	clock.Advance(std::chrono::hours(48));
	EXPECT_EQ(FormatLocalTime(clock.Now()), "2026-06-03T18:30:00");
	clock.AdvanceSeconds(0.5);
	EXPECT_EQ(FormatLocalTime(clock.Now()), "2026-06-03T18:30:01");

	clock.SetNow(*ParseLocalTime("2026-01-01T00:00:00"));
	EXPECT_EQ(FormatLocalTime(clock.Now()), "2026-01-01T00:00:00");
	EXPECT_DOUBLE_EQ(clock.ElapsedSeconds(), 48 * 3600 + 1.0);
}

TEST(TimeText, WrittenTimesReadBackExactly) {
	const char* texts[] = {
		"2026-06-01T10:00:00",
		"2024-02-29T23:59:59",  // a leap day
		"1970-01-01T00:00:00",
		"1969-12-31T23:59:59",  // before the epoch
		"0001-01-01T00:00:00",
		"9999-12-31T23:59:59",
	};
	for (const char* text : texts) {
		SCOPED_TRACE(text);
		const std::optional<LocalTime> time = ParseLocalTime(text);
		ASSERT_TRUE(time.has_value());
		EXPECT_EQ(FormatLocalTime(*time), text);
	}
	EXPECT_EQ(ParseLocalTime("1970-01-02T00:00:01")->time_since_epoch().count(), 86401);
}

TEST(TimeText, AnythingButTheWrittenFormIsRefused) {
	const char* texts[] = {
		"",
		"2026-02-30T10:00:00",  // no such day
		"2025-02-29T10:00:00",  // not a leap year
		"2026-13-01T10:00:00",
		"2026-00-10T10:00:00",
		"2026-06-01T24:00:00",
		"2026-06-01T10:60:00",
		"2026-06-01T10:00:60",
		"2026-06-01 10:00:00",
		"2026-06-01T10:00:00Z",
		"2026-6-01T10:00:000",
		"+026-06-01T10:00:00",
		"06/01/2026 10:00:00",
	};
	for (const char* text : texts)
		EXPECT_FALSE(ParseLocalTime(text).has_value()) << text;
}

}  // namespace
}  // namespace quillrow
