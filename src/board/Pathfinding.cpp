#include "board/Pathfinding.h"

#include <algorithm>
#include <cstdlib>

namespace quillrow {
namespace {

// The cost every node starts a search with: more than any way across a board.
constexpr int UnreachedCost = 99999999;

}  // namespace

Pathfinding::Pathfinding(const int width, const int height)
	: _grid(width, height, [](Grid<PathNode>&, int x, int y) { return PathNode(x, y); }) {}

std::optional<std::vector<PathNode*>> Pathfinding::FindPath(const int startX, const int startY,
	const int endX, const int endY) {
	PathNode* const startNode = _grid.GetGridObject(startX, startY);
	PathNode* const endNode = _grid.GetGridObject(endX, endY);
	if (startNode == nullptr || endNode == nullptr)
		return std::nullopt;

	_openList = {startNode};
	_closedList = {};

	// Forget the previous search. HCost is left as it was: it is written again for
	// every node this search reaches before it is read.
	for (PathNode& node : _grid.Cells()) {
		node.GCost = UnreachedCost;
		node.CameFromNode = nullptr;
		node.CalculateFCost();
	}

	startNode->GCost = 0;
	startNode->HCost = CalculateDistanceCost(*startNode, *endNode);
	startNode->CalculateFCost();

	while (!_openList.empty()) {
		PathNode* const currentNode = GetLowestFCostNode(_openList);
		if (currentNode == endNode)
			return CalculatePath(endNode);

		_openList.erase(std::find(_openList.begin(), _openList.end(), currentNode));
		_closedList.push_back(currentNode);

		for (PathNode* const neighbourNode : GetNeighbourList(*currentNode)) {
			if (Contains(_closedList, neighbourNode))
				continue;
			// A blocked cell is done with at once, so it is not looked at again.
			if (!neighbourNode->IsWalkable) {
				_closedList.push_back(neighbourNode);
				continue;
			}
			const int tentativeGCost = currentNode->GCost + CalculateDistanceCost(*currentNode, *neighbourNode);
			if (tentativeGCost < neighbourNode->GCost) {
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

std::vector<PathNode*> Pathfinding::GetNeighbourList(const PathNode& node) {
	// Left, right, toward row 0, away from it: this order breaks ties between
	// equally good steps, so a passenger with room on both sides goes left.
	std::vector<PathNode*> neighbours;
	neighbours.reserve(4);
	for (PathNode* const neighbour : {GetNode(node.X - 1, node.Y), GetNode(node.X + 1, node.Y),
			 GetNode(node.X, node.Y - 1), GetNode(node.X, node.Y + 1)})
		if (neighbour != nullptr)
			neighbours.push_back(neighbour);
	return neighbours;
}

PathNode* Pathfinding::GetNode(const int x, const int y) {
	return _grid.GetGridObject(x, y);
}

std::vector<PathNode*> Pathfinding::CalculatePath(PathNode* const endNode) {
	std::vector<PathNode*> path;
	for (PathNode* node = endNode; node != nullptr; node = node->CameFromNode)
		path.push_back(node);
	std::reverse(path.begin(), path.end());
	return path;
}

int Pathfinding::CalculateDistanceCost(const PathNode& a, const PathNode& b) {
	const int xDistance = std::abs(a.X - b.X);
	const int yDistance = std::abs(a.Y - b.Y);
	const int remaining = std::abs(xDistance - yDistance);
	return MoveDiagonalCost * std::min(xDistance, yDistance) + MoveStraightCost * remaining;
}

PathNode* Pathfinding::GetLowestFCostNode(const std::vector<PathNode*>& list) {
	// Strictly lower only: among equal costs the node that joined the list first wins.
	PathNode* lowest = list.front();
	for (PathNode* const node : list)
		if (node->FCost < lowest->FCost)
			lowest = node;
	return lowest;
}

bool Pathfinding::Contains(const std::vector<PathNode*>& list, const PathNode* const node) {
	return std::find(list.begin(), list.end(), node) != list.end();
}

}  // namespace quillrow
