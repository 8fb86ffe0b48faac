// The models made in code: their sizes match the board's units (a tile under a
// passenger, a boat on the dock line) and every triangle faces out, so none is
// culled away when drawn.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "render/MeshBuilder.h"

namespace quillrow {
namespace {

struct SizeCase {
	const char* name;
	Mesh mesh;
	glm::vec3 min;
	glm::vec3 max;
	float tolerance;
};

class MeshSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MeshSize, FitsTheBoardsUnits) {
	const SizeCase& c = GetParam();
	const MeshData data = MeshBuilder::Build(c.mesh);
	for (int a = 0; a < 3; ++a) {
		EXPECT_NEAR(data.boundsMin[a], c.min[a], c.tolerance) << "axis " << a;
		EXPECT_NEAR(data.boundsMax[a], c.max[a], c.tolerance) << "axis " << a;
	}
}

INSTANTIATE_TEST_SUITE_P(Models, MeshSize,
	::testing::Values(
		// The tile's top is at its origin: what stands on it stands at y = 0.
		SizeCase{"tile", Mesh::Tile, {-0.7f, -0.2f, -0.7f}, {0.7f, 0, 0.7f}, 0.005f},
		// A figure about 1.2 tall standing on its origin, about 0.35 round, with a big head.
		SizeCase{"passenger", Mesh::Passenger, {-0.44f, 0, -0.35f}, {0.44f, 1.22f, 0.35f}, 0.04f},
		// A hull 6 long and 2 wide, the deck at its origin.
		SizeCase{"boat", Mesh::Boat, {-3, -0.75f, -1}, {3, 0.3f, 1}, 0.02f},
		SizeCase{"tunnel", Mesh::Tunnel, {-0.68f, 0, -0.68f}, {0.68f, 1.22f, 0.68f}, 0.01f},
		SizeCase{"rope_rings_a_passenger", Mesh::Rope, {-0.415f, -0.045f, -0.415f}, {0.415f, 0.045f, 0.415f}, 0.01f},
		// Water is a unit square under the dock, sized by its node, running on under the board.
		SizeCase{"water", Mesh::Water, {-0.5f, 0, -3.5f}, {0.5f, 0, 0.5f}, 1e-5f},
		SizeCase{"cube", Mesh::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), 1e-5f},
		SizeCase{"sphere", Mesh::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), 0.02f}),
	[](const auto& info) { return std::string(info.param.name); });

class MeshShape : public ::testing::TestWithParam<Mesh> {};

TEST_P(MeshShape, EveryTriangleFacesTheWayItsNormalsPoint) {
	const MeshData data = MeshBuilder::Build(GetParam());
	ASSERT_FALSE(data.indices.empty());
	ASSERT_EQ(data.indices.size() % 3, 0u);
	for (size_t i = 0; i < data.indices.size(); i += 3) {
		ASSERT_LT(data.indices[i + 2], data.vertices.size());
		const MeshVertex& a = data.vertices[data.indices[i]];
		const MeshVertex& b = data.vertices[data.indices[i + 1]];
		const MeshVertex& c = data.vertices[data.indices[i + 2]];
		const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
		const glm::vec3 normals = a.normal + b.normal + c.normal;
		ASSERT_GT(glm::dot(face, normals), 0) << "triangle " << i / 3 << " winds inward";
		for (const MeshVertex* v : {&a, &b, &c}) {
			ASSERT_NEAR(glm::length(v->normal), 1.0f, 1e-3f);
			ASSERT_TRUE(v->color.a == 0 || v->color.a == 1) << "paint is all or nothing";
		}
	}
}

// Each case named after its mesh ("Models/MeshShape.../boat").
constexpr std::pair<Mesh, const char*> ShapeNames[] = {{Mesh::Cube, "cube"}, {Mesh::Tile, "tile"},
	{Mesh::Passenger, "passenger"}, {Mesh::Boat, "boat"}, {Mesh::Seat, "seat"}, {Mesh::Tunnel, "tunnel"},
	{Mesh::Rope, "rope"}, {Mesh::Hand, "hand"}, {Mesh::Flag, "flag"}, {Mesh::Water, "water"},
	{Mesh::Sphere, "sphere"}};

std::string ShapeName(const ::testing::TestParamInfo<Mesh>& info) {
	for (const auto& [mesh, name] : ShapeNames)
		if (mesh == info.param)
			return name;
	return "mesh_" + std::to_string(static_cast<int>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Models, MeshShape,
	::testing::Values(Mesh::Cube, Mesh::Tile, Mesh::Passenger, Mesh::Boat, Mesh::Seat, Mesh::Tunnel, Mesh::Rope,
		Mesh::Hand, Mesh::Flag, Mesh::Water, Mesh::Sphere),
	ShapeName);

TEST(MeshBuilder, NoneHasNothingToDraw) { EXPECT_TRUE(MeshBuilder::Build(Mesh::None).indices.empty()); }

TEST(MeshBuilder, PassengerEyesKeepTheirColourUnderAnyTexture) {
	// The eyes are the only unpainted parts of a passenger: dark, whatever the colour texture.
	const MeshData data = MeshBuilder::Build(Mesh::Passenger);
	int unpainted = 0;
	for (const MeshVertex& v : data.vertices)
		if (v.color.a == 0) {
			++unpainted;
			EXPECT_GT(v.position.z, 0.15f) << "an eye not on the front";
			EXPECT_LT(v.color.r + v.color.g + v.color.b, 0.5f);
		}
	EXPECT_GT(unpainted, 0);
}

// Every theme's boat is a boat of its own, yet keeps what the board relies on: it
// fits its place in the queue (boats wait 6.75 apart), every triangle faces out,
// and its deck carries the two symbol plates between the seats.
TEST(MeshBuilder, EveryThemesBoatIsItsOwnAndFitsTheQueue) {
	std::set<std::tuple<std::size_t, std::size_t, float>> shapes;  // vertices, triangles, height
	for (int model = 0; model < MeshBuilder::BoatModels; ++model) {
		SCOPED_TRACE("boat model " + std::to_string(model));
		const MeshData data = MeshBuilder::Build(Mesh::Boat, model);
		shapes.insert({data.vertices.size(), data.indices.size(), data.boundsMax.y - data.boundsMin.y});
		EXPECT_LT(data.boundsMax.x - data.boundsMin.x, 6.75f - 0.3f) << "touches the boat behind it in the queue";
		EXPECT_LE(data.boundsMax.y, 2.7f);
		for (size_t i = 0; i < data.indices.size(); i += 3) {
			const MeshVertex& a = data.vertices[data.indices[i]];
			const MeshVertex& b = data.vertices[data.indices[i + 1]];
			const MeshVertex& c = data.vertices[data.indices[i + 2]];
			const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
			ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3 << " winds inward";
		}
		// The plates: painted, facing up, just over the deck, showing the middle of the hull picture.
		int plate = 0;
		for (const MeshVertex& v : data.vertices)
			if (v.color.a == 1 && std::abs(v.position.y - 0.006f) < 1e-4f && v.normal.y > 0.99f &&
				std::abs(std::abs(v.position.x) - 0.9f) < 0.6f)
				++plate;
		EXPECT_GE(plate, 2 * 20) << "the symbol plates are missing";
	}
	EXPECT_EQ(shapes.size(), static_cast<std::size_t>(MeshBuilder::BoatModels)) << "two themes share a boat";
	// A theme past the last sails the last boat.
	EXPECT_EQ(MeshBuilder::Build(Mesh::Boat, 9).vertices.size(),
		MeshBuilder::Build(Mesh::Boat, MeshBuilder::BoatModels - 1).vertices.size());
}

}  // namespace
}  // namespace quillrow
