// The game's path search against the literal list-scanning one: on many random
// boards both must return the same path (or none) and take cells off the open list
// in the same order. The comparison is itself checked: handed a literal search
// with one planted slip, it must notice.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/Pathfinding.h"
#include "oracle/ReferencePathfinding.h"

namespace quillrow {
namespace {

using Fault = ReferencePathfinding::Fault;

std::string Describe(const std::optional<std::vector<PathNode*>>& path) {
	if (!path)
		return "none";
	std::string text;
	for (const PathNode* node : *path)
		text += "(" + node->ToString() + ")";
	return text;
}

std::string Describe(const std::vector<const PathNode*>& order) {
	std::string text;
	for (const PathNode* node : order)
		text += "(" + node->ToString() + ")";
	return text;
}

// Random boards: any size up to a little more than the largest shipped one, a
// blocked share from none to most, and searches between random cells (some outside
// the grid, some from a cell to itself, some from blocked cells as a standing
// passenger searches). Between searches a few cells change, so the game's search
// answers on a grid it has searched before. Returns the first difference found, or
// an empty text; `differences` counts them all.
std::string CompareOnRandomBoards(const std::uint32_t seed, const int boards, const Fault fault, int& differences) {
	std::mt19937 random(seed);
	const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
	std::string first;
	differences = 0;
	std::vector<PathNode*> reused;
	for (int board = 0; board < boards; ++board) {
		const int width = 1 + below(13);
		const int height = 1 + below(25);
		const int blockedPercent = below(80);
		Pathfinding fast(width, height);
		ReferencePathfinding literal(fast.GetGrid(), fault);
		for (int x = 0; x < width; ++x)
			for (int y = 0; y < height; ++y)
				fast.SetWalkable(x, y, below(100) >= blockedPercent);

		for (int query = 0; query < 12; ++query) {
			const int sx = below(width + 2) - 1;
			const int sy = below(height + 2) - 1;
			const bool toItself = below(10) == 0;
			const int ex = toItself ? sx : below(width + 2) - 1;
			const int ey = toItself ? sy : below(height + 2) - 1;

			std::vector<const PathNode*> fastOrder;
			std::vector<const PathNode*> literalOrder;
			fast.TraceExpansions(&fastOrder);
			literal.TraceExpansions(&literalOrder);
			const auto fastPath = fast.FindPath(sx, sy, ex, ey);
			const auto literalPath = literal.FindPath(sx, sy, ex, ey);
			fast.TraceExpansions(nullptr);
			const bool reusedFound = fast.FindPath(sx, sy, ex, ey, reused);

			const bool samePath = fastPath == literalPath && reusedFound == fastPath.has_value() &&
				(!fastPath || reused == *fastPath);
			if (!samePath || fastOrder != literalOrder) {
				++differences;
				if (first.empty()) {
					std::ostringstream text;
					text << "seed " << seed << ", board " << board << " (" << width << " x " << height
						 << "), search (" << sx << "," << sy << ") to (" << ex << "," << ey << ")\n  game:    "
						 << Describe(fastPath) << "\n  literal: " << Describe(literalPath)
						 << "\n  game expands:    " << Describe(fastOrder)
						 << "\n  literal expands: " << Describe(literalOrder);
					first = text.str();
				}
			}
			for (int change = below(4); change > 0; --change)
				fast.SetWalkable(below(width), below(height), below(2) == 0);
		}
	}
	return first;
}

constexpr std::uint32_t Seed = 20261224;
constexpr int Boards = 4000;

TEST(SearchIdentity, SamePathsAndSameExpansionOrderAsTheLiteralSearch) {
	int differences = 0;
	const std::string first = CompareOnRandomBoards(Seed, Boards, Fault::None, differences);
	EXPECT_EQ(differences, 0) << first;
}

// Each slip is one a faster search could plausibly make; the comparison above runs
// on the same boards and must see every one of them.
TEST(SearchIdentity, TheComparisonCatchesPlantedSlips) {
	const struct {
		const char* name;
		Fault fault;
	} slips[] = {
		{"ties go to the latest", Fault::TiesGoToTheLatest},
		{"an improved cell rejoins at the back", Fault::ImprovedCellRejoins},
		{"right before left", Fault::RightBeforeLeft},
		{"the start's walkability is tested", Fault::TestsStartWalkability},
		{"an open cell keeps its first cost", Fault::KeepsFirstCost},
	};
	for (const auto& slip : slips) {
		int differences = 0;
		CompareOnRandomBoards(Seed, Boards, slip.fault, differences);
		EXPECT_GT(differences, 0) << slip.name << " went unnoticed";
	}
}

TEST(SearchIdentity, AnswersStayTheSameOverManySearchesOnOneGrid) {
	// One grid searched many times, as a level is, with walkability written between
	// searches: the per-search marks must never leak from one search into the next.
	Pathfinding fast(11, 23);
	ReferencePathfinding literal(fast.GetGrid());
	std::mt19937 random(Seed);
	for (int round = 0; round < 20000; ++round) {
		fast.SetWalkable(static_cast<int>(random() % 11), static_cast<int>(random() % 23), random() % 3 != 0);
		const int sx = static_cast<int>(random() % 11);
		const int sy = static_cast<int>(random() % 23);
		const int ex = static_cast<int>(random() % 11);
		const int ey = static_cast<int>(random() % 3);
		const auto fastPath = fast.FindPath(sx, sy, ex, ey);
		ASSERT_EQ(fastPath, literal.FindPath(sx, sy, ex, ey))
			<< "seed " << Seed << ", round " << round << ": " << Describe(fastPath);
	}
}

TEST(SearchIdentity, WalkabilityVersionMovesOnlyWhenAFlagFlips) {
	Pathfinding search(3, 3);
	const std::uint64_t start = search.WalkabilityVersion();
	search.SetWalkable(1, 1, true);  // already walkable
	search.SetWalkable(5, 1, false); // outside
	EXPECT_EQ(search.WalkabilityVersion(), start);
	search.SetWalkable(1, 1, false);
	EXPECT_FALSE(search.GetGrid().GetGridObject(1, 1)->IsWalkable);
	EXPECT_EQ(search.WalkabilityVersion(), start + 1);
	search.SetWalkable(1, 1, true);
	EXPECT_EQ(search.WalkabilityVersion(), start + 2);
}

}  // namespace
}  // namespace quillrow
