#include "board/BoardTemplates.h"

#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/PlayerController.h"
#include "facts/GameFacts.h"
#include "facts/Meshes.h"

namespace quillrow {
namespace {

// The seats from the bow (the way the boat sails off) to the stern.
constexpr float SeatX[SeatsPerBoat] = {1.8f, 0.0f, -1.8f};
constexpr int SeatEffectKind = 1;

// Each theme tints its hull a little so the themes tell apart even without pictures.
glm::vec4 ThemeTint(const int theme) {
	switch (theme) {
		case 1: return {0.95f, 0.9f, 1.0f, 1};
		case 2: return {1.0f, 0.95f, 0.85f, 1};
		case 3: return {0.9f, 1.0f, 0.95f, 1};
		case 4: return {1.0f, 0.9f, 0.9f, 1};
		case 5: return {0.9f, 0.95f, 1.0f, 1};
		default: return {1, 1, 1, 1};
	}
}

}  // namespace

void BuildTile(Node& root) {
	root.look.mesh = Mesh::Tile;
	auto& tile = root.AddComponent<FloorTileController>();
	tile.myRenderer = &root;
}

void BuildPassenger(Node& root) {
	World& world = root.GetWorld();
	root.look.mesh = Mesh::Passenger;
	auto& p = root.AddComponent<PlayerController>();
	p.myMesh = &root;
	p.hitCenter = {0, 0.55f, 0};
	p.hitHalfExtents = {0.45f, 0.55f, 0.45f};
	// Two ropes crossing the body; the chain rule hides them one by one.
	for (int i = 0; i < 2; ++i) {
		Node& rope = world.CreateNode("Rope" + std::to_string(i), &root);
		rope.look.mesh = Mesh::Rope;
		rope.SetLocalPosition({0, 0.45f + 0.25f * static_cast<float>(i), 0});
		rope.SetLocalEuler({0, i == 0 ? 45.0f : -45.0f, 0});
		rope.SetShown(false);
		p.ropes.emplace_back(&rope);
	}
}

void BuildTunnel(Node& root) {
	root.look.mesh = Mesh::Tunnel;
}

Template BoatTemplate(const int theme) {
	return [theme](Node& root) {
		World& world = root.GetWorld();
		root.look.mesh = Mesh::Boat;
		root.look.color = ThemeTint(theme);
		root.look.model = theme;
		auto& boat = root.AddComponent<BoatController>();
		boat.myRenderer = &root;
		for (int i = 0; i < SeatsPerBoat; ++i) {
			Node& seat = world.CreateNode("Seat" + std::to_string(i), &root);
			seat.look.mesh = Mesh::Seat;
			seat.SetLocalPosition({SeatX[i], 0.2f, 0});
			seat.effect.kind = SeatEffectKind;
			boat.chairMesh.emplace_back(&seat);
		}
		// The boarding point is on the side that faces the board.
		Node& pos = world.CreateNode("posObj", &root);
		pos.SetLocalPosition({0, 0.2f, -1.1f});
		boat.posObj = &pos;
		Node& flag = world.CreateNode("Flag", &root);
		flag.look.mesh = Mesh::Flag;
		flag.SetLocalPosition({-2.7f, 1.0f, 0});
		boat.flagMesh = &flag;
	};
}

void BuildHand(Node& root) {
	root.look.mesh = Mesh::Hand;
}

}  // namespace quillrow
