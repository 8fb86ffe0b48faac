#pragma once
// Shapes for the picture maker, as signed distance functions: a shape tells, for a
// point, how far it is from its edge (negative inside). Distances make the edges
// smooth at any size, and an outline is the same shape grown by its width, so every
// picture gets the same clean dark rim without a second drawing.
//
// All coordinates are in design units: a picture is drawn on a 100-unit-wide sheet
// whatever its size in pixels, y growing downwards like the pixel rows.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace quillrow::assets {

struct Vec2 {
	float X = 0;
	float Y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.X + b.X, a.Y + b.Y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.X - b.X, a.Y - b.Y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.X * s, a.Y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.X * b.X + a.Y * b.Y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

// The point at `degrees` on a circle; 0 is to the right, 90 straight down.
inline Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
	const float a = degrees * std::numbers::pi_v<float> / 180.0f;
	return {centre.X + radius * std::cos(a), centre.Y + radius * std::sin(a)};
}

// Distance to the edge; negative inside.
using Shape = std::function<float(Vec2)>;

inline Shape Circle(Vec2 centre, float radius) {
	return [=](Vec2 p) { return Length(p - centre) - radius; };
}

// An axis-aligned box from its top-left corner and size, with rounded corners.
inline Shape RoundBox(Vec2 topLeft, Vec2 size, float radius) {
	const Vec2 half = size * 0.5f;
	const Vec2 centre = topLeft + half;
	const float r = std::min({radius, half.X, half.Y});
	return [=](Vec2 p) {
		const Vec2 q{std::fabs(p.X - centre.X) - half.X + r, std::fabs(p.Y - centre.Y) - half.Y + r};
		const Vec2 outside{std::max(q.X, 0.0f), std::max(q.Y, 0.0f)};
		return Length(outside) + std::min(std::max(q.X, q.Y), 0.0f) - r;
	};
}

// A stroke from a to b, `width` thick, with round ends.
inline Shape Line(Vec2 a, Vec2 b, float width) {
	return [=](Vec2 p) {
		const Vec2 pa = p - a;
		const Vec2 ba = b - a;
		const float len2 = Dot(ba, ba);
		const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
		return Length(pa - ba * h) - width * 0.5f;
	};
}

// A closed polygon through the corners in order (either winding).
inline Shape Polygon(std::vector<Vec2> corners) {
	return [corners = std::move(corners)](Vec2 p) {
		float nearest = Dot(p - corners[0], p - corners[0]);
		float sign = 1.0f;
		for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i, ++i) {
			const Vec2 e = corners[j] - corners[i];
			const Vec2 w = p - corners[i];
			const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
			nearest = std::min(nearest, Dot(b, b));
			// Counting crossings of a ray to the right tells inside from outside.
			const bool above = p.Y >= corners[i].Y;
			const bool below = p.Y < corners[j].Y;
			const bool left = e.X * w.Y > e.Y * w.X;
			if ((above && below && left) || (!above && !below && !left))
				sign = -sign;
		}
		return sign * std::sqrt(nearest);
	};
}

// A regular polygon or a star: `points` tips at `outer`, and, when `inner` is
// above 0, notches at `inner` between them. The first tip points up.
inline Shape Star(Vec2 centre, int points, float outer, float inner) {
	std::vector<Vec2> corners;
	const int steps = inner > 0 ? points * 2 : points;
	for (int i = 0; i < steps; ++i) {
		const float r = (inner > 0 && i % 2 == 1) ? inner : outer;
		corners.push_back(OnCircle(centre, r, -90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(steps)));
	}
	return Polygon(std::move(corners));
}

// A band of the circle of `radius`, `width` thick, from `fromDegrees` clockwise
// (on screen) to `toDegrees`, with round ends.
inline Shape Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees) {
	const Vec2 start = OnCircle(centre, radius, fromDegrees);
	const Vec2 end = OnCircle(centre, radius, toDegrees);
	const float span = toDegrees - fromDegrees;
	return [=](Vec2 p) {
		const Vec2 d = p - centre;
		float angle = std::atan2(d.Y, d.X) * 180.0f / std::numbers::pi_v<float> - fromDegrees;
		angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
		if (angle <= span)
			return std::fabs(Length(d) - radius) - width * 0.5f;
		return std::min(Length(p - start), Length(p - end)) - width * 0.5f;
	};
}

inline Shape Union(std::vector<Shape> parts) {
	return [parts = std::move(parts)](Vec2 p) {
		float d = parts[0](p);
		for (std::size_t i = 1; i < parts.size(); ++i)
			d = std::min(d, parts[i](p));
		return d;
	};
}

// `shape` with `cut` taken out of it.
inline Shape Subtract(Shape shape, Shape cut) {
	return [shape = std::move(shape), cut = std::move(cut)](Vec2 p) { return std::max(shape(p), -cut(p)); };
}

inline Shape Intersect(Shape a, Shape b) {
	return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

// The shape grown by `amount` on every side (shrunk when negative): the outline
// of a picture is its shape grown by the rim's width.
inline Shape Grow(Shape shape, float amount) {
	return [shape = std::move(shape), amount](Vec2 p) { return shape(p) - amount; };
}

// The rim of a shape alone: a band `width` thick just inside its edge.
inline Shape Rim(Shape shape, float width) {
	return [shape = std::move(shape), width](Vec2 p) { return std::fabs(shape(p) + width * 0.5f) - width * 0.5f; };
}

inline Shape Moved(Shape shape, Vec2 offset) {
	return [shape = std::move(shape), offset](Vec2 p) { return shape(p - offset); };
}

// The shape turned by `degrees` (clockwise on screen) about `pivot`.
inline Shape Turned(Shape shape, Vec2 pivot, float degrees) {
	const float a = -degrees * std::numbers::pi_v<float> / 180.0f;
	const float c = std::cos(a);
	const float s = std::sin(a);
	return [shape = std::move(shape), pivot, c, s](Vec2 p) {
		const Vec2 d = p - pivot;
		return shape({pivot.X + d.X * c - d.Y * s, pivot.Y + d.X * s + d.Y * c});
	};
}

}  // namespace quillrow::assets
