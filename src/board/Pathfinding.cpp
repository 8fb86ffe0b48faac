#include "board/Pathfinding.h"

#include <algorithm>
#include <cstdlib>

namespace quillrow {
namespace {

// The straight-or-diagonal distance between two cells: the search's estimate.
int DistanceCost(const PathNode& a, const PathNode& b) {
	const int xDistance = std::abs(a.X - b.X);
	const int yDistance = std::abs(a.Y - b.Y);
	const int remaining = std::abs(xDistance - yDistance);
	return Pathfinding::MoveDiagonalCost * std::min(xDistance, yDistance) + Pathfinding::MoveStraightCost * remaining;
}

}  // namespace

Pathfinding::Pathfinding(const int width, const int height)
	: _grid(width, height, [](Grid<PathNode>&, int x, int y) { return PathNode(x, y); }),
	  _height(_grid.GetHeight()) {
	_scratch.resize(_grid.Cells().size());
	_open.reserve(_grid.Cells().size());
}

void Pathfinding::SetWalkable(const int x, const int y, const bool value) {
	PathNode* const node = _grid.GetGridObject(x, y);
	if (node == nullptr || node->IsWalkable == value)
		return;
	node->IsWalkable = value;
	++_walkabilityVersion;
}

std::optional<std::vector<PathNode*>> Pathfinding::FindPath(const int startX, const int startY,
	const int endX, const int endY) {
	std::vector<PathNode*> path;
	if (!FindPath(startX, startY, endX, endY, path))
		return std::nullopt;
	return path;
}

bool Pathfinding::FindPath(const int startX, const int startY, const int endX, const int endY,
	std::vector<PathNode*>& path) {
	path.clear();
	if (!_grid.IsInside(startX, startY) || !_grid.IsInside(endX, endY))
		return false;
	std::vector<PathNode>& nodes = _grid.Cells();
	const int start = startX * _height + startY;
	const int end = endX * _height + endY;
	const PathNode& endNode = nodes[end];
	const int width = _grid.GetWidth();

	StartSearch();
	// Locals, so that the compiler need not read the members again after every write.
	Scratch* const scratch = _scratch.data();
	const std::uint32_t openMark = Mark(Open);
	const std::uint32_t closedMark = Mark(Closed);
	const int height = _height;
	std::uint32_t arrivals = 0;
	scratch[start] = {openMark, 0, arrivals++, -1};
	AddOpen({Key(DistanceCost(nodes[start], endNode), 0), start});

	while (!_open.empty()) {
		const int current = TakeLowestOpen();
		if (_trace != nullptr)
			_trace->push_back(&nodes[current]);
		if (current == end) {
			for (int cell = end; cell >= 0; cell = scratch[cell].cameFrom)
				path.push_back(&nodes[cell]);
			std::reverse(path.begin(), path.end());
			return true;
		}
		scratch[current].mark = closedMark;

		// Left, right, toward row 0, away from it: this order breaks ties between
		// equally good steps, so a passenger with room on both sides goes left.
		const PathNode& here = nodes[current];
		const int neighbours[4] = {here.X > 0 ? current - height : -1, here.X < width - 1 ? current + height : -1,
			here.Y > 0 ? current - 1 : -1, here.Y < height - 1 ? current + 1 : -1};
		const int gCost = scratch[current].gCost + MoveStraightCost;
		for (const int next : neighbours) {
			if (next < 0)
				continue;
			Scratch& cell = scratch[next];
			if (cell.mark == closedMark)
				continue;
			const PathNode& node = nodes[next];
			// A blocked cell is done with at once, so it is not looked at again.
			if (!node.IsWalkable) {
				cell.mark = closedMark;
				continue;
			}
			if (cell.mark != openMark) {
				cell = {openMark, gCost, arrivals++, current};
				AddOpen({Key(gCost + DistanceCost(node, endNode), cell.arrival), next});
			} else if (gCost < cell.gCost) {
				// A better way to a cell already open: it keeps its arrival number.
				cell.gCost = gCost;
				cell.cameFrom = current;
				LowerOpen({Key(gCost + DistanceCost(node, endNode), cell.arrival), next});
			}
		}
	}
	return false;
}

void Pathfinding::StartSearch() {
	_open.clear();
	// The search number lives above the state bits; when it would wrap, every mark
	// is cleared so that none is mistaken for the new search's.
	if (++_search >= (1u << (32 - StateBits))) {
		for (Scratch& cell : _scratch)
			cell.mark = Unseen;
		_search = 1;
	}
}

void Pathfinding::AddOpen(const OpenCell entry) {
	_open.push_back(entry);
	std::size_t slot = _open.size() - 1;
	while (slot > 0 && _open[slot - 1].key < entry.key) {
		_open[slot] = _open[slot - 1];
		--slot;
	}
	_open[slot] = entry;
}

void Pathfinding::LowerOpen(const OpenCell entry) {
	std::size_t slot = 0;
	while (_open[slot].cell != entry.cell)
		++slot;
	while (slot + 1 < _open.size() && _open[slot + 1].key > entry.key) {
		_open[slot] = _open[slot + 1];
		++slot;
	}
	_open[slot] = entry;
}

int Pathfinding::TakeLowestOpen() {
	const int lowest = _open.back().cell;
	_open.pop_back();
	return lowest;
}

}  // namespace quillrow
