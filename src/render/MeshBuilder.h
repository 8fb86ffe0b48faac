#pragma once
// The game's low-poly models, made in code.
//
// Every 3-D look names one of a handful of shapes (floor tile, passenger, boat,
// seat, tunnel, rope, pointer hand, flag, water, sphere, cube). This builds each
// as plain triangles in the node's own space, sized to the board's units: a
// cell is 1.5 apart, so a tile is 1.4 across and a passenger about 1.1 tall.
// Nothing here touches the graphics card; MeshLibrary uploads the result.
//
// Every vertex carries a base colour and a "paint" weight: painted parts take the
// node's texture (a passenger's colour, a tunnel's count, a hull), unpainted ones
// keep their own colour (eyes, a deck, a rope). The node's tint multiplies both.
// Triangles wind so that (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "facts/Meshes.h"

namespace quillrow {

struct MeshVertex {
	glm::vec3 position{0};
	glm::vec3 normal{0, 1, 0};
	glm::vec2 uv{0};     // 0, 0 is the top-left of the picture
	glm::vec4 color{1};  // rgb base colour, a = paint weight
};

struct MeshData {
	std::vector<MeshVertex> vertices;
	std::vector<std::uint32_t> indices;
	glm::vec3 boundsMin{0};
	glm::vec3 boundsMax{0};
};

// One level of detail of a model: the model, and the smallest size on screen at
// which it is drawn, as the height in pixels of the sphere round its bounds. A
// shape's levels go from the finest to the coarsest, the last from 0 pixels.
struct MeshLevel {
	MeshData data;
	float fromPixels = 0;
};

class MeshBuilder {
public:
	// The boats of the six board themes: a rowing boat, a speedboat, a canoe, a
	// sailing ship, a ferry and a raft. A model number beyond them is the last.
	static constexpr int BoatModels = 6;

	// The model of one shape; Mesh::None gives an empty model. `model` picks one of
	// a shape's models (only boats have more than one).
	static MeshData Build(Mesh mesh, int model = 0);
	// Every level of detail of a shape, finest first. A facet smaller than a pixel
	// shows nothing, yet a software renderer sets up every triangle, so shapes drawn
	// many times over (passengers, tiles, ropes) have coarser copies for where they
	// are seen small; every other shape has its one model.
	static std::vector<MeshLevel> Levels(Mesh mesh, int model = 0);
	// The levels of the shape a model's outline is drawn from: coarser copies
	// without eyes for passengers (the rim shows only their shape), the model's own
	// levels for every other shape.
	static std::vector<MeshLevel> SilhouetteLevels(Mesh mesh);
	// The count picture on a tunnel's roof. The roof is square, so the plaque is
	// drawn without the tunnel's turn and always reads upright.
	static MeshData TunnelPlaque();
	// The badge on a passenger's head: a disc of radius 1 facing up, carrying the
	// middle of the colour picture (the symbol) large and upright to the camera,
	// in a white rim. Drawn unturned, like the tunnel's plaque.
	static MeshData HeadBadge();
	// Where the badge sits on a passenger, in the passenger's own units, and how
	// big it is.
	static constexpr float BadgeHeight = 1.235f;
	static constexpr float BadgeRadius = 0.29f;
	// A unit square in the xz plane, centred, facing up (shadows, confetti).
	static MeshData FlatSquare();

	// --- Pieces the models are made of --------------------------------------------
	// Each adds to `data`; `paint` is the paint weight of the new vertices.
	explicit MeshBuilder(MeshData& data) : _data(data) {}

	// A triangle whose winding is fixed up to face along `outward`.
	void Triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, glm::vec3 outward);
	// A flat quad a, b, c, d (in order around its edge) facing `normal`.
	void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::vec4 color,
		glm::vec2 uvA = {0, 0}, glm::vec2 uvB = {1, 0}, glm::vec2 uvC = {1, 1}, glm::vec2 uvD = {0, 1});
	// An axis-aligned box, each face with the whole picture.
	void Box(glm::vec3 min, glm::vec3 max, glm::vec4 color);
	// A surface of revolution about the y axis through `center`: `profile` holds
	// (radius, height) pairs from bottom to top, `scale` stretches the result.
	void Lathe(const std::vector<glm::vec2>& profile, glm::vec3 center, int segments, glm::vec4 color,
		glm::vec3 scale = {1, 1, 1}, float vTop = 0, float vBottom = 1);
	void Sphere(glm::vec3 center, glm::vec3 radii, int segments, glm::vec4 color);
	// A ring about the y axis (a band or rope).
	void Torus(glm::vec3 center, float major, float minor, int segments, int sides, glm::vec4 color);

private:
	MeshData& _data;
	std::uint32_t Add(const MeshVertex& v);
};

}  // namespace quillrow
