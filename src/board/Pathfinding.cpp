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
	const std::size_t cells = _grid.Cells().size();
	_gCost.assign(cells, 0);
	_fCost.assign(cells, 0);
	_arrival.assign(cells, 0);
	_cameFrom.assign(cells, -1);
	_heapSlot.assign(cells, -1);
	_stamp.assign(cells, 0);
	_state.assign(cells, Unseen);
	_heap.reserve(cells);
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
	std::uint32_t arrivals = 0;
	_stamp[start] = _search;
	_gCost[start] = 0;
	_fCost[start] = DistanceCost(nodes[start], endNode);
	_cameFrom[start] = -1;
	_arrival[start] = arrivals++;
	HeapPush(start);

	while (!_heap.empty()) {
		const int current = HeapPop();
		if (_trace != nullptr)
			_trace->push_back(&nodes[current]);
		if (current == end) {
			for (int cell = end; cell >= 0; cell = _cameFrom[cell])
				path.push_back(&nodes[cell]);
			std::reverse(path.begin(), path.end());
			return true;
		}
		_state[current] = Closed;

		// Left, right, toward row 0, away from it: this order breaks ties between
		// equally good steps, so a passenger with room on both sides goes left.
		const PathNode& here = nodes[current];
		const int neighbours[4] = {here.X > 0 ? current - _height : -1,
			here.X < width - 1 ? current + _height : -1, here.Y > 0 ? current - 1 : -1,
			here.Y < _height - 1 ? current + 1 : -1};
		const int gCost = _gCost[current] + MoveStraightCost;
		for (const int next : neighbours) {
			if (next < 0)
				continue;
			const std::uint8_t state = StateOf(next);
			if (state == Closed)
				continue;
			const PathNode& node = nodes[next];
			// A blocked cell is done with at once, so it is not looked at again.
			if (!node.IsWalkable) {
				_stamp[next] = _search;
				_state[next] = Closed;
				continue;
			}
			if (state == Unseen) {
				_stamp[next] = _search;
				_state[next] = Open;
				_gCost[next] = gCost;
				_fCost[next] = gCost + DistanceCost(node, endNode);
				_cameFrom[next] = current;
				_arrival[next] = arrivals++;
				HeapPush(next);
			} else if (gCost < _gCost[next]) {
				// A better way to a cell already open: it keeps its arrival number.
				_fCost[next] += gCost - _gCost[next];
				_gCost[next] = gCost;
				_cameFrom[next] = current;
				HeapSiftUp(_heapSlot[next]);
			}
		}
	}
	return false;
}

void Pathfinding::StartSearch() {
	_heap.clear();
	if (++_search == 0) {
		// The search number wrapped: no stamp may be mistaken for the new search's.
		std::fill(_stamp.begin(), _stamp.end(), 0);
		_search = 1;
	}
}

bool Pathfinding::IsBefore(const int a, const int b) const {
	return _fCost[a] < _fCost[b] || (_fCost[a] == _fCost[b] && _arrival[a] < _arrival[b]);
}

void Pathfinding::HeapPush(const int cell) {
	_heap.push_back(cell);
	HeapSiftUp(static_cast<int>(_heap.size()) - 1);
}

void Pathfinding::HeapSiftUp(int slot) {
	const int cell = _heap[slot];
	while (slot > 0) {
		const int parent = (slot - 1) / 2;
		const int above = _heap[parent];
		if (!IsBefore(cell, above))
			break;
		_heap[slot] = above;
		_heapSlot[above] = slot;
		slot = parent;
	}
	_heap[slot] = cell;
	_heapSlot[cell] = slot;
}

int Pathfinding::HeapPop() {
	const int top = _heap.front();
	const int last = _heap.back();
	_heap.pop_back();
	const int size = static_cast<int>(_heap.size());
	if (size > 0) {
		int slot = 0;
		while (true) {
			const int left = 2 * slot + 1;
			if (left >= size)
				break;
			const int right = left + 1;
			const int child = right < size && IsBefore(_heap[right],
										  _heap[left])
				? right
				: left;
			const int below = _heap[child];
			if (!IsBefore(below, last))
				break;
			_heap[slot] = below;
			_heapSlot[below] = slot;
			slot = child;
		}
		_heap[slot] = last;
		_heapSlot[last] = slot;
	}
	return top;
}

}  // namespace quillrow
