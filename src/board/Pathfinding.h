#pragma once
// The path search passengers walk by: an A* search over the board's grid of nodes
// that steps in four directions, one cell at a time, with the straight-or-diagonal
// distance (10 per straight step, 14 per diagonal one) as its estimate. The paths
// it returns never hold a diagonal step; the estimate only orders the search.
//
// Which of several equally short paths a passenger walks is part of the game, so
// the order of the search is fixed: the open cell with the lowest F = G + H is
// looked at next; among equal F the cell that was first put on the open list
// earlier wins (a cell whose cost improves keeps its place); neighbours are taken
// left, right, toward row 0, away from it. The tests hold this search to a plain
// list-scanning version of the same rules, path for path and step for step.
//
// The start cell's own walkability is never tested (a passenger searches from the
// cell it stands on, which is not walkable while it stands there); the end cell is
// reached only when it is walkable or is the start itself.
//
// The search keeps its scratch state in one flat array sized once for the grid,
// marks the cells a search has touched with that search's number instead of
// resetting them, and allocates nothing. Its open cells wait in a short array kept
// sorted by (F, arrival number), lowest last: on a board the open list holds a
// handful of cells, and a new one nearly always belongs at or near the end.
//
// Walkability is the board's one record of which cells are free. Change it through
// SetWalkable, which also counts the changes (WalkabilityVersion) so that answers
// drawn from the whole grid at once know when to be worked out again; a write to a
// node's IsWalkable flag directly is seen by the search but not counted.

#include <cstdint>
#include <optional>
#include <vector>

#include "board/Grid.h"
#include "board/PathNode.h"

namespace quillrow {

class Pathfinding {
public:
	static constexpr int MoveStraightCost = 10;
	static constexpr int MoveDiagonalCost = 14;

	// A grid of width x height nodes, all walkable.
	Pathfinding(int width, int height);

	Pathfinding(const Pathfinding&) = delete;
	Pathfinding& operator=(const Pathfinding&) = delete;
	Pathfinding(Pathfinding&&) noexcept = default;
	Pathfinding& operator=(Pathfinding&&) noexcept = default;

	Grid<PathNode>& GetGrid() { return _grid; }
	const Grid<PathNode>& GetGrid() const { return _grid; }

	// Marks a cell free or taken; a cell outside the grid is ignored. A change that
	// flips the flag moves WalkabilityVersion on.
	void SetWalkable(int x, int y, bool value);
	std::uint64_t WalkabilityVersion() const { return _walkabilityVersion; }

	// The path from start to end, both included, start first; none when either end
	// lies outside the grid or no path exists. The nodes belong to the grid and stay
	// valid for its life.
	std::optional<std::vector<PathNode*>> FindPath(int startX, int startY, int endX, int endY);
	// The same search, writing the path into `path` (emptied first) so that a caller
	// that keeps the vector pays for no allocation. False, with `path` empty, when
	// there is no path.
	bool FindPath(int startX, int startY, int endX, int endY, std::vector<PathNode*>& path);

	// While set, every search appends the cells it takes off the open list, in order,
	// to `log`; the tests compare this order with the list-scanning search's.
	void TraceExpansions(std::vector<const PathNode*>* log) { _trace = log; }

private:
	// A cell's state in the current search, kept with the search's number in one
	// mark: a mark left by an earlier search reads as Unseen.
	static constexpr std::uint32_t Unseen = 0;
	static constexpr std::uint32_t Open = 1;
	static constexpr std::uint32_t Closed = 2;
	static constexpr int StateBits = 2;

	// An open cell: its order key is F in the high half and the arrival number in
	// the low half, so one comparison decides (F, arrival).
	struct OpenCell {
		std::uint64_t key;
		std::int32_t cell;
	};
	static std::uint64_t Key(std::int32_t fCost, std::uint32_t arrival) {
		return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(fCost)) << 32) | arrival;
	}

	// The scratch values of one cell, together so that a cell costs one cache line.
	struct Scratch {
		std::uint32_t mark = Unseen;  // search number and state
		std::int32_t gCost = 0;
		std::uint32_t arrival = 0;    // when the cell first joined the open list
		std::int32_t cameFrom = -1;   // the cell before it on the best known way, or -1
	};

	void StartSearch();
	std::uint32_t Mark(std::uint32_t state) const { return (_search << StateBits) | state; }
	void AddOpen(OpenCell entry);
	// An open cell whose key fell moves to its new place.
	void LowerOpen(OpenCell entry);
	int TakeLowestOpen();

	Grid<PathNode> _grid;
	int _height = 0;
	std::uint64_t _walkabilityVersion = 0;
	std::vector<Scratch> _scratch;  // per cell, indexed like the grid (x * height + y)
	std::vector<OpenCell> _open;    // the open cells, sorted by key, lowest last
	std::uint32_t _search = 0;
	std::vector<const PathNode*>* _trace = nullptr;
};

}  // namespace quillrow
