#include "ui/HomeHarbour.h"

#include <string>

#include "board/BoardRules.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "facts/Meshes.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {
namespace {

// Where the boats moor, either side of the gangway, and the figures waiting on
// the pier: (x, z, colour).
constexpr float BoatX[2] = {5.0f, -5.0f};
constexpr float BoatZ = 3.0f;
struct Figure {
	float x, z;
	int colour;
};
constexpr Figure Figures[] = {
	{-5.6f, -0.3f, 0}, {-3.9f, -1.0f, 3}, {-2.2f, -0.4f, 5}, {2.2f, -0.9f, 2}, {3.9f, -0.3f, 6}, {5.4f, -1.1f, 1},
};
// Floor cells under the pier (hidden, as the board's walkway is): the harbour is laid under them.
constexpr int PierColumns = 5;
constexpr int PierRows = 9;
constexpr float CellPitch = 1.5f;
constexpr float HomeViewSize = 15;       // half the picture's height, in scene units
constexpr float HomeViewCentreZ = -5.4f;  // the ground point in the picture's middle

}  // namespace

Node& HomeHarbour::Build(World& world, Node& scene, Node& camera) {
	Node& root = world.CreateNode("homeHarbour", &scene);
	root.SetShown(false);
	Node& water = world.CreateNode("Water", &root);
	water.look.mesh = Mesh::Water;
	water.look.size = {80, 1, 30};
	water.SetLocalPosition({0, -0.5f, 14});
	for (int row = 0; row < PierRows; ++row)
		for (int col = 0; col < PierColumns; ++col) {
			Node& cell = world.CreateNode("Cell", &root);
			cell.look.mesh = Mesh::Tile;
			cell.look.surfaceShown = false;
			cell.SetLocalPosition({CellPitch * (static_cast<float>(col) - 2), 0, -3.0f - CellPitch * static_cast<float>(row)});
		}
	for (const float x : BoatX) {
		Node& boat = world.CreateNode("Boat", &root);
		boat.look.mesh = Mesh::Boat;
		boat.SetLocalPosition({x, 0.61f, BoatZ});
	}
	int n = 0;
	for (const Figure& f : Figures) {
		Node& figure = world.CreateNode("Passenger", &root);
		figure.look.mesh = Mesh::Passenger;
		figure.look.texture = "Texture/Player/" + std::to_string(f.colour);
		figure.SetLocalPosition({f.x, 0, f.z});
		figure.SetTrigger("Ideal_" + std::to_string(1 + n++ % 4));
	}
	HomeHarbour& harbour = root.AddComponent<HomeHarbour>();
	harbour.mainCam = Ref<Node>(&camera);
	return root;
}

void HomeHarbour::OnEnable() {
	const int theme = GeneralDataManager::CurrentTheme();
	const std::string hull = "Texture/Boat/" + std::to_string(BoardRules::HullFolder(theme)) + "/";
	int i = 0;
	for (Node* child : GetNode().Children())
		if (child->look.mesh == Mesh::Boat) {
			child->look.model = theme;
			child->look.texture = hull + std::to_string(i++ == 0 ? 3 : 8);
		}
	// The home view: the boats and the quay under the title, the pier running down
	// behind the home screen's card.
	if (Node* cam = mainCam.Get()) {
		cam->SetLocalEuler({62, 0, 0});
		if (auto* camera = cam->GetComponent<Camera>())
			camera->orthographicSize = HomeViewSize;
		const glm::vec3 forward = glm::vec3(glm::mat4_cast(EulerToQuat({62, 0, 0})) * glm::vec4(0, 0, 1, 0));
		cam->SetWorldPosition(glm::vec3(0, 0, HomeViewCentreZ) - forward * 60.0f);
	}
}

}  // namespace quillrow
