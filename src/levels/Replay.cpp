/*
 * Builds the game's board in a fake platform and feeds it the taps one at a time, stepping the
 * world at a fixed rate between them. Before each tap it waits for the board to settle, then finds
 * the passenger on the cell, taps it and checks that it left its tile. The first step that goes
 * wrong ends the run with its reason in `problem`.
 */
#include "Replay.h"

#include "board/BoardApi.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"

namespace quillrow::levels {
namespace {

// A fixed step keeps the run independent of real time; LongestSettle comes to about 1200 of them.
constexpr double Frame = 1.0 / 60.0;
// Longer than any wait between two taps (a walk of a dozen cells, a boat leaving and
// the next docking): a board still moving after this is stuck.
constexpr double LongestSettle = 20.0;

std::string CellText(const Cell& c) { return "(" + std::to_string(c.first) + ", " + std::to_string(c.second) + ")"; }

// Nothing walks, the docked boat has arrived and has a seat left.
bool Settled(GamePlay3D& board) {
	if (!board.IsLive())
		return false;
	for (const Ref<PlayerController>& p : board.AllPlayers)
		if (p && !p->IsMoveDone)
			return false;
	const BoatController* boat = board.CurrentBoat.Get();
	return boat && boat->IsAtPos && boat->PassengerInBoat < GamePlay3D::BoatCapacity;
}

// Passengers already set to a boat are passed over. Null means the cell has no passenger to tap.
PlayerController* StandingOn(GamePlay3D& board, const Cell& cell) {
	for (const Ref<PlayerController>& ref : board.AllPlayers) {
		PlayerController* p = ref.Get();
		if (p && !p->IsSetToBoat() && p->ParentTile && p->ParentTile->X == cell.first && p->ParentTile->Y == cell.second)
			return p;
	}
	return nullptr;
}

}  // namespace

ReplayResult ReplayTaps(const std::string& levelText, const int levelNumber, const bool isPlayingMirror,
	const std::vector<Cell>& taps) {
	ReplayResult result;
	FakePlatform fake;
	World world(fake.GetPlatform());
	Node& screen = world.CreateNode("GamePlayScreen");
	// The screen stays hidden until the level text, the level number and the mirror flag are in
	// place, and the board is fetched after it is shown.
	screen.SetShown(false);
	BuildBoardScene(world, screen);
	fake.resources.SetText("LevelInfo/Level_" + std::to_string(levelNumber), levelText);
	GeneralDataManager::SetCurrentLevel(levelNumber);
	fake.prefs.SetInt("LoadingLevel", levelNumber);
	GeneralDataManager::SetIsPlayingMirror(isPlayingMirror);
	screen.SetShown(true);
	GamePlay3D* board = GamePlay3D::Inst();

	long long frames = 0;
	const auto step = [&] {
		world.Step(Frame);
		++frames;
	};
	// A pending loss is looked for first, and a board already at rest costs no frame. False means
	// lost or out of time, which the caller tells apart by asking again.
	const auto settle = [&]() -> bool {
		for (int i = 0; i < static_cast<int>(LongestSettle / Frame); ++i) {
			if (board->IsGameOverPending())
				return false;
			if (Settled(*board))
				return true;
			step();
		}
		return false;
	};

	for (size_t k = 0; k < taps.size(); ++k) {
		const std::string which = "tap " + std::to_string(k + 1) + " " + CellText(taps[k]);
		if (!settle()) {
			result.problem = board->IsGameOverPending() ? "lost before " + which : "the board never came to rest before " + which;
			return result;
		}
		PlayerController* p = StandingOn(*board, taps[k]);
		if (!p) {
			result.problem = "no passenger stands there at " + which;
			return result;
		}
		// The tap is only queued here and takes effect in the step. A passenger that still has its
		// tile afterwards was not let go.
		world.QueueTap(p->GetNode().Id());
		step();
		if (p->ParentTile) {
			result.problem = "the game refused " + which;
			return result;
		}
	}
	// The win is read from the saved progress: playing level 7, the current level must become 8.
	// The frames spent settling count towards `seconds`, so 600 frames give 10.
	for (int i = 0; i < static_cast<int>(LongestSettle / Frame); ++i) {
		if (GeneralDataManager::CurrentLevel() == levelNumber + 1) {
			result.won = true;
			result.seconds = static_cast<double>(frames) * Frame;
			return result;
		}
		if (board->IsGameOverPending())
			break;
		step();
	}
	result.problem = board->IsGameOverPending() ? "lost after the last tap" : "not won after the last tap";
	return result;
}

}  // namespace quillrow::levels
