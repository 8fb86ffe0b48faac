// The window's pace without vsync: frames come at the display's rate, however
// quickly each one is drawn, and a slow frame is not made up for by a burst.

#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace quillrow {
namespace {

// Runs `frames` frames that each take `drawSeconds`, sleeping as told; the time at the end.
double RunFrames(FramePacer& pacer, int frames, double drawSeconds, double start = 0) {
	double now = start;
	for (int i = 0; i < frames; ++i) {
		now += drawSeconds;
		now += pacer.SleepAfterFrame(now);
	}
	return now;
}

TEST(FramePacer, HoldsTheDisplaysRateWhenFramesAreQuick) {
	for (const int hz : {60, 75, 144}) {
		FramePacer pacer(hz);
		EXPECT_NEAR(RunFrames(pacer, hz, 0.001), 1.0, 1.5 / hz) << hz << " Hz";
	}
}

TEST(FramePacer, AnUnknownRateIsSixty) {
	EXPECT_DOUBLE_EQ(FramePacer(0).Period(), 1.0 / 60);
	EXPECT_DOUBLE_EQ(FramePacer(-5).Period(), 1.0 / 60);
}

TEST(FramePacer, NeverSleepsWhenFramesAreSlowerThanTheDisplay) {
	FramePacer pacer(60);
	double now = 0;
	for (int i = 0; i < 10; ++i) {
		now += 0.05;
		EXPECT_DOUBLE_EQ(pacer.SleepAfterFrame(now), 0.0) << "frame " << i;
	}
}

TEST(FramePacer, ALongFrameDoesNotStartABurst) {
	FramePacer pacer(60);
	const double afterSteady = RunFrames(pacer, 30, 0.001);
	// One frame of half a second (a board being built), then quick ones again.
	const double afterStall = afterSteady + 0.5;
	EXPECT_DOUBLE_EQ(pacer.SleepAfterFrame(afterStall), 0.0);
	const double quick = afterStall + 0.001;
	EXPECT_NEAR(pacer.SleepAfterFrame(quick), 1.0 / 60 - 0.001, 1e-9);
}

}  // namespace
}  // namespace quillrow
