#pragma once
// One cell of the path grid: where it is, whether a passenger may step onto it, and
// the scratch values of the latest search (costs and the way back to the start).
//
// Walkability is the board's one record of which cells are free: a cell is made not
// walkable while a passenger stands on it or has claimed it, and walkable again
// when it leaves.

#include <string>

namespace quillrow {

struct PathNode {
	PathNode(int x, int y) : X(x), Y(y) {}

	// FCost = GCost + HCost, the order in which the search looks at open cells.
	void CalculateFCost() { FCost = GCost + HCost; }

	// "x,y", for messages and test output.
	std::string ToString() const { return std::to_string(X) + "," + std::to_string(Y); }

	const int X;
	const int Y;
	int GCost = 0;  // cost of the best known way from the start
	int HCost = 0;  // estimated cost from here to the end
	int FCost = 0;
	bool IsWalkable = true;
	PathNode* CameFromNode = nullptr;  // predecessor on the best known way, in the same grid
};

}  // namespace quillrow
