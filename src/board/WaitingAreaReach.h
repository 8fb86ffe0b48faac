#pragma once
// WaitingAreaReach: for every cell of the board at once, whether a passenger
// standing there could walk into the waiting area now, that is whether the path
// search would find a way from the cell to at least one walkable waiting cell.
//
// Asking the search once per waiting cell for every passenger after every tap
// costs passengers x slots searches; the answer for the whole board follows from
// one flood instead. Let R be the walkable cells joined to some walkable waiting
// cell through walkable cells (the flood from the walkable waiting cells). The
// search from a cell s to a walkable waiting cell t succeeds exactly when s is t,
// or s has a neighbour in t's part of R, because the search never tests the
// walkability of its own start and needs every other cell of its path walkable.
// So s can reach the waiting area exactly when s is in R or one of its four
// neighbours is. That covers the cases that need care: a passenger's own cell is
// not walkable, yet its neighbours decide; a free waiting cell answers yes for
// itself; a waiting passenger answers yes when a free waiting cell (or a free way
// to one) is beside it; a cell whose neighbours are all taken answers no, even
// when the cell itself is free.
//
// The flood is redone only when the search's walkability has changed since the
// last answer (Pathfinding::WalkabilityVersion), so between moves every question
// is one look-up. Walkability must therefore be changed through
// Pathfinding::SetWalkable; a debug build checks that no change went round it.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/Pathfinding.h"

namespace quillrow {

class WaitingAreaReach {
public:
	// The waiting cells are rows 0 and 1 of the board's waiting columns, of a board
	// `boardWidth` columns wide (columns the grid does not have are left out).
	WaitingAreaReach(const Pathfinding& search, int boardWidth);

	// Whether the search would find a path from (x, y) to some walkable waiting
	// cell; false outside the grid. Asked of every passenger after every move, so it
	// is kept to a look-up here.
	bool CanReach(int x, int y) {
		if (x < 0 || x >= _width || y < 0 || y >= _height)
			return false;
		if (!_fresh || _version != _search.WalkabilityVersion())
			Refresh();
		assert(IsWalkabilityAsFlooded() && "walkability was changed without Pathfinding::SetWalkable");
		return _canReach[static_cast<std::size_t>(x * _height + y)] != 0;
	}

private:
	void Refresh();
	// Debug builds: whether the grid's walkability is still what the flood saw.
	bool IsWalkabilityAsFlooded() const;

	const Pathfinding& _search;
	int _width = 0;
	int _height = 0;
	std::vector<int> _waitingCells;  // in the grid's indexing, rows 0 and 1 only
	std::vector<std::uint8_t> _inReach;
	std::vector<std::uint8_t> _canReach;
	std::vector<int> _queue;
#ifndef NDEBUG
	std::vector<std::uint8_t> _floodedWalkability;
#endif
	std::uint64_t _version = 0;
	bool _fresh = false;
};

}  // namespace quillrow
