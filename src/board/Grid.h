#pragma once
// A fixed two-dimensional grid of objects addressed by (x, y), x = column 0 to
// width - 1, y = row 0 to height - 1. The board uses it for the path search's
// nodes. Its size never changes after creation, so a pointer to a cell stays good
// for the life of the grid (the search keeps such pointers between its nodes); for
// the same reason a grid can be moved but not copied.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace quillrow {

template <typename TGridObject>
class Grid {
public:
	using CreateGridObject = std::function<TGridObject(Grid&, int x, int y)>;

	// Fills every cell by calling createGridObject with x running in the outer loop
	// and y in the inner one. A width or height below 1 gives an empty grid.
	Grid(int width, int height, const CreateGridObject& createGridObject)
		: _width(width > 0 ? width : 0), _height(height > 0 ? height : 0) {
		_gridArray.reserve(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
		for (int x = 0; x < _width; ++x)
			for (int y = 0; y < _height; ++y)
				_gridArray.push_back(createGridObject(*this, x, y));
	}

	Grid(const Grid&) = delete;
	Grid& operator=(const Grid&) = delete;
	Grid(Grid&&) noexcept = default;
	Grid& operator=(Grid&&) noexcept = default;

	int GetWidth() const { return _width; }
	int GetHeight() const { return _height; }

	// The object at (x, y), or nullptr outside the grid: asking outside is no error.
	TGridObject* GetGridObject(int x, int y) {
		return IsInside(x, y) ? &_gridArray[Slot(x, y)] : nullptr;
	}
	const TGridObject* GetGridObject(int x, int y) const {
		return IsInside(x, y) ? &_gridArray[Slot(x, y)] : nullptr;
	}

	bool IsInside(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }

	// Every cell in creation order (x outer, y inner), for passes over the whole grid.
	std::vector<TGridObject>& Cells() { return _gridArray; }
	const std::vector<TGridObject>& Cells() const { return _gridArray; }

private:
	// Column-major, in the order the cells were created.
	std::size_t Slot(int x, int y) const {
		return static_cast<std::size_t>(x) * static_cast<std::size_t>(_height) + static_cast<std::size_t>(y);
	}

	int _width = 0;
	int _height = 0;
	std::vector<TGridObject> _gridArray;
};

}  // namespace quillrow
