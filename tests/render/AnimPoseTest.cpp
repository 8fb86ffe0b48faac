// The drawn motion of figures and effects: it follows the trigger and the time
// alone, stays small, and leaves every figure without a trigger where the game
// put it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/AnimPose.h"
#include "render/ConfettiBurst.h"

namespace quillrow {
namespace {

// Checks the pure pose and confetti functions by handing them a hand-built state and a clock
// value, with no world or renderer running. Figure tests build an animation state, ask for a
// matrix, and push a sample point such as the head or feet through it, so limits are stated as
// distances in model space. Confetti tests build an effect the same way and compare the lists of
// pieces returned for chosen moments. Start times and current times share one clock, so the age of
// a motion is their difference.
glm::vec3 Moved(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); }

// The start time is absolute, not an age: Playing("Seat", 2.0) posed at 2.5 is half a second into
// the motion.
AnimState Playing(const char* trigger, double since) {
	AnimState a;
	a.trigger = trigger;
	a.since = since;
	a.count = 1;
	return a;
}

// Exactly one digit from 1 to 6 may follow the prefix. "Ideal_10" must give 0 although it begins
// like "Ideal_1", so a plain prefix match would fail here.
TEST(AnimPose, IdleNumberReadsOnlyTheSixIdleTriggers) {
	const std::pair<const char*, int> cases[] = {{"Ideal_1", 1}, {"Ideal_6", 6}, {"Ideal_5", 5}, {"Ideal_7", 0},
		{"Ideal_0", 0}, {"Ideal_", 0}, {"Ideal_10", 0}, {"Running", 0}, {"", 0}};
	for (const auto& [trigger, number] : cases)
		EXPECT_EQ(AnimPose::IdleNumber(trigger), number) << trigger;
}

TEST(AnimPose, LeavesStillFiguresAndTheBoardUntouched) {
	const glm::mat4 identity(1.0f);
	// Matrices are compared exactly, without a tolerance, so a pose with nothing to play has to be
	// the identity itself and not a product that rounds close to it.
	EXPECT_EQ(AnimPose::Offset(Mesh::Passenger, AnimState{}, 3.0, 7), identity);
	EXPECT_EQ(AnimPose::Offset(Mesh::Passenger, Playing("Unknown", 0), 3.0, 7), identity);
	for (Mesh m : {Mesh::Tile, Mesh::Boat, Mesh::Tunnel, Mesh::Seat})
		EXPECT_EQ(AnimPose::Offset(m, Playing("Running", 0), 3.0, 7), identity);
}

TEST(AnimPose, MotionsStaySmallAndKeepFeetOutOfTheFloor) {
	const char* triggers[] = {"Running", "Ideal_1", "Ideal_2", "Ideal_3", "Ideal_4", "Ideal_5", "Ideal_6"};
	for (const char* trigger : triggers)
		for (double t = 0; t < 4; t += 0.05) {
			const glm::mat4 m = AnimPose::Offset(Mesh::Passenger, Playing(trigger, 1.0), 1.0 + t, 3);
			// Head and feet both lie on the vertical axis, so a turn about that axis moves
			// neither; the limits measure only lean, sway, bob and squash.
			const glm::vec3 head = Moved(m, {0, 1.1f, 0});
			const glm::vec3 feet = Moved(m, {0, 0, 0});
			EXPECT_LT(glm::distance(head, glm::vec3(0, 1.1f, 0)), 0.25f) << trigger << " at " << t;
			EXPECT_GE(feet.y, -1e-4f) << trigger << " at " << t;
		}
}

TEST(AnimPose, SeatSettlesTheFigureDownAndStaysThere) {
	// Ages 0, 0.5 and 58 seconds: no drop at the start, more than 0.1 lost from the head's 1.1
	// after half a second, and the same height from then on.
	const glm::vec3 start = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Seat", 2.0), 2.0, 1), {0, 1.1f, 0});
	const glm::vec3 settled = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Seat", 2.0), 2.5, 1), {0, 1.1f, 0});
	const glm::vec3 later = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Seat", 2.0), 60.0, 1), {0, 1.1f, 0});
	EXPECT_NEAR(start.y, 1.1f, 1e-5f);
	EXPECT_LT(settled.y, 1.0f);
	EXPECT_FLOAT_EQ(later.y, settled.y);
}

// A tap's reaction shows at once, is the one the game named, and is over soon: a
// figure left standing after it is exactly where it was.
TEST(AnimPose, ATapsReactionShowsThenLeavesTheFigureAsItWas) {
	const glm::vec3 head{0, 1.1f, 0};
	const glm::mat4 identity(1.0f);
	// Squashed at first: lower, not moved aside.
	const glm::vec3 tapped = Moved(AnimPose::Reaction(Playing("Tapped", 1.0), 1.05), head);
	EXPECT_LT(tapped.y, 1.0f);
	EXPECT_NEAR(tapped.x, 0, 1e-5f);
	// Shaken: the head swings to the side and back.
	float reach = 0;
	// The largest sideways distance over the swing is kept, whichever side it falls on, so the
	// test doesn't depend on the direction of the first swing.
	for (double t = 0; t < 0.4; t += 0.02)
		reach = std::max(reach, std::abs(Moved(AnimPose::Reaction(Playing("Blocked", 1.0), 1.0 + t), head).x));
	EXPECT_GT(reach, 0.15f);
	EXPECT_LT(reach, 0.4f);
	for (const char* name : {"Tapped", "Blocked"})
		EXPECT_EQ(AnimPose::Reaction(Playing(name, 1.0), 2.0), identity) << name << " still playing after a second";
	EXPECT_EQ(AnimPose::Reaction(AnimState{}, 2.0), identity);
	EXPECT_EQ(AnimPose::Reaction(Playing("Unknown", 1.0), 1.1), identity);
}

// Standing, a passenger turns round to the player; setting off, it turns back to
// its walk before its first few steps are done.
TEST(AnimPose, AStandingPassengerFacesThePlayerAndTurnsBackToWalk) {
	// The point is off the axis so that a turn shows: half a turn takes z from 1 to -1. For a pure
	// turn, the -0.9 limit allows roughly 25 degrees of error.
	const glm::vec3 face{0, 0.9f, 1};  // a point in front of its face
	const glm::vec3 standing = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Ideal_6", 0), 2.0, 3), face);
	EXPECT_LT(standing.z, -0.9f) << "not facing the camera (-z) while standing";
	const glm::vec3 walking = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Running", 0), 0.5, 3), face);
	EXPECT_GT(walking.z, 0.8f) << "not facing its walk (+z) half a second after setting off";
}

Effect PlayedAt(double t, int kind = 2) {
	Effect e;
	e.kind = kind;
	e.playCount = 1;
	e.playedAt = t;
	e.playing = true;
	return e;
}

TEST(ConfettiBurst, ShowsOnlyWhilePlayingAndForItsDuration) {
	struct Case {
		const char* name;
		Effect effect;
		double now;
		bool pieces;
	};
	// At 1.2 this effect is only 0.2 s old, well within its duration, so the cleared flag alone
	// must empty it.
	Effect cleared = PlayedAt(1.0);
	cleared.playing = false;
	const Case cases[] = {
		{"never played", Effect{}, 1.0, false},
		{"just played", PlayedAt(1.0), 1.0, true},
		{"mid burst", PlayedAt(1.0), 2.2, true},
		{"over after 2.2 s", PlayedAt(1.0), 3.25, false},
		{"cleared", cleared, 1.2, false},
		{"seat puff is short", PlayedAt(1.0, ConfettiBurst::SeatPuff), 1.7, false},
		{"a default effect celebrates", PlayedAt(1.0, 0), 2.2, true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(!ConfettiBurst::Pieces(c.effect, c.now, 5).empty(), c.pieces) << c.name;
}

// Seed and time stay equal in all three calls; only the play count differs in the third, so it
// must feed the scatter. A few equal offsets are tolerated, but fewer than a quarter.
TEST(ConfettiBurst, TheSameMomentGivesTheSamePictureAndANewPlayANewThrow) {
	const auto a = ConfettiBurst::Pieces(PlayedAt(1.0), 1.4, 5);
	const auto b = ConfettiBurst::Pieces(PlayedAt(1.0), 1.4, 5);
	ASSERT_EQ(a.size(), b.size());
	for (size_t i = 0; i < a.size(); ++i)
		EXPECT_EQ(a[i].offset, b[i].offset);
	Effect again = PlayedAt(1.0);
	again.playCount = 2;
	const auto c = ConfettiBurst::Pieces(again, 1.4, 5);
	int same = 0;
	for (size_t i = 0; i < a.size(); ++i)
		same += a[i].offset == c[i].offset;
	EXPECT_LT(same, static_cast<int>(a.size()) / 4);
}

TEST(ConfettiBurst, ABurstAtASideThrowsAcrossTheScreen) {
	for (const float inward : {-1.0f, 1.0f}) {
		float x = 0;
		// Multiplying by the inward sign folds both sides into one check: with inward -1, a piece
		// at x = -4 counts as +4.
		for (const ConfettiPiece& p : ConfettiBurst::Pieces(PlayedAt(0), 0.8, 4, inward))
			x += p.offset.x * inward;
		EXPECT_GT(x / 90.0f, 3.0f) << "the burst does not reach in from side " << -inward;
	}
}

TEST(ConfettiBurst, PiecesRiseFirstThenFallAndFade) {
	// The late moment falls just before the 2.2 s end, when pieces still exist but are almost
	// transparent. Heights are summed, so single pieces may stray as long as the whole burst rises
	// and then sinks.
	const auto early = ConfettiBurst::Pieces(PlayedAt(0), 0.3, 9);
	const auto late = ConfettiBurst::Pieces(PlayedAt(0), 2.15, 9);
	float earlyY = 0, lateY = 0;
	for (size_t i = 0; i < early.size(); ++i) {
		earlyY += early[i].offset.y;
		lateY += late[i].offset.y;
		EXPECT_FLOAT_EQ(early[i].color.a, 1.0f);
		EXPECT_LT(late[i].color.a, 0.2f);
	}
	EXPECT_GT(earlyY, 0);
	EXPECT_LT(lateY, earlyY);
}

}  // namespace
}  // namespace quillrow
