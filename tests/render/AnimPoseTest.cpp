// The drawn motion of figures and effects: it follows the trigger and the time
// alone, stays small, and leaves every figure without a trigger where the game
// put it.

#include <gtest/gtest.h>

#include "render/AnimPose.h"
#include "render/ConfettiBurst.h"

namespace quillrow {
namespace {

glm::vec3 Moved(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); }

AnimState Playing(const char* trigger, double since) {
	AnimState a;
	a.trigger = trigger;
	a.since = since;
	a.count = 1;
	return a;
}

TEST(AnimPose, IdleNumberReadsOnlyTheSixIdleTriggers) {
	const std::pair<const char*, int> cases[] = {{"Ideal_1", 1}, {"Ideal_6", 6}, {"Ideal_5", 5}, {"Ideal_7", 0},
		{"Ideal_0", 0}, {"Ideal_", 0}, {"Ideal_10", 0}, {"Running", 0}, {"", 0}};
	for (const auto& [trigger, number] : cases)
		EXPECT_EQ(AnimPose::IdleNumber(trigger), number) << trigger;
}

TEST(AnimPose, LeavesStillFiguresAndTheBoardUntouched) {
	const glm::mat4 identity(1.0f);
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
			const glm::vec3 head = Moved(m, {0, 1.1f, 0});
			const glm::vec3 feet = Moved(m, {0, 0, 0});
			EXPECT_LT(glm::distance(head, glm::vec3(0, 1.1f, 0)), 0.25f) << trigger << " at " << t;
			EXPECT_GE(feet.y, -1e-4f) << trigger << " at " << t;
		}
}

TEST(AnimPose, SeatSettlesTheFigureDownAndStaysThere) {
	const glm::vec3 start = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Seat", 2.0), 2.0, 1), {0, 1.1f, 0});
	const glm::vec3 settled = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Seat", 2.0), 2.5, 1), {0, 1.1f, 0});
	const glm::vec3 later = Moved(AnimPose::Offset(Mesh::Passenger, Playing("Seat", 2.0), 60.0, 1), {0, 1.1f, 0});
	EXPECT_NEAR(start.y, 1.1f, 1e-5f);
	EXPECT_LT(settled.y, 1.0f);
	EXPECT_FLOAT_EQ(later.y, settled.y);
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
		for (const ConfettiPiece& p : ConfettiBurst::Pieces(PlayedAt(0), 0.8, 4, inward))
			x += p.offset.x * inward;
		EXPECT_GT(x / 90.0f, 3.0f) << "the burst does not reach in from side " << -inward;
	}
}

TEST(ConfettiBurst, PiecesRiseFirstThenFallAndFade) {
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
