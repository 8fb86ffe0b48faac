#pragma once
// The path search passengers walk by: an A* search over the board's grid of nodes
// that steps in four directions, one cell at a time, with the straight-or-diagonal
// distance (10 per straight step, 14 per diagonal one) as its estimate. The paths
// it returns never hold a diagonal step; the estimate only orders the search.
//
// This is the plain reference search: open and closed lists scanned in full, every
// node reset before each search, ties broken by list order. Its exact choice among
// equally short paths decides the way a passenger walks, so a faster search must
// give the same paths as this one.
//
// The start cell's own walkability is never tested (a passenger searches from the
// cell it stands on, which is not walkable while it stands there); the end cell is
// reached only when it is walkable or is the start itself.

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

	// The path from start to end, both included, start first; none when either end
	// lies outside the grid or no path exists. The nodes belong to the grid and stay
	// valid for its life; their costs change with the next search.
	std::optional<std::vector<PathNode*>> FindPath(int startX, int startY, int endX, int endY);

private:
	std::vector<PathNode*> GetNeighbourList(const PathNode& node);
	PathNode* GetNode(int x, int y);
	static std::vector<PathNode*> CalculatePath(PathNode* endNode);
	static int CalculateDistanceCost(const PathNode& a, const PathNode& b);
	static PathNode* GetLowestFCostNode(const std::vector<PathNode*>& list);
	static bool Contains(const std::vector<PathNode*>& list, const PathNode* node);

	Grid<PathNode> _grid;
	// Scratch lists of the latest search; both refer to nodes of _grid.
	std::vector<PathNode*> _openList;
	std::vector<PathNode*> _closedList;
};

}  // namespace quillrow
