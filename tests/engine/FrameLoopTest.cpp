// The frame loop, routines, scheduled calls and tweens, measured in frames of a
// simulated 60 frames a second.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

namespace quillrow {
namespace {

// Steps a World by hand at a fixed frame length, so that waits, scheduled calls and tweens can be
// pinned to an exact frame: 0.5 seconds is 30 steps. Recorder's routines write the frame count
// into its log as they run, and comparing the whole log checks order and timing together. Many
// tests stop one frame short of the due moment, check that nothing has happened, then step once
// more. Each test has its own World, so frame counts start from 0.
constexpr double Frame = 1.0 / 60.0;

void RunFrames(World& world, int frames) {
	for (int i = 0; i < frames; ++i)
		world.Step(Frame);
}

// A component whose routines write what they see into a log.
class Recorder : public Component {
public:
	std::vector<std::string> log;

	Routine WaitSeconds(double s) {
		log.push_back("begin");
		co_await Seconds(s);
		log.push_back("after " + std::to_string(GetWorld().FrameCount()));
	}
	// Logs only after the last tick, so an empty log means that the count is not yet complete.
	Routine CountTicks(int ticks) {
		for (int i = 0; i < ticks; ++i)
			co_await NextFixedTick();
		log.push_back("ticks " + std::to_string(GetWorld().FrameCount()));
	}
	// Has no end of its own; it runs until something outside stops it, which is what the hiding
	// tests rely on.
	Routine EveryFrame() {
		for (;;) {
			log.push_back("frame " + std::to_string(GetWorld().FrameCount()));
			co_await NextFrame();
		}
	}
	// The routine keeps a reference to the flag, not a copy, so the caller's variable must outlive
	// the wait.
	Routine WaitUntil(const bool& flag) {
		co_await Until([&flag] { return flag; });
		log.push_back("until " + std::to_string(GetWorld().FrameCount()));
	}

protected:
	void OnDisable() override { log.push_back("disable"); }
};

// Fifty ticks a second means one every 0.02 s. The exact count after 660 frames, 11 s and 550
// ticks, shows that rounding in the summed frame times neither loses nor adds a tick.
TEST(FrameLoop, FiftyFixedTicksEverySixtyFrames) {
	World world;
	RunFrames(world, 60);
	EXPECT_EQ(world.FixedTickCount(), 50u);
	RunFrames(world, 600);
	EXPECT_EQ(world.FixedTickCount(), 550u);
	EXPECT_NEAR(world.Time(), 11.0, 1e-9);
}

TEST(Routines, RunAtOnceUpToTheirFirstWait) {
	World world;
	auto& r = world.CreateNode("r").AddComponent<Recorder>();
	r.StartRoutine(r.WaitSeconds(1.0));
	// No frame has been stepped, so this entry can only have been written inside StartRoutine.
	EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
}

TEST(Routines, SecondsCountFromTheFrameOfTheWait) {
	World world;
	RunFrames(world, 10);
	auto& r = world.CreateNode("r").AddComponent<Recorder>();
	r.StartRoutine(r.WaitSeconds(1.5));
	RunFrames(world, 89);
	EXPECT_EQ(r.log.size(), 1u);
	RunFrames(world, 1);
	// Must be an ASSERT, because the next line would read past the end of the log if the routine
	// had not resumed.
	ASSERT_EQ(r.log.size(), 2u);
	EXPECT_EQ(r.log[1], "after 100");  // started at frame 10, 90 frames later
}

TEST(Routines, FixedTickWaitsCountTicksNotFrames) {
	World world;
	auto& r = world.CreateNode("r").AddComponent<Recorder>();
	r.StartRoutine(r.CountTicks(50));
	// 59 frames are about 0.983 s, which holds 49 whole ticks; the fiftieth falls in frame 60.
	RunFrames(world, 59);
	EXPECT_EQ(r.log.size(), 0u);
	RunFrames(world, 1);
	EXPECT_EQ(r.log, (std::vector<std::string>{"ticks 60"}));
}

TEST(Routines, UntilIsTestedOncePerFrameFromTheNextFrame) {
	World world;
	// The flag is true from the start, so any delay comes from when the condition is tested, not
	// from its value.
	bool flag = true;
	auto& r = world.CreateNode("r").AddComponent<Recorder>();
	r.StartRoutine(r.WaitUntil(flag));
	EXPECT_TRUE(r.log.empty());  // not tested in the frame it began to wait
	RunFrames(world, 1);
	EXPECT_EQ(r.log, (std::vector<std::string>{"until 1"}));
}

TEST(Routines, HidingTheOwnerStopsItsRoutinesForGood) {
	World world;
	Node& node = world.CreateNode("r");
	auto& r = node.AddComponent<Recorder>();
	const RoutineHandle h = r.StartRoutine(r.EveryFrame());
	RunFrames(world, 2);
	node.SetShown(false);
	// Checked before another step: the routine has to be over as soon as SetShown returns, not at
	// the next frame.
	EXPECT_FALSE(world.IsRoutineRunning(h));
	node.SetShown(true);
	RunFrames(world, 3);
	EXPECT_EQ(r.log, (std::vector<std::string>{"frame 0", "frame 1", "frame 2", "disable"}));
}

TEST(Routines, HidingAnAncestorStopsThemToo) {
	World world;
	Node& screen = world.CreateNode("screen");
	// The recorder sits on the child while only the parent is hidden, so the stop has to travel
	// down the tree.
	auto& r = world.CreateNode("board", &screen).AddComponent<Recorder>();
	const RoutineHandle h = r.StartRoutine(r.EveryFrame());
	screen.SetShown(false);
	EXPECT_FALSE(world.IsRoutineRunning(h));
	EXPECT_EQ(r.log.back(), "disable");
}

TEST(Routines, CannotStartOnAHiddenOwner) {
	World world;
	Node& node = world.CreateNode("r");
	auto& r = node.AddComponent<Recorder>();
	node.SetShown(false);
	// The refused start returns handle 0 and runs none of the body; otherwise "frame 0" would be
	// in the log below.
	EXPECT_EQ(r.StartRoutine(r.EveryFrame()), 0u);
	RunFrames(world, 2);
	EXPECT_EQ(r.log, (std::vector<std::string>{"disable"}));
}

// A routine that stops itself from inside (the board's pending loss is stopped by
// a walkability change that the routine's own wait can trigger).
class SelfStopper : public Component {
public:
	RoutineHandle handle = 0;
	int resumed = 0;
	Routine Run() {
		for (;;) {
			++resumed;
			// StopRoutine returns normally here and the body carries on to its co_await, from
			// which it is not resumed.
			if (resumed == 3)
				StopRoutine(handle);
			co_await NextFrame();
		}
	}
};

TEST(Routines, StoppingItselfEndsAtTheNextWait) {
	World world;
	auto& s = world.CreateNode("s").AddComponent<SelfStopper>();
	// The first pass runs inside StartRoutine, while handle is still 0. That does no harm, because
	// handle is first read on the third pass, two frames later.
	s.handle = s.StartRoutine(s.Run());
	RunFrames(world, 5);
	EXPECT_EQ(s.resumed, 3);
	EXPECT_FALSE(world.IsRoutineRunning(s.handle));
}

TEST(ScheduledCalls, RunOnceAtTheirTimeUnlessCancelled) {
	World world;
	auto& r = world.CreateNode("r").AddComponent<Recorder>();
	int a = 0;
	int b = 0;
	r.Invoke(0.5, [&] { ++a; });
	const CallHandle cancelled = r.Invoke(0.5, [&] { ++b; });
	r.CancelCall(cancelled);
	// Half a second is 30 frames, so after 29 neither call may have run.
	RunFrames(world, 29);
	EXPECT_EQ(a, 0);
	RunFrames(world, 1);
	EXPECT_EQ(a, 1);
	RunFrames(world, 60);
	EXPECT_EQ(a, 1);
	EXPECT_EQ(b, 0);
}

TEST(ScheduledCalls, RepeatingCallsRepeatUntilTheOwnerGoes) {
	World world;
	Node& node = world.CreateNode("r");
	auto& r = node.AddComponent<Recorder>();
	int n = 0;
	r.InvokeRepeating(1.0, 1.0, [&] { ++n; });
	// The calls fall at frames 60, 120 and 180, the last of them on the final step of this run.
	RunFrames(world, 60 * 3);
	EXPECT_EQ(n, 3);
	world.DestroyNow(node);
	RunFrames(world, 60 * 3);
	EXPECT_EQ(n, 3);
}

TEST(Tweens, StartAfterTheDelayAndCompleteOnTime) {
	World world;
	Node& node = world.CreateNode("boat");
	std::vector<std::string> order;
	world.MoveLocalX(node, 20.0f, 1.5)
		.SetDelay(1.0)
		.OnStart([&] { order.push_back("start " + std::to_string(world.FrameCount())); })
		.OnComplete([&] { order.push_back("complete " + std::to_string(world.FrameCount())); });
	// The delay takes 60 frames and the move 90 more, hence the start at 60 and the completion at
	// 150. In the starting frame the node has not moved yet.
	RunFrames(world, 60);
	EXPECT_EQ(order, (std::vector<std::string>{"start 60"}));
	EXPECT_NEAR(node.LocalPosition().x, 0.0f, 1e-4);
	RunFrames(world, 45);
	EXPECT_NEAR(node.LocalPosition().x, 10.0f, 1e-3);  // linear: halfway at half time
	RunFrames(world, 45);
	EXPECT_EQ(order, (std::vector<std::string>{"start 60", "complete 150"}));
	EXPECT_FLOAT_EQ(node.LocalPosition().x, 20.0f);
}

TEST(Tweens, TakeTheirStartValueWhenTheyStart) {
	World world;
	Node& node = world.CreateNode("n");
	world.MoveLocalX(node, 10.0f, 0.5);
	// Created while x is still 0 but started at 10. Had it taken its start value on creation, it
	// would run from 0 to 0 and the halfway check would not find 5.
	world.MoveLocalX(node, 0.0f, 0.5).SetDelay(0.5);
	RunFrames(world, 30);
	EXPECT_FLOAT_EQ(node.LocalPosition().x, 10.0f);
	RunFrames(world, 15);
	EXPECT_NEAR(node.LocalPosition().x, 5.0f, 1e-3);
}

// Time is shared out by length, not per segment: with equal time for both segments the node would
// already be at the corner, z = 3, after one second.
TEST(Tweens, PathsMoveAtConstantSpeedAndFaceTheirWay) {
	World world;
	Node& node = world.CreateNode("passenger");
	// Start (0,0,0); segments of length 3 along +z then 1 along +x: total 4 over 2 s.
	world.MovePath(node, {{0, 0, 3}, {1, 0, 3}}, 2.0, PathMode::Linear, true);
	RunFrames(world, 60);  // half the time: 2 units along the way
	EXPECT_NEAR(node.WorldPosition().z, 2.0f, 1e-3);
	EXPECT_NEAR(node.LocalEuler().y, 0.0f, 1e-2);
	RunFrames(world, 52);  // 3.73 units: on the second segment, facing +x
	EXPECT_NEAR(node.WorldPosition().z, 3.0f, 1e-3);
	EXPECT_NEAR(node.LocalEuler().y, 90.0f, 1e-2);
	RunFrames(world, 8);
	EXPECT_NEAR(node.WorldPosition().x, 1.0f, 1e-4);
}

TEST(Tweens, DieWithTheirNode) {
	World world;
	Node& node = world.CreateNode("n");
	bool completed = false;
	world.MoveLocalX(node, 1.0f, 0.5).OnComplete([&] { completed = true; });
	world.DestroyNow(node);
	// Runs well past frame 30, when the tween would have completed.
	RunFrames(world, 60);
	EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace quillrow
