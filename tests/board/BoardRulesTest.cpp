// The board's pure rules: who may board, which cells a walk passes, where a
// passenger leaves the board, where the waiting area sits, how the tutorial moves on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/Pathfinding.h"

namespace quillrow {
namespace {

// Most checks here are tables: a loop feeds each row's plain values to a BoardRules function and
// compares the answer, and the row's name or width is printed when they differ, so one bad row
// doesn't hide the others. Only the path tests need more, a small Pathfinding grid whose cells
// they shut by hand. Cells are written column first, then row: rows 0 and 1 are the waiting rows,
// row 2 holds the exit and the level starts at row 3.
struct BoardingCase {
	const char* name;
	BoardingQuery query;
	bool boards;
};

// Colour 2 boats throughout; the fields are passenger colour, reserved, boat colour,
// docked, seats given, reserved seats, reserved aboard.
const BoardingCase BoardingCases[] = {
	{"plain passenger, plain boat", {2, false, 2, true, 0, 0, 0}, true},
	{"wrong colour", {1, false, 2, true, 0, 0, 0}, false},
	{"boat still sailing in", {2, false, 2, false, 0, 0, 0}, false},
	{"boat full", {2, false, 2, true, 3, 0, 0}, false},
	{"reserved passenger never boards a plain boat", {2, true, 2, true, 0, 0, 0}, false},
	{"one reserved seat, two plain aboard: plain refused", {2, false, 2, true, 2, 1, 0}, false},
	{"one reserved seat, two plain aboard: reserved taken", {2, true, 2, true, 2, 1, 0}, true},
	{"one reserved seat, empty boat: plain taken", {2, false, 2, true, 0, 1, 0}, true},
	{"one reserved seat, empty boat: reserved taken", {2, true, 2, true, 0, 1, 0}, true},
	{"one reserved seat filled first: plain taken", {2, false, 2, true, 1, 1, 1}, true},
	{"one reserved seat filled first: second reserved refused", {2, true, 2, true, 1, 1, 1}, false},
	{"three reserved seats: plain refused", {2, false, 2, true, 0, 3, 0}, false},
	{"three reserved seats: reserved taken", {2, true, 2, true, 1, 3, 1}, true},
	{"two reserved seats, one plain aboard: plain refused", {2, false, 2, true, 1, 2, 0}, false},
	{"two reserved seats, one plain aboard: reserved taken", {2, true, 2, true, 1, 2, 0}, true},
};

// A boat seats three, and a plain passenger needs a free seat beyond those still owed to reserved
// ones. With 2 seats given, 1 reserved and none of the reserved aboard, 3 - 2 = 1 seat is free and
// 1 is owed, so plain is refused while a reserved passenger boards.
TEST(BoardingRule, FollowsColourDockSeatsAndReservedSeats) {
	for (const BoardingCase& c : BoardingCases)
		EXPECT_EQ(BoardRules::CanBoard(c.query), c.boards) << c.name;
}

struct WalkCase {
	const char* name;
	std::vector<BoardCell> path;
	std::vector<BoardCell> walked;
};

// Rows above 3 are kept, row 3 counts only once, and rows below it are dropped. The filter goes by
// row and does not cut the path short: in the path that comes back up, {3, 3} goes as the second
// front cell, yet {3, 4} and {4, 4} after it stay.
const WalkCase WalkCases[] = {
	{"front row straight to the exit", {{3, 3}, {3, 2}}, {{3, 3}}},
	{"along the front row only the first front cell counts", {{1, 3}, {2, 3}, {3, 3}, {3, 2}}, {{1, 3}}},
	{"from further back, down and along", {{2, 5}, {2, 4}, {2, 3}, {3, 3}, {3, 2}}, {{2, 5}, {2, 4}, {2, 3}}},
	{"to a slot: the exit and waiting rows are not walked", {{3, 3}, {3, 2}, {2, 2}, {1, 2}, {1, 1}, {1, 0}},
		{{3, 3}}},
	{"a path that comes back up keeps the later level cells", {{2, 4}, {2, 3}, {3, 3}, {3, 4}, {4, 4}},
		{{2, 4}, {2, 3}, {3, 4}, {4, 4}}},
	{"starting on the exit row walks nothing", {{4, 2}, {3, 2}}, {}},
};

TEST(WalkPoints, DropEverythingBelowTheFirstFrontRowCell) {
	for (const WalkCase& c : WalkCases)
		EXPECT_EQ(BoardRules::WalkedCells(c.path), c.walked) << c.name;
}

// The order of the columns matters as well as their values, since the first is tried first: width
// 8 gives 8 / 2 = 4, then 3.
TEST(ExitCell, MiddleOfOddBoardsRightMiddleOfEvenOnes) {
	const struct {
		int width;
		std::vector<int> columns;
	} cases[] = {{7, {3}}, {8, {4, 3}}, {9, {4}}, {10, {5, 4}}, {11, {5}}};
	for (const auto& c : cases)
		EXPECT_EQ(BoardRules::ExitColumns(c.width), c.columns) << "width " << c.width;
}

TEST(ExitCell, EvenBoardFallsBackToTheLeftMiddleWhenTheRightIsShut) {
	// An 8-wide board, 4 rows (two waiting rows, the exit row, one level row).
	Pathfinding search(8, 4);
	// A missing path becomes (-1, -1), a cell no board has, so the comparison fails cleanly
	// instead of reading an empty optional.
	auto end = [](const std::optional<std::vector<PathNode*>>& path) {
		return path ? BoardCell{path->back()->X, path->back()->Y} : BoardCell{-1, -1};
	};
	EXPECT_EQ(end(BoardRules::FindExitPath(search, 8, 1, 3)), (BoardCell{4, 2}));
	// The same search object is asked again after its grid changes, so an answer kept from the
	// earlier call would fail here.
	search.GetGrid().GetGridObject(4, 2)->IsWalkable = false;
	EXPECT_EQ(end(BoardRules::FindExitPath(search, 8, 1, 3)), (BoardCell{3, 2}));
	search.GetGrid().GetGridObject(3, 2)->IsWalkable = false;
	EXPECT_FALSE(BoardRules::FindExitPath(search, 8, 1, 3));
}

TEST(ExitCell, OddBoardHasNoFallback) {
	Pathfinding search(7, 4);
	search.GetGrid().GetGridObject(3, 2)->IsWalkable = false;
	EXPECT_FALSE(BoardRules::FindExitPath(search, 7, 3, 3));
}

// When the spare columns can't be split evenly, the extra one goes to the left: width 10 has 3
// spare, 2 before the area and 1 after it, so it covers columns 2 to 8. On width 7 the columns
// tested outside the area, -1 and 7, are off the board and must still be answered with false.
TEST(WaitingArea, StaysSevenColumnsCentredOnWideBoards) {
	const struct {
		int width;
		int first;
	} cases[] = {{7, 0}, {8, 1}, {9, 1}, {10, 2}, {11, 2}};
	for (const auto& c : cases) {
		EXPECT_EQ(BoardRules::WaitingColumnStart(c.width), c.first) << "width " << c.width;
		EXPECT_FALSE(BoardRules::IsWaitingColumn(c.width, c.first - 1)) << "width " << c.width;
		EXPECT_TRUE(BoardRules::IsWaitingColumn(c.width, c.first + 6)) << "width " << c.width;
		EXPECT_FALSE(BoardRules::IsWaitingColumn(c.width, c.first + 7)) << "width " << c.width;
	}
}

TEST(Tutorial, WalksTwoRowsOfThreeAndEndsAfterTheSixth) {
	const std::vector<BoardCell> expected{{3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}, {2, 5}};
	// The hand moves 1.5 per column and per row, but the last entry keeps z at -7.5 although its
	// cell is on row 5.
	const std::vector<glm::vec3> hands{{0, 2.2f, -6}, {1.5f, 2.2f, -6}, {-1.5f, 2.2f, -7.5f}, {0, 2.2f, -7.5f},
		{1.5f, 2.2f, -7.5f}, {-1.5f, 2.2f, -7.5f}};
	BoardCell cell{2, 3};
	for (size_t i = 0; i < expected.size(); ++i) {
		cell = BoardRules::NextTutorialCell(cell);
		EXPECT_EQ(cell, expected[i]) << "boarding " << i + 1;
		EXPECT_EQ(BoardRules::HandPosition(cell), hands[i]) << "boarding " << i + 1;
		EXPECT_EQ(BoardRules::IsTutorialOver(cell), i == 5) << "boarding " << i + 1;
	}
}

TEST(Camera, FramesByTheLargerSideAndNarrowCanvases) {
	EXPECT_EQ(BoardRules::CameraPitch(7, 9), 62);
	EXPECT_EQ(BoardRules::OrthographicSize(7, 9, 1080), 18);
	EXPECT_EQ(BoardRules::OrthographicSize(7, 9, 720), 19);
	// Here the first side is the larger one, so a pitch taken from the second side alone would
	// fail.
	EXPECT_EQ(BoardRules::CameraPitch(10, 4), 63);
	EXPECT_NEAR(BoardRules::LogValue(1080), 7.355, 0.001);
	EXPECT_NEAR(BoardRules::LogValue(1080) * 18 / 12, 11.03, 0.01);
}

}  // namespace
}  // namespace quillrow
