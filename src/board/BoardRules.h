#pragma once
// BoardRules: the board's small rules that need no scene, kept apart so that they
// can be checked on their own: where the waiting area sits on a wide board, which
// exit-row cell a passenger leaves the board by, which cells of a path are walked,
// who may board a boat, how the level-1 tutorial moves on, and the per-level
// numbers the camera and the boats are framed by.

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace quillrow {

class Pathfinding;
struct PathNode;

using BoardCell = std::pair<int, int>;  // (x, y) on the path grid

// What the boarding rule looks at: the passenger and the docked boat.
struct BoardingQuery {
	int passengerColor = 0;
	bool passengerReserved = false;
	int boatColor = 0;
	bool boatAtPos = false;
	int passengersInBoat = 0;  // seats given out so far
	int reservedCount = 0;     // reserved seats the boat must fill
	int reservedAboard = 0;    // reserved passengers among those given a seat
};

class BoardRules {
public:
	static constexpr int WaitingSlots = 7;

	// The first of the seven waiting columns: 0 up to a width of 7, then the waiting
	// area stays centred (8 or 9 give 1, 10 or 11 give 2).
	static int WaitingColumnStart(int boardWidth);
	static bool IsWaitingColumn(int boardWidth, int x);

	// The exit-row columns a passenger may leave by, in the order they are tried: the
	// middle one on an odd board, the right and then the left of the two middle ones
	// on an even board.
	static std::vector<int> ExitColumns(int boardWidth);
	// The path from (x, y) to the first exit cell that can be reached; none when none can.
	static std::optional<std::vector<PathNode*>> FindExitPath(Pathfinding& search, int boardWidth, int x, int y);

	// The cells of a path that a passenger actually walks through: everything in the
	// level rows, but only the first front-row cell; the front row, the exit row and
	// the waiting rows after it are cut short by going straight to the next point.
	static std::vector<BoardCell> WalkedCells(const std::vector<BoardCell>& path);

	// Whether a passenger may take a seat in the boat now: its colour, docked, a seat
	// left, and the reserved seats (a boat gives its last open seats only to reserved
	// passengers while it still owes reserved seats, and takes no reserved passenger
	// once it owes none).
	static bool CanBoard(const BoardingQuery& q);

	// The tutorial cell after a boarding tap on level 1: along the row 2, 3, 4, then
	// the next row from 2 again.
	static BoardCell NextTutorialCell(BoardCell cell);
	// Where the hand points for a tutorial cell, local to the cell container.
	static glm::vec3 HandPosition(BoardCell cell);
	static bool IsTutorialOver(BoardCell cell) { return cell.second > 4; }

	// Camera framing for a board: its tilt about x (degrees), its orthographic size,
	// and the screen-width factor the level-complete effects are spread by.
	static float CameraPitch(int boardWidth, int gridY);
	static float OrthographicSize(int boardWidth, int gridY, float canvasWidth);
	static float LogValue(float canvasWidth);

	// Theme looks: where the boat line sits, the hull texture folder and the seat picture.
	static glm::vec3 BoatParentPosition(int theme);
	static int HullFolder(int theme);
	static int SeatPicture(int theme);
};

}  // namespace quillrow
