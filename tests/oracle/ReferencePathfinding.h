#pragma once
// The path search written out literally, step by step as the game's rules state
// it: open and closed lists scanned in full, every node reset before each search,
// ties broken by list order, the costs kept in the nodes themselves. It is slow on
// purpose and kept only as the yardstick the game's search (board/Pathfinding) is
// held to in the tests and measured against in the benchmarks.
//
// It searches a grid it does not own, so that it and the game's search can be run
// on the very same nodes and walkability.
//
// A Fault plants one deliberate slip of the kind a faster search could make, so
// the tests can show that their comparison notices it.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "board/Grid.h"
#include "board/PathNode.h"

namespace quillrow {

class ReferencePathfinding {
public:
	static constexpr int MoveStraightCost = 10;
	static constexpr int MoveDiagonalCost = 14;

	enum class Fault {
		None,
		TiesGoToTheLatest,      // among equal F the cell that joined the open list last
		ImprovedCellRejoins,    // a cell whose cost improves goes to the back of the list
		RightBeforeLeft,        // neighbours taken right, left, toward row 0, away
		TestsStartWalkability,  // a blocked start finds nothing
		KeepsFirstCost,         // a cell already open never takes a better way
	};

	explicit ReferencePathfinding(Grid<PathNode>& grid, Fault fault = Fault::None) : _grid(grid), _fault(fault) {}

	// As Pathfinding::TraceExpansions: the order cells are taken off the open list.
	void TraceExpansions(std::vector<const PathNode*>* log) { _trace = log; }

	std::optional<std::vector<PathNode*>> FindPath(int startX, int startY, int endX, int endY) {
		PathNode* const startNode = _grid.GetGridObject(startX, startY);
		PathNode* const endNode = _grid.GetGridObject(endX, endY);
		if (startNode == nullptr || endNode == nullptr)
			return std::nullopt;
		if (_fault == Fault::TestsStartWalkability && !startNode->IsWalkable)
			return std::nullopt;

		_openList = {startNode};
		_closedList = {};

		for (PathNode& node : _grid.Cells()) {
			node.GCost = 99999999;
			node.CameFromNode = nullptr;
			node.CalculateFCost();
		}

		startNode->GCost = 0;
		startNode->HCost = CalculateDistanceCost(*startNode, *endNode);
		startNode->CalculateFCost();

		while (!_openList.empty()) {
			PathNode* const currentNode = GetLowestFCostNode(_openList);
			if (_trace != nullptr)
				_trace->push_back(currentNode);
			if (currentNode == endNode)
				return CalculatePath(endNode);

			_openList.erase(std::find(_openList.begin(), _openList.end(), currentNode));
			_closedList.push_back(currentNode);

			for (PathNode* const neighbourNode : GetNeighbourList(*currentNode)) {
				if (Contains(_closedList, neighbourNode))
					continue;
				if (!neighbourNode->IsWalkable) {
					_closedList.push_back(neighbourNode);
					continue;
				}
				const int tentativeGCost = currentNode->GCost + CalculateDistanceCost(*currentNode, *neighbourNode);
				const bool isOpen = _fault != Fault::None && Contains(_openList, neighbourNode);
				if (_fault == Fault::KeepsFirstCost && isOpen)
					continue;
				if (tentativeGCost < neighbourNode->GCost) {
					if (_fault == Fault::ImprovedCellRejoins && isOpen)
						_openList.erase(std::find(_openList.begin(), _openList.end(), neighbourNode));
					neighbourNode->CameFromNode = currentNode;
					neighbourNode->GCost = tentativeGCost;
					neighbourNode->HCost = CalculateDistanceCost(*neighbourNode, *endNode);
					neighbourNode->CalculateFCost();
					if (!Contains(_openList, neighbourNode))
						_openList.push_back(neighbourNode);
				}
			}
		}
		return std::nullopt;
	}

private:
	std::vector<PathNode*> GetNeighbourList(const PathNode& node) {
		std::vector<PathNode*> neighbours;
		const int first = _fault == Fault::RightBeforeLeft ? 1 : -1;
		for (PathNode* const neighbour : {_grid.GetGridObject(node.X + first, node.Y), _grid.GetGridObject(node.X - first, node.Y),
				 _grid.GetGridObject(node.X, node.Y - 1), _grid.GetGridObject(node.X, node.Y + 1)})
			if (neighbour != nullptr)
				neighbours.push_back(neighbour);
		return neighbours;
	}

	static std::vector<PathNode*> CalculatePath(PathNode* const endNode) {
		std::vector<PathNode*> path;
		for (PathNode* node = endNode; node != nullptr; node = node->CameFromNode)
			path.push_back(node);
		std::reverse(path.begin(), path.end());
		return path;
	}

	static int CalculateDistanceCost(const PathNode& a, const PathNode& b) {
		const int xDistance = std::abs(a.X - b.X);
		const int yDistance = std::abs(a.Y - b.Y);
		const int remaining = std::abs(xDistance - yDistance);
		return MoveDiagonalCost * std::min(xDistance, yDistance) + MoveStraightCost * remaining;
	}

	PathNode* GetLowestFCostNode(const std::vector<PathNode*>& list) const {
		PathNode* lowest = list.front();
		for (PathNode* const node : list)
			if (node->FCost < lowest->FCost || (_fault == Fault::TiesGoToTheLatest && node->FCost == lowest->FCost))
				lowest = node;
		return lowest;
	}

	static bool Contains(const std::vector<PathNode*>& list, const PathNode* const node) {
		return std::find(list.begin(), list.end(), node) != list.end();
	}

	Grid<PathNode>& _grid;
	Fault _fault = Fault::None;
	std::vector<PathNode*> _openList;
	std::vector<PathNode*> _closedList;
	std::vector<const PathNode*>* _trace = nullptr;
};

// The movability question asked literally: scan the waiting cells row by row (row
// 0, then row 1; columns left to right, only the board's waiting columns) and
// search from the cell to each walkable one until a search succeeds.
template <typename IsWaitingColumn>
bool ReferenceCanReachWaitingArea(ReferencePathfinding& search, const Grid<PathNode>& grid, const int boardWidth,
	const IsWaitingColumn& isWaitingColumn, const int x, const int y) {
	for (int row = 0; row <= 1; ++row)
		for (int column = 0; column < boardWidth; ++column) {
			const PathNode* const target = grid.GetGridObject(column, row);
			if (!isWaitingColumn(column) || target == nullptr || !target->IsWalkable)
				continue;
			if (search.FindPath(x, y, column, row))
				return true;
		}
	return false;
}

}  // namespace quillrow
