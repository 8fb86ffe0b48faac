#pragma once
// A model as the renderer draws it: its levels of detail on the graphics card
// and the box every level fits in.
//
// The box serves two questions asked of every copy before it is drawn: does any
// of it fall inside the picture (a queued boat off the side, a figure behind an
// opaque interface panel is not drawn at all), and how tall is it on screen,
// which picks the level of detail (a copy seen a few dozen pixels tall is drawn
// from a coarse model). Both work for any model, so a new one needs nothing more
// than its levels.

#include <vector>

#include <glm/glm.hpp>

#include "render/GpuMesh.h"
#include "render/MeshBuilder.h"

namespace quillrow {

// Where a box lands in the picture: the rectangle its corners cover in normalised
// device coordinates (-1 to 1 across the picture) and its nearest and farthest
// depths there (-1 to 1 between the camera's near and far planes).
struct ScreenBox {
	glm::vec2 min{0};
	glm::vec2 max{0};
	float nearDepth = 0;
	float farDepth = 0;
	bool IsOutsidePicture() const {
		return max.x < -1 || min.x > 1 || max.y < -1 || min.y > 1 || nearDepth > 1 || farDepth < -1;
	}
};

// An axis-aligned rectangle of the picture in normalised device coordinates
// (something drawn opaque over the whole of it, for one).
struct ScreenRect {
	glm::vec2 min{0};
	glm::vec2 max{0};
	bool Contains(const ScreenBox& box) const {
		return box.min.x >= min.x && box.max.x <= max.x && box.min.y >= min.y && box.max.y <= max.y;
	}
};

// The box [lo, hi] of model space, grown by `grow` model units on every side,
// seen through `clipFromModel` (projection times view times model). A box with a
// corner behind an eye (a perspective camera) counts as covering the whole picture.
ScreenBox ProjectBox(const glm::mat4& clipFromModel, glm::vec3 lo, glm::vec3 hi, float grow = 0);

class SceneModel {
public:
	SceneModel() = default;
	// Uploads every level; `levels` goes from the finest, as MeshBuilder::Levels gives it.
	explicit SceneModel(const std::vector<MeshLevel>& levels);

	// The level for a copy whose bounding sphere is `pixels` tall on screen: the
	// finest one whose threshold it reaches.
	const GpuMesh& ForPixels(float pixels) const;
	// The bounding sphere's height on screen, in pixels, for a copy placed by
	// `model`, where one scene unit is `pixelsPerUnit` pixels tall (an orthographic
	// camera shows every depth at the same scale).
	float PixelsOnScreen(const glm::mat4& model, float pixelsPerUnit) const;

	bool Empty() const { return _levels.empty() || _levels.front().mesh.Empty(); }
	glm::vec3 BoundsMin() const { return _boundsMin; }
	glm::vec3 BoundsMax() const { return _boundsMax; }
	int Levels() const { return static_cast<int>(_levels.size()); }
	const GpuMesh& Level(int i) const { return _levels[static_cast<size_t>(i)].mesh; }

private:
	struct Detail {
		GpuMesh mesh;
		float fromPixels = 0;
	};
	std::vector<Detail> _levels;
	glm::vec3 _boundsMin{0};
	glm::vec3 _boundsMax{0};
};

}  // namespace quillrow
