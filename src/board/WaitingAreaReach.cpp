/*
 * Floods outwards from the free waiting cells to mark which cells can reach one. The constructor
 * fixes the cell list and sizes the buffers; Refresh then reuses them, filling _inReach (walkable
 * and joined) and the wider _canReach that answers queries. Grid dimensions are read once, so the
 * grid must keep its size.
 */
#include "board/WaitingAreaReach.h"

#include <algorithm>

#include "board/BoardRules.h"

namespace quillrow {

WaitingAreaReach::WaitingAreaReach(const Pathfinding& search, const int boardWidth)
	: _search(search), _width(search.GetGrid().GetWidth()), _height(search.GetGrid().GetHeight()) {
	const int columns = std::min(boardWidth, _width);
	for (int y = 0; y <= 1 && y < _height; ++y)
		for (int x = 0; x < columns; ++x)
			if (BoardRules::IsWaitingColumn(boardWidth, x))
				_waitingCells.push_back(x * _height + y);
	// Each cell is queued at most once, so this reserve covers the whole flood.
	const std::size_t cells = search.GetGrid().Cells().size();
	_inReach.assign(cells, 0);
	_canReach.assign(cells, 0);
	_queue.reserve(cells);
}

void WaitingAreaReach::Refresh() {
	const std::vector<PathNode>& nodes = _search.GetGrid().Cells();
	std::fill(_inReach.begin(), _inReach.end(), 0);
	std::fill(_canReach.begin(), _canReach.end(), 0);
	_queue.clear();
	for (const int cell : _waitingCells)
		if (nodes[cell].IsWalkable) {
			_inReach[cell] = 1;
			_queue.push_back(cell);
		}
	// The flood: every walkable cell joined to a walkable waiting cell. A cell in
	// it can reach the waiting area, and so can each of its neighbours.
	for (std::size_t next = 0; next < _queue.size(); ++next) {
		const int cell = _queue[next];
		const PathNode& node = nodes[cell];
		// Indexing runs down columns: with height 10, cell (2,1) is 21 and its neighbours are 11,
		// 31, 20 and 22. -1 marks a side off the grid.
		const int neighbours[4] = {node.X > 0 ? cell - _height : -1, node.X < _width - 1 ? cell + _height : -1,
			node.Y > 0 ? cell - 1 : -1, node.Y < _height - 1 ? cell + 1 : -1};
		_canReach[cell] = 1;
		for (const int around : neighbours) {
			if (around < 0)
				continue;
			// Set before the walkability test, so an occupied cell gets its answer but does not
			// spread the flood.
			_canReach[around] = 1;
			if (_inReach[around] == 0 && nodes[around].IsWalkable) {
				_inReach[around] = 1;
				_queue.push_back(around);
			}
		}
	}
	_version = _search.WalkabilityVersion();
	_fresh = true;
#ifndef NDEBUG
	_floodedWalkability.clear();
	for (const PathNode& node : nodes)
		_floodedWalkability.push_back(node.IsWalkable ? 1 : 0);
#endif
}

bool WaitingAreaReach::IsWalkabilityAsFlooded() const {
#ifndef NDEBUG
	const std::vector<PathNode>& nodes = _search.GetGrid().Cells();
	for (std::size_t cell = 0; cell < nodes.size(); ++cell)
		if ((nodes[cell].IsWalkable ? 1 : 0) != _floodedWalkability[cell])
			return false;
#endif
	return true;
}

}  // namespace quillrow
