// The catalogue's generator: levels come out proved winnable on both layouts, the
// same seed gives the same bytes, and each feature first appears on its own level.

#include <gtest/gtest.h>

#include "level/LevelCensus.h"
#include "level/LevelFile.h"
#include "levels/Generator.h"
#include "levels/LevelModel.h"
#include "levels/Solver.h"

namespace quillrow::levels {
namespace {

TEST(Generator, MakesProvedLevelsAlongTheCurve) {
	for (const int number : {2, 7, 13, 18, 24, 30, 100, 200, 458}) {
		const GeneratedLevel made = Generator::Make(number, Generator::DefaultSeed);
		EXPECT_NE(made.level, Generator::Tutorial()) << number;
		for (const bool mirror : {true, false}) {
			EXPECT_TRUE(LevelCensus::CheckLayout(made.level, mirror).empty()) << number;
			const auto model = LevelModel::Build(made.level, mirror, number);
			ASSERT_TRUE(model) << number;
			EXPECT_EQ(Solver::Solve(*model).verdict, Verdict::Winnable) << number;
		}
	}
}

TEST(Generator, TheSameSeedGivesTheSameBytes) {
	for (const int number : {3, 77, 321}) {
		const std::string once = WriteLevel(Generator::Make(number, 5).level);
		EXPECT_EQ(once, WriteLevel(Generator::Make(number, 5).level)) << number;
		EXPECT_NE(once, WriteLevel(Generator::Make(number, 6).level)) << number;
	}
}

TEST(Generator, TheLayoutPlayedLaterIsTheMirrorOfTheFirst) {
	const LevelInfo level = Generator::Make(150, Generator::DefaultSeed).level;
	ASSERT_EQ(level.cellMatrix.size(), level.newCellMatrix.size());
	for (size_t r = 0; r < level.cellMatrix.size(); ++r) {
		std::vector<PassengerClass> row = level.newCellMatrix[r].cellArray;
		std::reverse(row.begin(), row.end());
		EXPECT_EQ(level.cellMatrix[r].cellArray, row) << r;
	}
}

// From level 25 on a level is made to need a number of slots: both layouts win
// with it and lose with one fewer, and a tenth level needs more than its neighbours.
TEST(Generator, LateLevelsNeedTheSlotsTheyAreMadeFor) {
	for (const int number : {30, 205, 310}) {
		const GeneratedLevel made = Generator::Make(number, Generator::DefaultSeed);
		ASSERT_GT(made.fewestSlots, 1) << number;
		for (const bool mirror : {true, false}) {
			std::optional<LevelModel> model = LevelModel::Build(made.level, mirror, number);
			ASSERT_TRUE(model) << number;
			model->SetSlots(made.fewestSlots);
			EXPECT_EQ(Solver::Solve(*model).verdict, Verdict::Winnable) << number;
			model->SetSlots(made.fewestSlots - 1);
			EXPECT_EQ(Solver::Solve(*model).verdict, Verdict::Lost) << number;
		}
	}
	EXPECT_GT(Generator::RecipeFor(210).fewestSlots, Generator::RecipeFor(209).fewestSlots);
	EXPECT_GT(Generator::RecipeFor(210).fewestSlots, Generator::RecipeFor(212).fewestSlots);
}

// From 201 on the first tap matters. A level that needs every usable slot opens
// with a lane into the board, and of its many first taps only the plan's own still
// wins: any other parks a passenger through the plan's peak. A level walled off
// but for a gate lets only a few first taps through, and each of them wins, as on
// every level with a slot to spare.
TEST(Generator, WrongFirstTapsLoseWhereALevelNeedsEverySlot) {
	const struct {
		int number;
		bool needsEverySlot;
		int fewestTaps;  // legal first taps on each layout, at least
		int mostTaps;    // and at most
		int mostWinning; // of them, those that still win, at most
	} cases[] = {
		{295, true, 8, 20, 1},
		{202, false, 1, 3, 3},
	};
	for (const auto& c : cases) {
		const LevelRecipe recipe = Generator::RecipeFor(c.number);
		EXPECT_EQ(recipe.lane > 0, c.needsEverySlot) << c.number;
		EXPECT_EQ(recipe.gate > 0, !c.needsEverySlot) << c.number;
		const GeneratedLevel made = Generator::Make(c.number, Generator::DefaultSeed);
		EXPECT_EQ(made.fewestSlots == UsableSlots(c.number), c.needsEverySlot) << c.number;
		for (const bool mirror : {true, false}) {
			const auto model = LevelModel::Build(made.level, mirror, c.number);
			ASSERT_TRUE(model) << c.number;
			const Play start(*model);
			const std::vector<Move> taps = start.AcceptedTaps();
			int winning = 0;
			for (const Move& m : taps) {
				Play next = start;
				next.Apply(m);
				winning += Solver::SolveFrom(*model, next).verdict == Verdict::Winnable ? 1 : 0;
			}
			EXPECT_GE(static_cast<int>(taps.size()), c.fewestTaps) << c.number;
			EXPECT_LE(static_cast<int>(taps.size()), c.mostTaps) << c.number;
			EXPECT_GE(winning, 1) << c.number;
			EXPECT_LE(winning, c.mostWinning) << c.number;
			if (!c.needsEverySlot) {
				EXPECT_EQ(winning, static_cast<int>(taps.size())) << c.number;
			}
		}
	}
}

// A shaped board keeps its outline in the mirror: its holes are the same on the
// left and the right.
TEST(Generator, ShapedBoardsHaveMirroredHoles) {
	int shaped = 0;
	for (int number = 25; number <= 60; ++number) {
		const LevelRecipe recipe = Generator::RecipeFor(number);
		if (recipe.shape == BoardShape::Plain)
			continue;
		++shaped;
		const LevelInfo level = Generator::Make(number, Generator::DefaultSeed).level;
		for (const CellMatrixClass& row : level.newCellMatrix) {
			const auto& cells = row.cellArray;
			for (size_t j = 0; j < cells.size(); ++j)
				EXPECT_EQ(cells[j].isDisabled, cells[cells.size() - 1 - j].isDisabled) << number << " " << ShapeName(recipe.shape);
		}
	}
	EXPECT_GT(shaped, 0);
}

// Each feature is taught by a level of its own: no level before it has it.
TEST(Generator, EachFeatureFirstAppearsOnItsOwnLevel) {
	const auto has = [](const LevelInfo& level, const std::string& feature) {
		for (const CellMatrixClass& row : level.newCellMatrix)
			for (const PassengerClass& cell : row.cellArray) {
				if (feature == "holes" && cell.isDisabled)
					return true;
				if (feature == "tunnel" && cell.isTunnel)
					return true;
				for (const ColorClass& c : cell.passengers)
					if ((feature == "chained" && c.isChained) || (feature == "secret" && c.isSecret)
						|| (feature == "reserved" && c.isReserved))
						return true;
			}
		return false;
	};
	for (const char* feature : {"holes", "tunnel", "chained", "secret", "reserved"}) {
		const int first = Generator::FirstLevelWith(feature);
		for (int n = 1; n < first; ++n)
			EXPECT_FALSE(has(Generator::Make(n, Generator::DefaultSeed).level, feature)) << feature << " on " << n;
		EXPECT_TRUE(has(Generator::Make(first, Generator::DefaultSeed).level, feature)) << feature;
	}
}

}  // namespace
}  // namespace quillrow::levels
