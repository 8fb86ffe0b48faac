// The solver on small layouts whose answers can be worked out by hand, and the
// replay that checks its answers in the real game.

#include <gtest/gtest.h>

#include "../board/BoardHarness.h"
#include "level/LevelFile.h"
#include "levels/Generator.h"
#include "levels/LevelModel.h"
#include "levels/Replay.h"
#include "levels/Solver.h"

namespace quillrow::levels {
namespace {

LevelInfo Level(const std::string& text) {
	const LevelLoad load = ParseLevel(text, "test");
	EXPECT_TRUE(load.Ok()) << load.error;
	return load.Ok() ? *load.level : LevelInfo{};
}

LevelModel Model(const LevelInfo& level, int slots, int number = 20) {
	std::optional<LevelModel> model = LevelModel::Build(level, true, number);
	EXPECT_TRUE(model.has_value());
	model->SetSlots(slots);
	return *model;
}

TEST(Solver, VerdictsAndTheFewestSlotsOnSmallBoards) {
	const struct {
		const char* name;
		std::vector<std::string> rows;
		std::vector<TestBoat> boats;
		int fewestSlots;  // 0: never winnable
	} cases[] = {
		{"every passenger boards straight away", {"1 1 1 2 2 2"}, {{1}, {2}}, 1},
		// One of the front row must wait to let the first boat's colour out.
		{"the first boat's colour stands behind", {"2 2 2", "1 1 1"}, {{1}, {2}}, 2},
		// A reserved passenger is the only way to the others; it waits for the boat
		// with the reserved seat, which comes second.
		{"a reserved passenger waits for its boat", {"1r", "2", "2", "2", "1", "1"}, {{2}, {1, 1}}, 2},
		// The chained passenger in front is freed by two of its neighbours leaving: one
		// that waits, and the one behind it, reached through the gap that leaves.
		{"a chain freed by its neighbours", {"2 1c 2", "1 1 2"}, {{1}, {2}}, 2},
		// The last colour-2 passenger stands behind the tunnel, walled in for good.
		{"walled in", {"1 1 1 T22 1 1 1", "# # # 2 # # #"}, {{1}, {1}, {2}}, 0},
	};
	for (const auto& c : cases) {
		const LevelInfo level = Level(LevelText(7, static_cast<int>(c.rows.size()), c.rows, c.boats));
		const LevelModel model = Model(level, 7);
		const FewestSlots fewest = Solver::MinimumSlots(model);
		if (c.fewestSlots > 0) {
			EXPECT_TRUE(fewest.Known()) << c.name;
			EXPECT_EQ(fewest.atMost, c.fewestSlots) << c.name;
		} else {
			EXPECT_TRUE(fewest.Unwinnable()) << c.name;
		}
		if (c.fewestSlots > 1) {
			EXPECT_EQ(Solver::Solve(Model(level, c.fewestSlots - 1)).verdict, Verdict::Lost) << c.name;
		}
	}
}

TEST(Solver, TheTutorialIsWonByItsOwnCellsInOrder) {
	const LevelModel model = Model(Generator::Tutorial(), 5, 1);
	const Solution solution = Solver::Solve(model);
	ASSERT_EQ(solution.verdict, Verdict::Winnable);
	EXPECT_EQ(solution.taps, (std::vector<Cell>{{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST(Solver, SaysUndecidedWhenItRunsOutOfPlays) {
	const LevelInfo level = Generator::Make(300, Generator::DefaultSeed).level;
	const Solution solution = Solver::Solve(Model(level, 7, 300), 3);
	EXPECT_EQ(solution.verdict, Verdict::Undecided);
	EXPECT_TRUE(solution.taps.empty());
}

// A search that runs out of plays proves nothing: the fewest slots stay a range
// from the last count proved lost, never the next count that happens to be solved.
TEST(Solver, FewestSlotsAreUnknownWhereTheSearchRunsOut) {
	const LevelInfo level = Generator::Make(300, Generator::DefaultSeed).level;
	const LevelModel model = Model(level, 7, 300);
	const FewestSlots settled = Solver::MinimumSlots(model);
	ASSERT_TRUE(settled.Known());
	const FewestSlots starved = Solver::MinimumSlots(model, 3);
	EXPECT_FALSE(starved.Known());
	EXPECT_FALSE(starved.Unwinnable());
	EXPECT_LE(starved.atLeast, settled.atMost);
	EXPECT_TRUE(starved.atMost == 0 || starved.atMost >= settled.atMost);
	// A count proved lost raises the lower bound.
	const LevelInfo walled = Level(LevelText(7, 2, {"2 2 2", "1 1 1"}, {{1}, {2}}));
	EXPECT_EQ(Solver::Solve(Model(walled, 1)).verdict, Verdict::Lost);
	const FewestSlots two = Solver::MinimumSlots(Model(walled, 7), 1000);
	EXPECT_TRUE(two.Known());
	EXPECT_EQ(two.atLeast, 2);
}

// The solver's taps win in the game; a list that taps a passenger who cannot move
// does not, and the replay says where it went wrong.
TEST(Replay, WinsWithTheSolversTapsAndSaysWhereOthersFail) {
	const std::string text = LevelText(7, 2, {"2 2 2", "1 1 1"}, {{1}, {2}});
	const Solution solution = Solver::Solve(Model(Level(text), 5));
	ASSERT_EQ(solution.verdict, Verdict::Winnable);
	const ReplayResult won = ReplayTaps(text, 20, true, solution.taps);
	EXPECT_TRUE(won.won) << won.problem;
	const ReplayResult wrong = ReplayTaps(text, 20, true, {{2, 4}, {2, 3}, {3, 3}, {4, 3}, {3, 4}, {4, 4}});
	EXPECT_FALSE(wrong.won);
	EXPECT_EQ(wrong.problem, "the game refused tap 1 (2, 4)");
}

}  // namespace
}  // namespace quillrow::levels
