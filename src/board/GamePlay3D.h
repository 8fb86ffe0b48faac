#pragma once
// GamePlay3D: the one board controller. It turns the level record into a board
// over a few fixed ticks (tiles, passengers, tunnels, boats, the tutorial hand),
// owns the board's lists and the path grid for the life of one build, decides
// where a tapped passenger goes, keeps the boat queue moving, and every frame
// checks whether the round is lost or the docked boat is ready to sail.
//
// The build starts when the game-play screen is shown and the board is torn down
// when it is hidden; the routines it started stop with it.

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "board/BoardRules.h"
#include "board/PathBroadcast.h"
#include "board/Pathfinding.h"
#include "board/WaitingAreaReach.h"
#include "engine/Singleton.h"
#include "facts/GameFacts.h"
#include "level/LevelInfo.h"

namespace quillrow {

class BoatController;
class FloorTileController;
class PlayerController;

class GamePlay3D : public SingletonComponent<GamePlay3D> {
public:
	using PathChecker = PathBroadcast::PathChecker;

	static constexpr int BoatCapacity = SeatsPerBoat;  // the board's name for it
	static constexpr float BoatGap = -6.75f;
	static constexpr double TimeMultiplier = 0.25;  // walk time per walk point
	static constexpr double GameOverDelay = 1.5;
	static constexpr double LevelCompleteDelay = 0.75;
	static constexpr double RatePopupDelay = 2.0;

	// Presentation, set by the scene.
	std::vector<Template> boatTemplates;  // one per board theme
	std::vector<Ref<Node>> levelCompPart;
	Ref<Node> playerParent;
	Ref<Node> boatParent;
	Ref<Node> moveToBoatObj;
	Template player;
	Template tileForPlayer;
	Template tunnelTemplate;
	Template tutorialObj;

	bool IsGameStart = false;
	Ref<BoatController> CurrentBoat;
	BoardCell CurrentClickableForTutorial{2, 3};
	std::vector<Ref<PlayerController>> AllPlayers;
	std::vector<Ref<FloorTileController>> AllFloor;
	// Tunnel tile -> the tile it faces, in the order the tunnels found their exits.
	std::vector<std::pair<Ref<FloorTileController>, Ref<FloorTileController>>> TunnelFloor;

	// The path re-check every live passenger listens to.
	static PathBroadcast& PathDel();

	// --- Construction -------------------------------------------------------------
	Routine GenerateLevel();
	// Starts GenerateLevel, first stopping a construction that is still running.
	void StartGenerateLevel();
	PlayerController& GetNewPlayer(FloorTileController& parent, int color, bool isReserve, bool isSecret,
		bool isChained);

	// --- Boats ----------------------------------------------------------------------
	void MoveNextBoat(int index);
	void OnBoatFull(int index);
	bool IsBoatArrive(int myIndex) const;
	// The boarding rule for a passenger and the current boat.
	bool CanBoardCurrentBoat(const PlayerController& p) const;
	// Every waiting passenger the docked boat will take starts boarding now, in
	// AllPlayers order. Run when a boat docks and before any tap is resolved, so a
	// docked boat is always filled from the waiting area before the player acts.
	void BoardWaitingPassengers();

	// --- Taps and walks ---------------------------------------------------------------
	bool OnPlayerClick(PlayerController& playerObj, FloorTileController& parentTile);
	std::vector<glm::vec3> GetPosListForMove(const std::vector<PathNode*>& path) const;
	bool PlayerToWaitingArea(PlayerController& playerObj, FloorTileController& parentTile);
	bool CanPlayerMoveToWaitingArea(const FloorTileController& parentTile);
	bool IsPassengerIsOnWaitingArea(const FloorTileController* parentTile) const;
	void SetWalkable(int x, int y, bool value);
	bool IsWalkable(int x, int y) const;

	// --- Boosters ----------------------------------------------------------------------
	// Levels from which the in-game extra-place control may open the outer two slots.
	static constexpr int AllStagesFromLevel = 100;
	// Is a stage of extra waiting places left to open? The in-game control asks with
	// false (below level 100 it may open only the middle five slots), the game-over
	// popup's continue offer with true.
	bool CanUseAddPower(bool isGameOver) const;
	// Opens the next stage of the extra row: the middle three slots, then the two
	// beside them, then the outer two. The round check resumes, and a loss that was
	// waiting for its popup is withdrawn once a usable slot is free.
	void AddWaitingArea();
	// The passenger undo takes back: the one in the last occupied waiting slot (row 1
	// before row 0, the highest column first); none when no slot holds one.
	PlayerController* GetUndoObject() const;
	// The passenger the move booster puts into the docked boat: one of the boat's
	// colour, standing still on a board cell and not secret; a stuck one before a
	// free one, reserved ones while the boat still owes reserved seats (ordinary ones
	// after), the earliest created among equals. None when there is no such passenger.
	PlayerController* GetMovePlayer();
	// Whether the move booster may take this passenger now: the candidate test and
	// the reserve filter of the choice above, without the stuck preference.
	bool IsMoveCandidate(const PlayerController& p) const;

	// --- Outcome --------------------------------------------------------------------
	bool IsGameOver() const;
	bool IsLevelComplete() const;
	// Every boat of a built board holds its three passengers: the level is won (or
	// about to be, while the last boat leaves), and no booster acts on it any more.
	bool IsWon() const;
	// The number of the level this board's win recorded (the counters have moved on
	// already), or 0 while no win is recorded.
	int WonLevel() const { return _wonLevel; }
	// Shows a live board as won without recording anything (the level-complete popup
	// opened from the command line): it names the board's level as the won one.
	void ShowAsWon() {
		if (_isLive && _wonLevel == 0)
			_wonLevel = _builtLevel;
	}
	void PlayParticle();

	// --- Lookups ----------------------------------------------------------------------
	FloorTileController* FindTile(int x, int y) const;
	// The tunnel whose exit this tile is (first in TunnelFloor order), or null.
	FloorTileController* TunnelExitingOnto(const FloorTileController& tile) const;
	// Lets the next passenger out onto a tunnel exit that has just been left; true
	// when one came out. Tunnels that face the same exit take turns: the passenger
	// comes from the one that has let out the fewest so far, the first in TunnelFloor
	// order on a tie, so every queue empties (one tunnel alone simply goes on).
	bool RefillTunnelExit(FloorTileController& exit);
	// Whether the board has gone live (the first tunnel passengers are out and the
	// chained passengers have recorded their neighbours).
	bool IsLive() const { return _isLive; }
	// The exit of a tunnel tile, or null.
	FloorTileController* ExitOf(const FloorTileController& tunnel) const;
	int BoatIndex(const BoatController& boat) const;
	const std::vector<Ref<BoatController>>& Boats() const { return _allBoat; }
	const std::vector<Ref<FloorTileController>>& ExtraPlaces() const { return _addPlacePowerObj; }
	Pathfinding* GetPathfinding() { return _pathfinding.get(); }
	int GridWidth() const { return _gridWidth; }
	bool CanCheck() const { return _canCheck; }
	void SetCanCheck(bool value) { _canCheck = value; }
	bool IsGameOverPending() const;
	bool HasBuilt() const { return _buildStarted; }
	const Ref<Node>& Hand() const { return _hand; }

protected:
	void OnEnable() override;
	void OnDisable() override;
	void Update() override;  // the round check

private:
	void ResetLevel();
	void BuildBoard(const LevelInfo& level);
	void PlaceCamera(const LevelInfo& level);
	FloorTileController& CreateTile(const glm::vec3& localPosition);
	Routine OnGameOver();
	Routine OnLevelComplete();

	std::vector<Ref<Node>> _generatedObj;
	std::vector<Ref<BoatController>> _allBoat;
	std::vector<Ref<FloorTileController>> _addPlacePowerObj;
	std::unique_ptr<Pathfinding> _pathfinding;
	// Reads _pathfinding, so it is made after it and goes before it.
	std::unique_ptr<WaitingAreaReach> _waitingReach;
	RoutineHandle _gameOverRoutine = 0;
	RoutineHandle _generateRoutine = 0;
	Ref<Node> _hand;
	bool _canCheck = false;
	bool _buildStarted = false;
	bool _isLive = false;
	int _wonLevel = 0;  // the level whose win this board has recorded; 0 before
	int _builtLevel = 0;  // "CurrentLevel" when this board was built
	int _gridWidth = 0;
	float _logValue = 0;
};

}  // namespace quillrow
