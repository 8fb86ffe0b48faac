/*
 * Turns mesh levels into GPU meshes sharing one bounding box, and measures that box on screen.
 * ProjectBox gives the rectangle and depths used for culling, while the height from PixelsOnScreen
 * is what ForPixels compares with each level's threshold.
 */
#include "render/SceneModel.h"

#include <algorithm>
#include <limits>

namespace quillrow {

ScreenBox ProjectBox(const glm::mat4& clipFromModel, glm::vec3 lo, glm::vec3 hi, float grow) {
	lo -= glm::vec3(grow);
	hi += glm::vec3(grow);
	ScreenBox box;
	box.min = glm::vec2(std::numeric_limits<float>::max());
	box.max = glm::vec2(-std::numeric_limits<float>::max());
	box.nearDepth = std::numeric_limits<float>::max();
	box.farDepth = -std::numeric_limits<float>::max();
	for (int corner = 0; corner < 8; ++corner) {
		const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
		const glm::vec4 clip = clipFromModel * glm::vec4(p, 1);
		// Dividing by a zero or negative w would blow up or mirror the corner; the full-picture
		// box returned instead never counts as outside.
		if (clip.w <= 1e-6f)
			return {{-1, -1}, {1, 1}, -1, 1};
		const glm::vec3 ndc = glm::vec3(clip) / clip.w;
		box.min = glm::min(box.min, glm::vec2(ndc));
		box.max = glm::max(box.max, glm::vec2(ndc));
		box.nearDepth = std::min(box.nearDepth, ndc.z);
		box.farDepth = std::max(box.farDepth, ndc.z);
	}
	return box;
}

SceneModel::SceneModel(const std::vector<MeshLevel>& levels) {
	for (const MeshLevel& level : levels) {
		// Starting from the zero defaults would stretch the box of an off-centre model to the
		// origin.
		if (_levels.empty()) {
			_boundsMin = level.data.boundsMin;
			_boundsMax = level.data.boundsMax;
		}
		_boundsMin = glm::min(_boundsMin, level.data.boundsMin);
		_boundsMax = glm::max(_boundsMax, level.data.boundsMax);
		_levels.push_back({GpuMesh(level.data), level.fromPixels});
	}
}

const GpuMesh& SceneModel::ForPixels(float pixels) const {
	static const GpuMesh none;
	// The first match wins, so thresholds must fall: with 200, 60 and 20, 100 pixels picks the
	// second and 5 the last.
	for (const Detail& level : _levels)
		if (pixels >= level.fromPixels)
			return level.mesh;
	return _levels.empty() ? none : _levels.back().mesh;
}

float SceneModel::PixelsOnScreen(const glm::mat4& model, float pixelsPerUnit) const {
	// The largest stretch of the model's axes, times the box's diagonal.
	const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
		glm::length(glm::vec3(model[2]))});
	// A 1 x 2 x 2 box has diagonal 3; stretched 2 times at 50 pixels a unit, it gives 300.
	return glm::length(_boundsMax - _boundsMin) * stretch * pixelsPerUnit;
}

}  // namespace quillrow
