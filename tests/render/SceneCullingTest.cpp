// What decides whether a model is drawn and from which level: where its box lands
// in the picture, what an opaque panel covers, where the edge filter is drawn,
// and the levels each shape has.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/MeshBuilder.h"
#include "render/SceneModel.h"
#include "render/SmoothEdges.h"

namespace quillrow {
namespace {

// An orthographic view 10 units tall and wide, looking along +z.
glm::mat4 View() { return glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, -50.0f, 50.0f); }

TEST(ScreenBox, AModelIsOutsideOnlyWhenAllOfItIs) {
	struct Case {
		const char* name;
		glm::vec3 at;
		float grow;
		bool outside;
	};
	const Case cases[] = {
		{"in the middle", {0, 0, 0}, 0, false},
		{"half over the right edge", {5.2f, 0, 0}, 0, false},
		{"just past the right edge", {5.6f, 0, 0}, 0, true},
		{"past the edge but its rim reaches in", {5.6f, 0, 0}, 0.2f, false},
		{"past the top", {0, 6, 0}, 0, true},
		{"a queued boat far to the left", {-40, 0, 0}, 0, true},
		{"behind the far plane", {0, 0, 60}, 0, true},
	};
	for (const Case& c : cases) {
		const glm::mat4 model = glm::translate(glm::mat4(1.0f), c.at);
		const ScreenBox box = ProjectBox(View() * model, glm::vec3(-0.5f), glm::vec3(0.5f), c.grow);
		EXPECT_EQ(box.IsOutsidePicture(), c.outside) << c.name;
	}
}

TEST(ScreenBox, APerspectiveBoxBehindTheEyeCoversThePicture) {
	const glm::mat4 eye = glm::perspective(1.0f, 1.0f, 0.1f, 100.0f);
	const ScreenBox box = ProjectBox(eye, {-1, -1, -1}, {1, 1, 1});
	EXPECT_FALSE(box.IsOutsidePicture());
	EXPECT_FALSE((ScreenRect{{-0.5f, -0.5f}, {0.5f, 0.5f}}.Contains(box)));
}

TEST(ScreenRect, HidesOnlyWhatLiesWhollyInside) {
	const ScreenRect panel{{-1, -1}, {1, -0.5f}};  // a bar along the bottom
	const auto boxAt = [](float y) {
		return ProjectBox(View() * glm::translate(glm::mat4(1.0f), {0, y, 0}), glm::vec3(-0.5f), glm::vec3(0.5f));
	};
	EXPECT_TRUE(panel.Contains(boxAt(-4)));
	EXPECT_FALSE(panel.Contains(boxAt(-2.6f))) << "a model sticking out over the bar's top is hidden";
	EXPECT_FALSE(panel.Contains(boxAt(2)));
}

float Area(const std::vector<ScreenRect>& rects) {
	float a = 0;
	for (const ScreenRect& r : rects)
		a += (r.max.x - r.min.x) * (r.max.y - r.min.y);
	return a;
}

// The edge filter covers where models are drawn, a grid cell or so around them,
// never the open sea a picture-wide model stands for, nor what panels cover.
TEST(SmoothEdges, FiltersOnlyAroundTheModelsShown) {
	const glm::ivec2 size(540, 960);
	const ScreenBox figure{{-0.1f, -0.1f}, {0.1f, 0.1f}, 0, 0};  // 54 x 96 pixels in the middle
	const ScreenBox sea{{-3, -3}, {3, 3}, 0, 0};
	const ScreenRect panel{{-0.5f, -0.5f}, {0.5f, 0.5f}};
	struct Case {
		const char* name;
		std::vector<ScreenBox> models;
		std::vector<ScreenRect> covered;
		float most;   // the largest area the regions may cover, of the picture's 4
		float least;  // and the smallest
	};
	const float cell = 2.0f * SmoothEdges::CellPixels / 540 * 2.0f * SmoothEdges::CellPixels / 960;
	const Case cases[] = {
		{"nothing drawn", {}, {}, 0, 0},
		{"a figure", {figure}, {}, 0.2f * 0.2f + 16 * cell, 0.04f},
		{"a figure under a panel", {figure}, {panel}, 0, 0},
		{"the sea alone", {sea}, {}, 0, 0},
		{"a figure on the sea", {sea, figure}, {}, 0.2f * 0.2f + 16 * cell, 0.04f},
		{"two overlapping figures", {figure, {{0, 0}, {0.3f, 0.3f}, 0, 0}}, {}, 0.2f + 32 * cell, 0.04f + 0.09f - 0.01f},
	};
	for (const Case& c : cases) {
		const std::vector<ScreenRect> regions = SmoothEdges::EdgeRegions(c.models, c.covered, size);
		EXPECT_LE(Area(regions), c.most + 1e-5f) << c.name;
		EXPECT_GE(Area(regions), c.least - 1e-5f) << c.name;
		for (size_t i = 0; i < regions.size(); ++i)
			for (size_t j = i + 1; j < regions.size(); ++j) {
				const ScreenRect& p = regions[i];
				const ScreenRect& q = regions[j];
				EXPECT_FALSE(p.min.x < q.max.x && p.max.x > q.min.x && p.min.y < q.max.y && p.max.y > q.min.y)
					<< c.name << ": two regions overlap";
			}
		for (const ScreenBox& m : c.models)
			if (c.covered.empty() && (m.max.x - m.min.x) < 1)
				for (const glm::vec2 corner : {m.min, m.max}) {
					bool inside = false;
					for (const ScreenRect& r : regions)
						inside = inside || (corner.x >= r.min.x && corner.x <= r.max.x && corner.y >= r.min.y &&
						                       corner.y <= r.max.y);
					EXPECT_TRUE(inside) << c.name << ": a model's corner is left unfiltered";
				}
	}
}

// Who smooths: a graphics card always in its window; a software renderer's window
// and any screenshot up to a million pixels, so 540 x 960 is smoothed and
// 1080 x 1920 is not; the renderer is told by OpenGL's name for it.
TEST(SmoothEdges, AreSmoothedWhereTheFrameBudgetAffordsIt) {
	struct Case {
		const char* driver;
		bool screenshot;
		glm::ivec2 picture;
		bool smoothed;
	};
	const Case cases[] = {
		{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false, {1080, 1920}, true},
		{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, {540, 960}, true},
		{"llvmpipe (LLVM 15.0.6, 256 bits)", false, {540, 960}, true},
		{"llvmpipe (LLVM 15.0.6, 256 bits)", false, {1000, 1000}, true},
		{"llvmpipe (LLVM 15.0.6, 256 bits)", false, {1001, 1000}, false},
		{"llvmpipe (LLVM 15.0.6, 256 bits)", false, {1080, 1920}, false},
		{"softpipe", false, {1080, 1920}, false},
		{"SWR (LLVM 12.0.0, 256 bits)", false, {1080, 1920}, false},
		{"llvmpipe (LLVM 15.0.6, 256 bits)", true, {540, 960}, true},
		{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, {540, 960}, true},
		{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, {1080, 1920}, false},
		{"llvmpipe (LLVM 15.0.6, 256 bits)", false, {0, 0}, false},  // minimised
	};
	for (const Case& c : cases)
		EXPECT_EQ(SmoothEdges::Afforded(SmoothEdges::IsSoftwareRenderer(c.driver), c.screenshot, c.picture), c.smoothed)
			<< c.driver << (c.screenshot ? ", screenshot, " : ", window, ") << c.picture.x << " x " << c.picture.y;
}

// Every shape's levels: finest first, each used from a smaller size than the one
// before down to nothing, coarser each time, all of one size (a figure does not
// jump when it changes level), every triangle facing out.
TEST(MeshLevels, GoFromFinestToCoarsestAtOneSize) {
	for (const Mesh mesh : {Mesh::Cube, Mesh::Tile, Mesh::Passenger, Mesh::Boat, Mesh::Seat, Mesh::Tunnel, Mesh::Rope,
			 Mesh::Hand, Mesh::Flag, Mesh::Water, Mesh::Sphere}) {
		for (const bool outline : {false, true}) {
			const std::vector<MeshLevel> levels = outline ? MeshBuilder::SilhouetteLevels(mesh) : MeshBuilder::Levels(mesh);
			SCOPED_TRACE("shape " + std::to_string(static_cast<int>(mesh)) + (outline ? " outline" : ""));
			ASSERT_FALSE(levels.empty());
			EXPECT_EQ(levels.back().fromPixels, 0) << "no level for the smallest sizes";
			for (size_t i = 0; i < levels.size(); ++i) {
				const MeshData& d = levels[i].data;
				if (i > 0) {
					EXPECT_LE(levels[i].fromPixels, levels[i - 1].fromPixels);
					EXPECT_LE(d.indices.size(), levels[i - 1].data.indices.size());
				}
				for (int a = 0; a < 3; ++a) {
					EXPECT_NEAR(d.boundsMin[a], levels[0].data.boundsMin[a], 0.03f) << "level " << i;
					EXPECT_NEAR(d.boundsMax[a], levels[0].data.boundsMax[a], 0.03f) << "level " << i;
				}
				for (size_t t = 0; t + 2 < d.indices.size(); t += 3) {
					const MeshVertex& a = d.vertices[d.indices[t]];
					const MeshVertex& b = d.vertices[d.indices[t + 1]];
					const MeshVertex& c = d.vertices[d.indices[t + 2]];
					ASSERT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position),
								  a.normal + b.normal + c.normal),
						0)
						<< "level " << i << " triangle " << t / 3 << " winds inward";
				}
			}
		}
	}
}

// Seen small, a passenger is about 200 triangles and a tile a few dozen.
TEST(MeshLevels, SmallFiguresAreCheap) {
	EXPECT_LE(MeshBuilder::Levels(Mesh::Passenger).back().data.indices.size() / 3, 220u);
	EXPECT_LE(MeshBuilder::Levels(Mesh::Tile).back().data.indices.size() / 3, 60u);
	EXPECT_LT(MeshBuilder::SilhouetteLevels(Mesh::Passenger).back().data.indices.size(),
		MeshBuilder::Levels(Mesh::Passenger).back().data.indices.size());
}

}  // namespace
}  // namespace quillrow
