/*
 * Builds the board's node tree, restarts its level, reports its state as JSON and turns a cell
 * into a tap. BuildBoardScene hands the controller its containers and templates; the other entry
 * points find that controller through GamePlay3D::Inst() and do nothing, or return null or false,
 * when there is none. DumpBoard only reads: it walks the controller's tile, passenger and boat
 * lists and skips references that no longer resolve. TapPassengerAt goes through the world's tap
 * queue and does not move the passenger itself.
 */
#include "board/BoardApi.h"

#include <cmath>

#include "board/BoardTemplates.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "facts/Meshes.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {
namespace {

constexpr int LevelCompleteEffectKind = 2;

// Keeps three decimals, so 1.23456 is dumped as 1.235 and tiny float differences do not show up.
double Round3(const double v) { return std::round(v * 1000.0) / 1000.0; }

// Null stands for a tunnel that has no exit at the moment.
nlohmann::json CellOrNull(const FloorTileController* tile) {
	if (!tile)
		return nullptr;
	return nlohmann::json::array({tile->X, tile->Y});
}

// Matches by address against each boat's passenger list. A passenger enters that list as soon as
// GetEmptySeat gives it a seat, so one still walking to the boat counts too.
bool IsInSomeBoat(const GamePlay3D& board, const PlayerController& p) {
	for (const Ref<BoatController>& boat : board.Boats())
		if (boat)
			for (const Ref<PlayerController>& other : boat->Passengers())
				if (other.Get() == &p)
					return true;
	return false;
}

// What the passenger is doing, worked out from its own flags so that every way of
// moving it (taps, boarding, undo, boosters) reads the same.
const char* PassengerState(const GamePlay3D& board, const PlayerController& p) {
	// The order of the tests below matters: the boat mark wins over the tile, and a missing tile
	// is settled before the tile is read.
	const FloorTileController* tile = p.ParentTile.Get();
	if (p.IsSetToBoat())
		return p.IsMoveDone ? "seated" : "toSeat";
	// Off the tiles but not marked for the boat: a place in some boat's list means it is heading
	// for a seat, otherwise it is on its way to a waiting slot.
	if (!tile)
		return IsInSomeBoat(board, p) ? "toSeat" : "toSlot";
	if (!p.IsMoveDone) {
		// While it moves, the node it hangs under can differ from ParentTile. A tunnel passenger
		// whose parent node is another tile with a tunnel is still coming out; any other mover
		// that has a tile is reported as "home".
		const Node* parent = p.GetNode().Parent();
		const FloorTileController* on = parent ? parent->GetComponent<FloorTileController>() : nullptr;
		if (p.IsFromTunnel && on && on != tile && on->HasTunnel())
			return "tunnel";
		return "home";
	}
	return tile->IsWaitingArea ? "waiting" : "board";
}

}  // namespace

void BuildBoardScene(World& world, Node& gamePlayScreen) {
	// Built hidden so that the controller is complete before it first wakes; showing
	// it (with the game-play screen) starts the construction.
	Node& root = world.CreateNode("Board3D", &gamePlayScreen);
	root.SetShown(false);
	auto& board = root.AddComponent<GamePlay3D>();

	Node& playerParent = world.CreateNode("playerParent", &root);
	Node& boatParent = world.CreateNode("boatParent", &root);
	Node& dock = world.CreateNode("moveToBoatObj", &root);
	dock.SetLocalPosition({0, 0, 1.6f});
	Node& water = world.CreateNode("Water", &root);
	water.look.mesh = Mesh::Water;
	water.look.size = {80, 1, 30};
	// Low enough under the tiles that the pier they stand on shows its height.
	water.SetLocalPosition({0, -0.5f, 14});
	// Both effects start at the same place and are told apart only by their index in
	// levelCompPart.
	for (int i = 0; i < 2; ++i) {
		Node& effect = world.CreateNode("LevelCompEffect" + std::to_string(i), &root);
		effect.effect.kind = LevelCompleteEffectKind;
		effect.SetLocalPosition({0, 4, -2});
		board.levelCompPart.emplace_back(&effect);
	}

	// Everything from here to SetShown(true) has to be assigned first, because showing the root
	// wakes the controller, which then builds with these containers and templates.
	board.playerParent = &playerParent;
	board.boatParent = &boatParent;
	board.moveToBoatObj = &dock;
	board.player = BuildPassenger;
	board.tileForPlayer = BuildTile;
	board.tunnelTemplate = BuildTunnel;
	board.tutorialObj = BuildHand;
	// Pushed in theme order, so entry t holds the boat look of theme t.
	for (int t = 0; t < ThemeCount; ++t)
		board.boatTemplates.push_back(BoatTemplate(t));

	root.SetShown(true);
}

void RestartLevel() {
	if (GamePlay3D* board = GamePlay3D::Inst())
		board->StartGenerateLevel();
}

nlohmann::json DumpBoard() {
	GamePlay3D* board = GamePlay3D::Inst();
	if (!board || !board->HasBuilt())
		return nullptr;
	nlohmann::json out = nlohmann::json::object();
	Pathfinding* grid = board->GetPathfinding();
	// Without a grid both sizes are 0, so "walkable" comes out as an empty array and the tutorial
	// cell as null.
	const int width = grid ? grid->GetGrid().GetWidth() : 0;
	const int height = grid ? grid->GetGrid().GetHeight() : 0;
	out["width"] = width;
	out["height"] = height;
	nlohmann::json walkable = nlohmann::json::array();
	// One string per row, y = 0 first, with x as the position in the string: a row three wide and
	// blocked in the middle reads ".#.".
	for (int y = 0; y < height; ++y) {
		std::string row;
		for (int x = 0; x < width; ++x)
			row += board->IsWalkable(x, y) ? '.' : '#';
		walkable.push_back(row);
	}
	out["walkable"] = walkable;

	nlohmann::json slots = nlohmann::json::array();
	// "enabled" tells whether the slot is open for use, "free" whether the grid lets a passenger
	// in; a reader needs both to know that a slot can be taken.
	for (const Ref<FloorTileController>& tile : board->AllFloor)
		if (tile && tile->IsWaitingArea)
			slots.push_back({{"x", tile->X}, {"y", tile->Y}, {"enabled", !tile->IsDisable},
				{"free", board->IsWalkable(tile->X, tile->Y)}});
	out["slots"] = slots;

	nlohmann::json passengers = nlohmann::json::array();
	for (const Ref<PlayerController>& ref : board->AllPlayers) {
		const PlayerController* p = ref.Get();
		if (!p)
			continue;
		const FloorTileController* tile = p->ParentTile.Get();
		// Both branches are wrapped as JSON values because a conditional needs one common type for
		// a number and null.
		passengers.push_back({{"x", tile ? nlohmann::json(tile->X) : nlohmann::json(nullptr)},
			{"y", tile ? nlohmann::json(tile->Y) : nlohmann::json(nullptr)}, {"color", p->MyIndex},
			{"state", PassengerState(*board, *p)}, {"chained", p->IsChained()}, {"secret", p->IsSecret()},
			{"reserved", p->IsReserve}, {"outline", p->myMesh ? p->myMesh->look.outline : false},
			{"fromTunnel", p->IsFromTunnel}});
	}
	out["passengers"] = passengers;

	nlohmann::json tunnels = nlohmann::json::array();
	for (const Ref<FloorTileController>& tile : board->AllFloor)
		if (tile && tile->HasTunnel())
			tunnels.push_back({{"x", tile->X}, {"y", tile->Y}, {"exit", CellOrNull(board->ExitOf(*tile))},
				{"count", tile->TunnelCount()}});
	out["tunnels"] = tunnels;

	nlohmann::json boats = nlohmann::json::array();
	// Stays null unless the current boat is found in the list below.
	nlohmann::json current = nullptr;
	for (size_t i = 0; i < board->Boats().size(); ++i) {
		const BoatController* boat = board->Boats()[i].Get();
		if (!boat)
			continue;
		// The index counts positions in the board's own list, including entries skipped above. If
		// entry 0 is gone and entry 1 is current, "currentBoat" is 1 although that boat comes
		// first in the dumped array.
		if (boat == board->CurrentBoat.Get())
			current = static_cast<int>(i);
		boats.push_back({{"color", boat->MyData.color}, {"reserved", boat->MyData.reservedCount},
			{"aboard", boat->PassengerInBoat}, {"atPos", boat->IsAtPos},
			{"x", Round3(boat->GetNode().LocalPosition().x)}});
	}
	out["boats"] = boats;
	out["currentBoat"] = current;
	out["canCheck"] = board->CanCheck();
	out["gameStart"] = board->IsGameStart;
	out["gameOverPending"] = board->IsGameOverPending();
	// The pair is reported on level 1 only; on other levels the field is still present, as null,
	// so the dump keeps its shape.
	if (GeneralDataManager::CurrentLevel() == 1 && grid)
		out["tutorial"] = {board->CurrentClickableForTutorial.first, board->CurrentClickableForTutorial.second};
	else
		out["tutorial"] = nullptr;
	// Where the tutorial hand points (local to the cell container), or null once it is gone.
	if (const Node* hand = board->Hand().Get()) {
		const glm::vec3 p = hand->LocalPosition();
		out["hand"] = {Round3(p.x), Round3(p.y), Round3(p.z)};
	} else {
		out["hand"] = nullptr;
	}
	return out;
}

bool TapPassengerAt(const int x, const int y) {
	GamePlay3D* board = GamePlay3D::Inst();
	if (!board)
		return false;
	// Cells are compared through ParentTile, so a passenger without a tile can never match,
	// wherever its figure is drawn.
	for (const Ref<PlayerController>& ref : board->AllPlayers) {
		const PlayerController* p = ref.Get();
		if (p && p->ParentTile && p->ParentTile->X == x && p->ParentTile->Y == y) {
			// True means that a tap was queued for the figure, not that the passenger could move.
			board->GetWorld().QueueTap(p->GetNode().Id());
			return true;
		}
	}
	return false;
}

}  // namespace quillrow
