// The home screen over its harbour: the title reads on the sky and water between
// the counters at the top and the boats, and covers neither, whatever the theme's
// boat. The picture is always the 9:16 canvas (a window of another shape shows it
// letterboxed), so the canvas is where this holds.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "engine/Camera.h"
#include "engine/Interface.h"
#include "facts/Meshes.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "render/MeshBuilder.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

struct Box {
	glm::vec2 min{1e9f};
	glm::vec2 max{-1e9f};
	void Take(glm::vec2 p) {
		min = glm::min(min, p);
		max = glm::max(max, p);
	}
	bool Meets(const Box& o) const {
		return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
	}
};

Box BoxOf(const World& world, const Node& node) {
	const CanvasRect r = LayoutRect(world, node);
	Box box;
	box.Take(r.min);
	box.Take(r.min + r.size);
	return box;
}

TEST(HomeLayout, TheTitleCoversNeitherTheBoatsNorTheCounters) {
	FakePlatform fake;
	fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1");
	World world{fake.GetPlatform()};
	BuildGameScene(world);
	world.Step(1.0 / 60);
	GameManager& manager = *GameManager::Inst();
	manager.Show_Screen(GeneralDataManager::Screens::Home);
	world.Step(1.0 / 60);

	const glm::vec2 canvas = world.CanvasSize();
	const Node* title = world.FindNode("title");
	ASSERT_NE(title, nullptr);
	ASSERT_TRUE(title->IsShownInTree());
	// The letters' own height, not their box: a bold capital and the tall strokes
	// of "l" reach about 0.8 of the font size.
	const Box titleBox = BoxOf(world, *title);
	Box letters = titleBox;
	const float middle = 0.5f * (titleBox.min.y + titleBox.max.y);
	letters.min.y = middle - 0.4f * title->text->fontSize;
	letters.max.y = middle + 0.4f * title->text->fontSize;

	// Every theme's boat, wherever the harbour moors one.
	const Camera& camera = *manager.mainCam.Get()->GetComponent<Camera>();
	int boats = 0;
	for (const Node* node : manager.homeHarbour.Get()->Children()) {
		if (node->look.mesh != Mesh::Boat)
			continue;
		++boats;
		for (int model = 0; model < MeshBuilder::BoatModels; ++model) {
			const MeshData mesh = MeshBuilder::Build(Mesh::Boat, model);
			Box seen;
			for (int corner = 0; corner < 8; ++corner) {
				const glm::vec3 local((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
					(corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y, (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
				const glm::vec3 at = glm::vec3(node->WorldMatrix() * glm::vec4(local, 1));
				seen.Take(WorldToViewport(camera, canvas.x / canvas.y, at) * canvas);
			}
			EXPECT_FALSE(letters.Meets(seen)) << "the title covers a boat of model " << model << " (boat top at "
			                                  << seen.max.y << ", letters' foot at " << letters.min.y << ")";
		}
	}
	EXPECT_EQ(boats, 2);
	for (const char* counter : {"coinPanel", "lifePanel"}) {
		const Node* node = world.FindNode(counter);
		ASSERT_NE(node, nullptr) << counter;
		EXPECT_FALSE(letters.Meets(BoxOf(world, *node))) << "the title covers " << counter;
	}
}

}  // namespace
}  // namespace quillrow
