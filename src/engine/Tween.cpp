/*
 * Supplies the arithmetic behind tweens: easing maps linear progress to eased progress, and
 * PointOnPath maps progress to a position. The path is measured afresh on each call, so nothing is
 * kept between frames and the cost grows with the number of points.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

namespace quillrow {

float ApplyEase(Ease ease, float t) {
	t = std::clamp(t, 0.0f, 1.0f);
	switch (ease) {
		case Ease::Linear: return t;
		case Ease::InQuad: return t * t;
		case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
		case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
		// Overshoots the target and comes back: t = 0.5 gives u = -0.5 and a result of about
		// 1.088, while t = 0 and t = 1 still give 0 and 1.
		case Ease::OutBack: {
			constexpr float c1 = 1.70158f;
			constexpr float c3 = c1 + 1;
			const float u = t - 1;
			return 1 + c3 * u * u * u + c1 * u * u;
		}
	}
	return t;
}

namespace {

glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
	const float t2 = t * t;
	const float t3 = t2 * t;
	return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
	               (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// A point on segment i of the curve (between points i and i + 1), the ends doubled.
glm::vec3 CurvePoint(const std::vector<glm::vec3>& p, size_t i, float t) {
	// Needs i + 1 to be a valid index. At either end the missing neighbour is replaced by the end
	// point itself.
	const size_t last = p.size() - 1;
	const glm::vec3& a = p[i == 0 ? 0 : i - 1];
	const glm::vec3& d = p[std::min(i + 2, last)];
	return CatmullRom(a, p[i], p[i + 1], d, t);
}

}  // namespace

glm::vec3 PointOnPath(const std::vector<glm::vec3>& points, PathMode mode, float t) {
	if (points.empty())
		return glm::vec3(0);
	if (points.size() == 1 || t <= 0)
		return points.front();
	if (t >= 1)
		return points.back();

	// Both kinds move at constant speed: distance along the path grows linearly.
	constexpr int CurveSamples = 16;
	std::vector<float> lengths;  // per segment
	float total = 0;
	for (size_t i = 0; i + 1 < points.size(); ++i) {
		float len = 0;
		if (mode == PathMode::Linear) {
			len = glm::length(points[i + 1] - points[i]);
		} else {
			glm::vec3 prev = points[i];
			for (int s = 1; s <= CurveSamples; ++s) {
				// A curve's length is approximated by the sum of 16 straight chords.
				const glm::vec3 q = CurvePoint(points, i, static_cast<float>(s) / CurveSamples);
				len += glm::length(q - prev);
				prev = q;
			}
		}
		lengths.push_back(len);
		total += len;
	}
	if (total <= 0)
		return points.back();
	float remaining = t * total;
	for (size_t i = 0; i < lengths.size(); ++i) {
		// The last segment accepts whatever remains, so rounding cannot run off the end. With
		// lengths 3 and 1 and t = 0.5, remaining is 2 and u is 2/3 on the first segment.
		if (remaining <= lengths[i] || i + 1 == lengths.size()) {
			const float u = lengths[i] > 0 ? std::clamp(remaining / lengths[i], 0.0f, 1.0f) : 1.0f;
			if (mode == PathMode::Linear)
				return glm::mix(points[i], points[i + 1], u);
			return CurvePoint(points, i, u);
		}
		remaining -= lengths[i];
	}
	return points.back();
}

}  // namespace quillrow
