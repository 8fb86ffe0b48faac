#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <numbers>

namespace quillrow {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

glm::vec4 Painted(float shade = 1) { return {shade, shade, shade, 1}; }
glm::vec4 Fixed(float r, float g, float b) { return {r, g, b, 0}; }

// A rounded rectangle in the xz plane, corners of `radius` made of `segments` steps.
std::vector<glm::vec2> RoundedRect(float halfX, float halfZ, float radius, int segments) {
	std::vector<glm::vec2> points;
	const glm::vec2 centers[4] = {{halfX - radius, halfZ - radius}, {-(halfX - radius), halfZ - radius},
		{-(halfX - radius), -(halfZ - radius)}, {halfX - radius, -(halfZ - radius)}};
	for (int c = 0; c < 4; ++c)
		for (int s = 0; s <= segments; ++s) {
			const float a = (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(segments)) * Pi * 0.5f;
			points.push_back(centers[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
		}
	return points;
}

// The deck outline of a boat: a blunt stern at -x and a rounded bow at +x
// (boats sail toward +x).
std::vector<glm::vec2> HullOutline(float halfLength, float halfWidth) {
	auto halfWidthAt = [&](float x) {
		const float bowStart = halfLength * 0.4f;
		const float sternStart = -halfLength + 0.45f;
		if (x > bowStart) {
			const float t = (x - bowStart) / (halfLength - bowStart);
			return halfWidth * std::sqrt(std::max(0.0f, 1 - t * t));
		}
		if (x < sternStart) {
			const float t = (sternStart - x) / (sternStart + halfLength);
			return halfWidth * (0.55f + 0.45f * std::sqrt(std::max(0.0f, 1 - t * t)));
		}
		return halfWidth;
	};
	const int steps = 24;
	std::vector<glm::vec2> side;
	for (int i = 0; i <= steps; ++i) {
		const float x = -halfLength + 2 * halfLength * static_cast<float>(i) / steps;
		side.push_back({x, halfWidthAt(x)});
	}
	std::vector<glm::vec2> outline = side;
	for (int i = steps - 1; i >= 1; --i)
		outline.push_back({side[static_cast<size_t>(i)].x, -side[static_cast<size_t>(i)].y});
	// The bow tip has no width; one point is enough there.
	outline.erase(std::remove_if(outline.begin() + 1, outline.end(),
		              [&](const glm::vec2& p) { return p.x >= halfLength - 1e-4f && p.y < 0; }),
		outline.end());
	return outline;
}

std::vector<glm::vec2> Scaled(const std::vector<glm::vec2>& outline, glm::vec2 scale) {
	std::vector<glm::vec2> out;
	for (const glm::vec2& p : outline)
		out.push_back(p * scale);
	return out;
}

glm::vec2 Centroid(const std::vector<glm::vec2>& outline) {
	glm::vec2 c(0);
	for (const glm::vec2& p : outline)
		c += p;
	return outline.empty() ? c : c / static_cast<float>(outline.size());
}

// A band of quads joining two outlines at two heights, facing away from the
// y axis (or toward it, for the inside of a rim).
void Band(MeshBuilder& b, const std::vector<glm::vec2>& lower, float yLower, const std::vector<glm::vec2>& upper,
	float yUpper, glm::vec4 color, bool inward) {
	const size_t n = lower.size();
	for (size_t i = 0; i < n; ++i) {
		const size_t j = (i + 1) % n;
		const glm::vec3 a(lower[i].x, yLower, lower[i].y);
		const glm::vec3 bb(lower[j].x, yLower, lower[j].y);
		const glm::vec3 c(upper[j].x, yUpper, upper[j].y);
		const glm::vec3 d(upper[i].x, yUpper, upper[i].y);
		glm::vec3 n3 = glm::cross(bb - a, d - a);
		if (glm::length(n3) < 1e-9f)
			n3 = glm::cross(c - bb, a - bb);
		if (glm::length(n3) < 1e-9f)
			continue;
		n3 = glm::normalize(n3);
		const glm::vec3 mid = (a + bb + c + d) * 0.25f;
		const glm::vec3 away(mid.x, 0, mid.z);
		if ((glm::dot(n3, away) < 0) != inward)
			n3 = -n3;
		b.Quad(a, bb, c, d, n3, color);
	}
}

// A flat fan over a convex outline at height y, facing up or down; the picture
// is laid over the outline's bounds by `uvOf`.
template <class UvOf>
void Cap(MeshBuilder& b, const std::vector<glm::vec2>& outline, float y, bool up, glm::vec4 color, UvOf uvOf) {
	const glm::vec2 c = Centroid(outline);
	const glm::vec3 normal(0, up ? 1 : -1, 0);
	auto vertex = [&](glm::vec2 p) {
		MeshVertex v;
		v.position = {p.x, y, p.y};
		v.normal = normal;
		v.uv = uvOf(p);
		v.color = color;
		return v;
	};
	for (size_t i = 0; i < outline.size(); ++i)
		b.Triangle(vertex(c), vertex(outline[i]), vertex(outline[(i + 1) % outline.size()]), normal);
}

glm::vec2 NoUv(glm::vec2) { return {0.5f, 0.5f}; }

// `corner` is the number of steps round each rounded corner.
void BuildTile(MeshBuilder& b, int corner) {
	// The top sits at y = 0 so that whatever stands on a tile stands at its origin.
	const std::vector<glm::vec2> edge = RoundedRect(0.7f, 0.7f, 0.22f, corner);
	const std::vector<glm::vec2> top = RoundedRect(0.65f, 0.65f, 0.17f, corner);
	// Seen through the camera with the tile turned half round (a locked slot), the
	// picture reads upright: its top toward local -z, its left toward local +x.
	auto uv = [](glm::vec2 p) { return glm::vec2((0.7f - p.x) / 1.4f, (p.y + 0.7f) / 1.4f); };
	Cap(b, top, 0, true, Painted(), uv);
	Band(b, edge, -0.05f, top, 0, Painted(0.92f), false);
	Band(b, edge, -0.2f, edge, -0.05f, Painted(0.78f), false);
	Cap(b, edge, -0.2f, false, Painted(0.7f), uv);
}

// Lays the picture over vertices [from, end) of `data` through `uvOf`, one
// triangle at a time (each triangle has vertices of its own).
template <class UvOf>
void MapUv(MeshData& data, size_t from, UvOf uvOf) {
	for (size_t i = from; i + 2 < data.vertices.size(); i += 3) {
		MeshVertex* v = &data.vertices[i];
		const glm::vec3 centroid = (v[0].position + v[1].position + v[2].position) / 3.0f;
		for (int k = 0; k < 3; ++k)
			v[k].uv = uvOf(v[k].position, centroid);
	}
}

// A point near the picture's edge: parts that take only the colour of a picture
// whose middle carries a sign (a passenger's head, a boat's deck).
constexpr glm::vec2 EdgeUv{0.06f, 0.5f};

// The passenger's head, and how much of its picture the crown shows: the middle
// 68 % of the sheet, where the colour's symbol is drawn.
constexpr float HeadY = 0.93f;
constexpr float HeadRadius = 0.29f;
constexpr float CrownPicture = 0.68f;
// How far the sea reaches toward the camera, in lengths of its node's size.
constexpr float WaterReach = 3.5f;
// The symbol plates on a boat's deck, and the part of the hull picture they show.
constexpr float DeckPlateRadius = 0.52f;
constexpr float DeckPlatePicture = 0.62f;

// How finely a passenger is made: the full model for figures seen large, coarser
// ones for a big board's figures, a few dozen pixels tall, whose finer facets
// would be smaller than a pixel (and a software renderer sets up every one of
// them). `rings` thins the body's profile to every so many of its points.
struct PassengerDetail {
	int body = 14;
	int head = 16;
	int arm = 8;
	int eye = 6;
	int rings = 1;
};
constexpr PassengerDetail NearPassenger{};
constexpr PassengerDetail FarPassenger{10, 12, 6, 4, 1};
constexpr PassengerDetail SmallPassenger{8, 8, 4, 4, 2};

// The body's outline from the feet up to the neck, as (radius, height) pairs.
std::vector<glm::vec2> BodyProfile(int rings) {
	const std::vector<glm::vec2> full = {{0, 0}, {0.24f, 0}, {0.3f, 0.05f}, {0.33f, 0.2f}, {0.34f, 0.42f},
		{0.31f, 0.58f}, {0.22f, 0.68f}, {0.1f, 0.72f}, {0, 0.73f}};
	// The sole, the widest point and the top always stay, so every level has the same size.
	std::vector<glm::vec2> kept;
	for (size_t i = 0; i < full.size(); ++i)
		if (i <= 1 || i == 4 || i + 1 == full.size() || i % static_cast<size_t>(rings) == 0)
			kept.push_back(full[i]);
	return kept;
}

// A passenger's outline needs only its shape, so it is drawn from a coarser copy
// without eyes: a board of passengers is most of what a frame draws.
void BuildPassengerSilhouette(MeshBuilder& b, const PassengerDetail& detail) {
	b.Lathe(BodyProfile(detail.rings), {0, 0, 0}, detail.body, Painted());
	b.Sphere({0, HeadY, 0}, glm::vec3(HeadRadius), detail.head, Painted());
	b.Sphere({0.35f, 0.4f, 0}, {0.09f, 0.2f, 0.1f}, detail.arm, Painted());
	b.Sphere({-0.35f, 0.4f, 0}, {0.09f, 0.2f, 0.1f}, detail.arm, Painted());
}

void BuildPassenger(MeshData& data, MeshBuilder& b, const PassengerDetail& detail) {
	// A rounded body, a head, two stubby arms and a pair of eyes looking toward +z
	// (the way a passenger walks when it heads for the boats). Round enough for a
	// toy, few enough triangles that a board of them stays quick to draw.
	b.Lathe(BodyProfile(detail.rings), {0, 0, 0}, detail.body, Painted());
	// The colour picture is laid flat over the body from behind and from the front,
	// so its sign (a reserved band, the secret's question mark) is on the back the
	// slanted camera sees, reading left to right, and mirrored on the front.
	MapUv(data, 0, [](glm::vec3 p, glm::vec3 centroid) {
		const float side = centroid.z < 0 ? 1.0f : -1.0f;
		return glm::vec2(0.5f + side * p.x / 0.76f, std::clamp(1.0f - p.y / 0.73f, 0.0f, 1.0f));
	});
	// A big round head whose crown carries the middle of the picture (the colour's
	// symbol) laid flat from above, reading upright to the camera: from the slant
	// the board is seen at, the crown is what shows most of a passenger, and it is
	// the one place large enough for the symbol on the biggest boards.
	const size_t head = data.vertices.size();
	b.Sphere({0, HeadY, 0}, glm::vec3(HeadRadius), detail.head, Painted());
	MapUv(data, head, [](glm::vec3 p, glm::vec3) {
		const float k = CrownPicture / (2 * HeadRadius);
		return glm::vec2(0.5f + p.x * k, 0.5f - p.z * k);
	});
	const size_t arms = data.vertices.size();
	b.Sphere({0.35f, 0.4f, 0}, {0.09f, 0.2f, 0.1f}, detail.arm, Painted(0.9f));
	b.Sphere({-0.35f, 0.4f, 0}, {0.09f, 0.2f, 0.1f}, detail.arm, Painted(0.9f));
	MapUv(data, arms, [](glm::vec3, glm::vec3) { return EdgeUv; });
	b.Sphere({0.11f, HeadY + 0.02f, HeadRadius * 0.9f}, {0.04f, 0.055f, 0.035f}, detail.eye, Fixed(0.08f, 0.06f, 0.1f));
	b.Sphere({-0.11f, HeadY + 0.02f, HeadRadius * 0.9f}, {0.04f, 0.055f, 0.035f}, detail.eye, Fixed(0.08f, 0.06f, 0.1f));
}

// The deck outline of a canoe: pointed at both ends.
std::vector<glm::vec2> CanoeOutline(float halfLength, float halfWidth) {
	std::vector<glm::vec2> outline;
	const int steps = 28;
	for (int i = 0; i < 2 * steps; ++i) {
		const float a = Pi * static_cast<float>(i) / steps;
		const float x = halfLength * std::cos(a);
		const float w = halfWidth * std::pow(std::abs(std::sin(a)), 0.7f);
		outline.push_back({x, std::sin(a) >= 0 ? w : -w});
	}
	return outline;
}

// One boat model of the six themes. Every model keeps the same deck: the seats at
// x = 1.8, 0 and -1.8 on its plane, the flag at the stern, the colour on the hull
// and the colour's symbol on two plates between the seats.
struct HullShape {
	std::vector<glm::vec2> outer;
	float rim = 0.3f;     // the rim's height over the deck
	float depth = 0.75f;  // the keel's depth under the deck
	glm::vec2 keelScale{0.86f, 0.7f};
	glm::vec2 innerScale{2.8f / 3.0f, 0.8f};
};

HullShape BoatHull(int model) {
	switch (model) {
	case 1: return {HullOutline(3.2f, 0.95f), 0.16f, 1.05f, {0.8f, 0.55f}, {0.94f, 0.84f}};   // a speedboat
	case 2: return {CanoeOutline(3.1f, 0.95f), 0.26f, 0.72f, {0.8f, 0.5f}, {0.92f, 0.84f}};   // a canoe
	case 3: return {HullOutline(3.2f, 1.1f), 0.45f, 1.55f, {0.82f, 0.62f}, {0.94f, 0.82f}};   // a sailing ship
	case 4: return {RoundedRect(3.1f, 1.05f, 0.6f, 5), 0.35f, 0.85f, {0.9f, 0.8f}, {0.94f, 0.86f}};  // a ferry
	case 5: return {RoundedRect(3.1f, 1.0f, 0.25f, 3), 0.0f, 0.3f, {0.98f, 0.95f}, {0.98f, 0.95f}};  // a raft
	default: return {HullOutline(3.0f, 1.0f)};  // a rowing boat
	}
}

void BuildBoat(MeshData& data, MeshBuilder& b, int model) {
	// The deck is the origin's plane; the rim stands above it and the hull below.
	// The whole boat takes its colour, so the colour reads from above at a glance;
	// the hull's sides carry the picture once along their length.
	const HullShape hull = BoatHull(model);
	const std::vector<glm::vec2> inner = Scaled(hull.outer, hull.innerScale);
	const std::vector<glm::vec2> keel = Scaled(hull.outer, hull.keelScale);
	const float rim = hull.rim;
	const float height = rim + hull.depth;
	Band(b, keel, -hull.depth, hull.outer, rim, Painted(), false);
	MapUv(data, 0, [rim, height](glm::vec3 p, glm::vec3) { return glm::vec2((p.x + 3.0f) / 6.0f, (rim - p.y) / height); });
	const size_t flat = data.vertices.size();
	if (rim > 0) {
		Band(b, inner, rim, hull.outer, rim, Painted(1.15f), false);  // the rim's top, a lighter edge
		Band(b, inner, 0, inner, rim, Painted(0.7f), true);
		Cap(b, inner, 0, true, Painted(0.88f), NoUv);
	} else {
		Cap(b, hull.outer, 0, true, Painted(0.88f), NoUv);
	}
	Cap(b, keel, -hull.depth, false, Painted(0.6f), NoUv);
	const glm::vec4 white = Fixed(0.96f, 0.96f, 0.94f);
	if (model == 5) {
		// Logs across the raft, and ropes binding them.
		for (int i = -4; i <= 4; ++i) {
			const float x = static_cast<float>(i) * 0.68f;
			b.Quad({x - 0.03f, 0.002f, -0.95f}, {x + 0.03f, 0.002f, -0.95f}, {x + 0.03f, 0.002f, 0.95f},
				{x - 0.03f, 0.002f, 0.95f}, {0, 1, 0}, Painted(0.62f));
		}
		for (const float z : {-0.7f, 0.7f})
			b.Box({-3.05f, 0, z - 0.05f}, {3.05f, 0.04f, z + 0.05f}, Fixed(0.72f, 0.55f, 0.34f));
	} else if (model == 1) {
		// A windscreen at the bow and a white stripe along the rim.
		b.Quad({2.35f, 0.16f, -0.7f}, {2.35f, 0.16f, 0.7f}, {2.6f, 0.55f, 0.55f}, {2.6f, 0.55f, -0.55f},
			glm::normalize(glm::vec3(-0.85f, 0.5f, 0)), Fixed(0.7f, 0.88f, 1.0f));
		b.Quad({2.35f, 0.16f, 0.7f}, {2.35f, 0.16f, -0.7f}, {2.6f, 0.55f, -0.55f}, {2.6f, 0.55f, 0.55f},
			glm::normalize(glm::vec3(0.85f, -0.5f, 0)), Fixed(0.55f, 0.7f, 0.85f));
	} else if (model == 2) {
		// The canoe's curled ends.
		for (const float x : {2.95f, -2.95f})
			b.Sphere({x, 0.32f, 0}, {0.22f, 0.16f, 0.12f}, 10, Painted(1.1f));
	} else if (model == 3) {
		// A mast between the front seats with a white sail, and a bowsprit.
		b.Lathe({{0, 0}, {0.06f, 0}, {0.05f, 2.6f}, {0, 2.6f}}, {0.9f, 0, 0.5f}, 8, Fixed(0.55f, 0.38f, 0.22f));
		const glm::vec3 top(0.9f, 2.5f, 0.5f), foot(0.9f, 0.9f, 0.5f), clew(2.3f, 0.9f, 0.5f);
		const glm::vec3 n = glm::normalize(glm::cross(foot - top, clew - top));
		MeshVertex v0, v1, v2;
		v0.position = top;
		v1.position = foot;
		v2.position = clew;
		v0.color = v1.color = v2.color = white;
		v0.normal = v1.normal = v2.normal = n;
		b.Triangle(v0, v1, v2, n);
		v0.normal = v1.normal = v2.normal = -n;
		b.Triangle(v0, v2, v1, -n);
		b.Lathe({{0, 0}, {0.05f, 0}, {0.03f, 1.0f}, {0, 1.0f}}, {3.0f, 0.3f, 0}, 6, Fixed(0.55f, 0.38f, 0.22f));
	} else if (model == 4) {
		// A funnel at the bow and a paddle wheel's box on each side.
		b.Lathe({{0, 0}, {0.22f, 0}, {0.2f, 0.9f}, {0.26f, 1.0f}, {0, 1.0f}}, {2.45f, 0, 0}, 12, white);
		b.Lathe({{0, 0}, {0.27f, 0}, {0, 0.001f}}, {2.45f, 1.0f, 0}, 12, Fixed(0.15f, 0.15f, 0.18f));
		for (const float z : {-1.1f, 1.1f})
			b.Box({-0.45f, -0.3f, z - 0.12f}, {0.45f, 0.45f, z + 0.12f}, Painted(0.9f));
	} else {
		// Planks: thin darker stripes across the deck.
		for (int i = -3; i <= 3; ++i) {
			const float x = static_cast<float>(i) * 0.75f;
			b.Quad({x - 0.02f, 0.002f, -0.78f}, {x + 0.02f, 0.002f, -0.78f}, {x + 0.02f, 0.002f, 0.78f},
				{x - 0.02f, 0.002f, 0.78f}, {0, 1, 0}, Painted(0.7f));
		}
	}
	MapUv(data, flat, [](glm::vec3, glm::vec3) { return EdgeUv; });
	// Two round plates on the deck between the seats carry the colour's symbol,
	// facing up to the camera like the passengers' crowns.
	for (const float x : {0.9f, -0.9f}) {
		std::vector<glm::vec2> disc;
		for (int i = 0; i < 20; ++i) {
			const float a = 2 * Pi * static_cast<float>(i) / 20;
			disc.push_back({x + DeckPlateRadius * std::cos(a), DeckPlateRadius * std::sin(a)});
		}
		Cap(b, disc, 0.006f, true, Painted(), [x](glm::vec2 p) {
			const float k = DeckPlatePicture / (2 * DeckPlateRadius);
			return glm::vec2(0.5f + (p.x - x) * k, 0.5f - p.y * k);
		});
	}
}

void BuildSeat(MeshBuilder& b) {
	// The cushion's top is the origin, so a passenger put on the seat sits on it;
	// the back rest is behind a passenger facing -x.
	b.Box({-0.32f, -0.18f, -0.32f}, {0.32f, 0, 0.32f}, Painted());
	b.Box({0.2f, 0, -0.32f}, {0.34f, 0.42f, 0.32f}, Painted(0.85f));
}

void BuildTunnel(MeshBuilder& b) {
	// A block with a roof; its count picture is on the front (local -z, the face
	// the exit looks out of). The roof's copy is TunnelPlaque, drawn unturned.
	const glm::vec4 stone = Fixed(0.46f, 0.5f, 0.68f);
	b.Box({-0.62f, 0, -0.62f}, {0.62f, 1.1f, 0.62f}, stone);
	b.Box({-0.68f, 1.1f, -0.68f}, {0.68f, 1.22f, 0.68f}, Fixed(0.34f, 0.37f, 0.55f));
	b.Quad({-0.5f, 1.0f, -0.622f}, {0.5f, 1.0f, -0.622f}, {0.5f, 0.1f, -0.622f}, {-0.5f, 0.1f, -0.622f},
		{0, 0, -1}, Painted());
}

void BuildRope(MeshBuilder& b, int segments, int sides) {
	b.Torus({0, 0, 0}, 0.37f, 0.045f, segments, sides, Fixed(0.66f, 0.48f, 0.3f));
}

void BuildHand(MeshData& data, MeshBuilder& b) {
	// The fingertip is the origin; the finger points along +z. Large enough to be
	// seen at once over a board of passengers.
	const size_t from = data.vertices.size();
	const glm::vec4 skin = Fixed(1.0f, 0.87f, 0.76f);
	b.Sphere({0, 0, -0.22f}, {0.075f, 0.075f, 0.25f}, 10, skin);
	b.Sphere({0.02f, -0.03f, -0.6f}, {0.2f, 0.16f, 0.22f}, 12, skin);
	b.Sphere({-0.18f, 0.01f, -0.5f}, {0.065f, 0.065f, 0.14f}, 8, skin);
	b.Sphere({0.02f, -0.03f, -0.86f}, {0.18f, 0.16f, 0.09f}, 12, Fixed(0.55f, 0.8f, 1.0f));
	for (size_t i = from; i < data.vertices.size(); ++i)
		data.vertices[i].position *= 1.8f;
}

void BuildFlag(MeshBuilder& b) {
	const glm::vec4 pole = Fixed(0.92f, 0.92f, 0.95f);
	b.Lathe({{0, 0}, {0.035f, 0}, {0.035f, 1.3f}, {0, 1.3f}}, {0, 0, 0}, 8, pole);
	b.Sphere({0, 1.33f, 0}, glm::vec3(0.06f), 8, pole);
	// The cloth has two sides; from the front (-z) its picture reads left to right.
	const glm::vec3 a(0.035f, 1.3f, 0), c(0.8f, 0.85f, 0);
	b.Quad(a, {c.x, a.y, 0}, c, {a.x, c.y, 0}, {0, 0, -1}, Painted());
	b.Quad(a, {c.x, a.y, 0}, c, {a.x, c.y, 0}, {0, 0, 1}, Painted(0.85f));
}

void BuildWater(MeshBuilder& b) {
	// A unit square sized by the node, and the same sea running on toward the
	// camera (-z) for three more lengths, so that the board stands in the harbour
	// rather than on the sky whatever its depth.
	b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -WaterReach}, {-0.5f, 0, -WaterReach}, {0, 1, 0},
		{0.3f, 0.68f, 0.86f, 0});
}

// Merges vertices that are the same in every respect. The pieces add three
// vertices of their own for every triangle; shared, a passenger has a quarter as
// many, and a software renderer shades each vertex once per draw.
void ShareVertices(MeshData& data) {
	using Key = std::array<float, 12>;
	std::map<Key, std::uint32_t> seen;
	std::vector<MeshVertex> shared;
	std::vector<std::uint32_t> renumber(data.vertices.size());
	for (std::size_t i = 0; i < data.vertices.size(); ++i) {
		const MeshVertex& v = data.vertices[i];
		const Key key{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y,
			v.color.r, v.color.g, v.color.b, v.color.a};
		const auto [it, added] = seen.try_emplace(key, static_cast<std::uint32_t>(shared.size()));
		if (added)
			shared.push_back(v);
		renumber[i] = it->second;
	}
	for (std::uint32_t& index : data.indices)
		index = renumber[index];
	data.vertices = std::move(shared);
}


// Shares the vertices and measures the bounds of a finished model.
void Finish(MeshData& data) {
	ShareVertices(data);
	if (!data.vertices.empty()) {
		data.boundsMin = data.boundsMax = data.vertices.front().position;
		for (const MeshVertex& v : data.vertices) {
			data.boundsMin = glm::min(data.boundsMin, v.position);
			data.boundsMax = glm::max(data.boundsMax, v.position);
		}
	}
}
}  // namespace

std::uint32_t MeshBuilder::Add(const MeshVertex& v) {
	_data.vertices.push_back(v);
	return static_cast<std::uint32_t>(_data.vertices.size() - 1);
}

void MeshBuilder::Triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, glm::vec3 outward) {
	const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
	if (glm::length(n) < 1e-7f)
		return;  // a sliver at a pole or a closed tip adds nothing
	const std::uint32_t ia = Add(a);
	const std::uint32_t ib = Add(b);
	const std::uint32_t ic = Add(c);
	if (glm::dot(n, outward) >= 0)
		_data.indices.insert(_data.indices.end(), {ia, ib, ic});
	else
		_data.indices.insert(_data.indices.end(), {ia, ic, ib});
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::vec4 color,
	glm::vec2 uvA, glm::vec2 uvB, glm::vec2 uvC, glm::vec2 uvD) {
	const glm::vec3 n = glm::normalize(normal);
	auto v = [&](glm::vec3 p, glm::vec2 uv) { return MeshVertex{p, n, uv, color}; };
	Triangle(v(a, uvA), v(b, uvB), v(c, uvC), n);
	Triangle(v(a, uvA), v(c, uvC), v(d, uvD), n);
}

void MeshBuilder::Box(glm::vec3 lo, glm::vec3 hi, glm::vec4 color) {
	// Each face is given as seen from outside, top-left corner first.
	Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, 0, -1}, color);
	Quad({hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {0, 0, 1}, color);
	Quad({lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0}, color);
	Quad({hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {1, 0, 0}, color);
	Quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0}, color);
	Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0}, color);
}

void MeshBuilder::Lathe(const std::vector<glm::vec2>& profile, glm::vec3 center, int segments, glm::vec4 color,
	glm::vec3 scale, float vTop, float vBottom) {
	const size_t rings = profile.size();
	if (rings < 2 || segments < 3)
		return;
	float yMin = profile.front().y, yMax = profile.front().y;
	for (const glm::vec2& p : profile) {
		yMin = std::min(yMin, p.y);
		yMax = std::max(yMax, p.y);
	}
	// Smooth normals from the profile's slope at each ring.
	std::vector<glm::vec2> ringNormal(rings);
	for (size_t i = 0; i < rings; ++i) {
		const glm::vec2 prev = profile[i == 0 ? 0 : i - 1];
		const glm::vec2 next = profile[i + 1 < rings ? i + 1 : i];
		const glm::vec2 t = next - prev;
		glm::vec2 n(t.y, -t.x);
		ringNormal[i] = glm::length(n) > 1e-9f ? glm::normalize(n) : glm::vec2(0, 1);
	}
	auto vertexAt = [&](size_t ring, int seg) {
		const float a = 2 * Pi * static_cast<float>(seg) / static_cast<float>(segments);
		const glm::vec2 p = profile[ring];
		MeshVertex v;
		v.position = center + scale * glm::vec3(p.x * std::sin(a), p.y, p.x * std::cos(a));
		const glm::vec2 n = ringNormal[ring];
		v.normal = glm::normalize(glm::vec3(n.x * std::sin(a), n.y, n.x * std::cos(a)) / scale);
		const float h = yMax > yMin ? (p.y - yMin) / (yMax - yMin) : 0;
		v.uv = {static_cast<float>(seg) / static_cast<float>(segments), vBottom + (vTop - vBottom) * h};
		v.color = color;
		return v;
	};
	for (size_t i = 0; i + 1 < rings; ++i)
		for (int s = 0; s < segments; ++s) {
			const MeshVertex a = vertexAt(i, s), b = vertexAt(i, s + 1);
			const MeshVertex c = vertexAt(i + 1, s + 1), d = vertexAt(i + 1, s);
			const glm::vec3 out = a.normal + b.normal + c.normal + d.normal;
			Triangle(a, b, c, out);
			Triangle(a, c, d, out);
		}
}

void MeshBuilder::Sphere(glm::vec3 center, glm::vec3 radii, int segments, glm::vec4 color) {
	std::vector<glm::vec2> profile;
	const int rings = std::max(4, segments / 2);
	for (int i = 0; i <= rings; ++i) {
		const float phi = Pi * static_cast<float>(i) / static_cast<float>(rings);
		profile.push_back({std::sin(phi), -std::cos(phi)});
	}
	Lathe(profile, center, segments, color, radii);
}

void MeshBuilder::Torus(glm::vec3 center, float major, float minor, int segments, int sides, glm::vec4 color) {
	auto vertexAt = [&](int seg, int side) {
		const float a = 2 * Pi * static_cast<float>(seg) / static_cast<float>(segments);
		const float b = 2 * Pi * static_cast<float>(side) / static_cast<float>(sides);
		const glm::vec3 radial(std::sin(a), 0, std::cos(a));
		const glm::vec3 n = std::cos(b) * radial + std::sin(b) * glm::vec3(0, 1, 0);
		MeshVertex v;
		v.position = center + radial * major + n * minor;
		v.normal = n;
		v.uv = {static_cast<float>(seg) / static_cast<float>(segments), static_cast<float>(side) / static_cast<float>(sides)};
		v.color = color;
		return v;
	};
	for (int s = 0; s < segments; ++s)
		for (int k = 0; k < sides; ++k) {
			const MeshVertex a = vertexAt(s, k), b = vertexAt(s + 1, k);
			const MeshVertex c = vertexAt(s + 1, k + 1), d = vertexAt(s, k + 1);
			const glm::vec3 out = a.normal + b.normal + c.normal + d.normal;
			Triangle(a, b, c, out);
			Triangle(a, c, d, out);
		}
}

MeshData MeshBuilder::Build(Mesh mesh, int model) {
	MeshData data;
	MeshBuilder b(data);
	switch (mesh) {
	case Mesh::None: break;
	case Mesh::Cube: b.Box(glm::vec3(-0.5f), glm::vec3(0.5f), Painted()); break;
	case Mesh::Sphere: b.Sphere({0, 0, 0}, glm::vec3(0.5f), 18, Painted()); break;
	case Mesh::Tile: BuildTile(b, 4); break;
	case Mesh::Passenger: BuildPassenger(data, b, NearPassenger); break;
	case Mesh::Boat: BuildBoat(data, b, std::clamp(model, 0, BoatModels - 1)); break;
	case Mesh::Seat: BuildSeat(b); break;
	case Mesh::Tunnel: BuildTunnel(b); break;
	case Mesh::Rope: BuildRope(b, 28, 6); break;
	case Mesh::Hand: BuildHand(data, b); break;
	case Mesh::Flag: BuildFlag(b); break;
	case Mesh::Water: BuildWater(b); break;
	}
	Finish(data);
	return data;
}

namespace {

// A finished model built by `build` on an empty model.
template <class BuildInto>
MeshData Made(BuildInto build) {
	MeshData data;
	MeshBuilder b(data);
	build(data, b);
	Finish(data);
	return data;
}

}  // namespace

// Where the levels change, in pixels of the bounding sphere's height: a passenger
// on the largest board at 540 x 960 is about 45, a tile about 48; at 1080 x 1920
// twice as much.
std::vector<MeshLevel> MeshBuilder::Levels(Mesh mesh, int model) {
	std::vector<MeshLevel> levels;
	switch (mesh) {
	case Mesh::Passenger:
		levels.push_back({Build(mesh), 110});
		levels.push_back({Made([](MeshData& d, MeshBuilder& b) { BuildPassenger(d, b, FarPassenger); }), 60});
		levels.push_back({Made([](MeshData& d, MeshBuilder& b) { BuildPassenger(d, b, SmallPassenger); }), 0});
		break;
	case Mesh::Tile:
		levels.push_back({Build(mesh), 72});
		levels.push_back({Made([](MeshData&, MeshBuilder& b) { BuildTile(b, 1); }), 0});
		break;
	case Mesh::Rope:
		levels.push_back({Build(mesh), 72});
		levels.push_back({Made([](MeshData&, MeshBuilder& b) { BuildRope(b, 14, 4); }), 0});
		break;
	default: levels.push_back({Build(mesh, model), 0}); break;
	}
	return levels;
}

std::vector<MeshLevel> MeshBuilder::SilhouetteLevels(Mesh mesh) {
	if (mesh != Mesh::Passenger)
		return Levels(mesh);
	std::vector<MeshLevel> levels = Levels(mesh);
	levels[0].data = Made([](MeshData&, MeshBuilder& b) { BuildPassengerSilhouette(b, {10, 10, 6, 4, 2}); });
	levels[1].data = levels[0].data;
	levels[2].data = Made([](MeshData&, MeshBuilder& b) { BuildPassengerSilhouette(b, SmallPassenger); });
	return levels;
}

MeshData MeshBuilder::TunnelPlaque() {
	MeshData data;
	MeshBuilder b(data);
	// Seen through the camera (looking along +z) the picture's top is toward +z.
	b.Quad({-0.5f, 1.222f, 0.5f}, {0.5f, 1.222f, 0.5f}, {0.5f, 1.222f, -0.5f}, {-0.5f, 1.222f, -0.5f}, {0, 1, 0},
		Painted());
	data.boundsMin = {-0.5f, 1.222f, -0.5f};
	data.boundsMax = {0.5f, 1.222f, 0.5f};
	return data;
}

MeshData MeshBuilder::FlatSquare() {
	MeshData data;
	MeshBuilder b(data);
	b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0}, Painted());
	data.boundsMin = {-0.5f, 0, -0.5f};
	data.boundsMax = {0.5f, 0, 0.5f};
	return data;
}

}  // namespace quillrow
