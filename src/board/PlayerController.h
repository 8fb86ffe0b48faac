#pragma once
// PlayerController: one passenger. A figure of one colour that stands on a cell,
// can be tapped, walks into a boat or a waiting slot and ends seated. It carries
// the level's passenger features itself: chains (freed once two of the neighbours
// it had at the start have left), a hidden colour (shown the first time it can
// move), the reserved look, and the outline that tells the player it can move.
//
// A tap reaches it through the Tappable hit box of its figure. Every frame a
// waiting passenger checks whether the docked boat will take it, and boards by
// itself if so.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "board/PathBroadcast.h"
#include "engine/Ref.h"
#include "engine/Tappable.h"

namespace quillrow {

class BoatController;
class FloorTileController;
class GamePlay3D;
class Node;

class PlayerController : public Tappable {
public:
	// Presentation: the rope objects (all shown while chained) and the figure whose
	// texture and outline change.
	std::vector<Ref<Node>> ropes;
	Ref<Node> myMesh;

	int MyIndex = 0;                       // the colour
	Ref<FloorTileController> ParentTile;   // the cell it stands on; none while walking or seated
	bool IsMoveDone = true;                // not in a motion
	bool IsFromTunnel = false;
	Ref<FloorTileController> SourceTunnel;  // the tunnel that let it out, if any
	bool IsReserve = false;

	void SetThis(int myIndex, FloorTileController& parent, bool isReserve, bool isSecret, bool isChained);
	bool CanClick() const;
	void CheckAround();
	void CheckForMove();
	void PlayIdealAnim();
	void PlaySeatAnim();
	void OnGenerateFromTunnel(FloorTileController& exit);
	// The walk from the board into a seat, along world points, over `time` seconds.
	void MovePlayerToSeat(std::vector<glm::vec3> pos, Node& seat, double time);
	// The walk from the board into a waiting slot.
	void MovePlayerToWaitingArea(std::vector<glm::vec3> pos, FloorTileController& slot, double time);
	// The walk from a waiting slot into a seat of the docked boat.
	void MovePlayerToSeat();
	// A waiting passenger the docked boat will take starts that walk; true if it did.
	bool BoardFromWaitingArea();

	void OnTapped() override;

	// Undo: the walk from the waiting slot back to the home cell (refused with
	// "Not Available!" for a passenger that is seated or moving).
	void MoveForUndo();
	// Move booster: whether this passenger may be put straight into the docked boat,
	// and doing so, without a walk.
	bool CanGetThisForMovePower() const;
	void MovePlayerOnPower(Node& seat);
	// Takes the passenger off the board: out of the path re-check, and gone (its
	// entry in the board's list reads as none).
	void RemoveFromBoard();

	bool IsSetToBoat() const { return _isSetToBoat; }
	bool IsChained() const { return _isChained; }
	bool IsSecret() const { return _isSecret; }
	const Ref<FloorTileController>& DefaultParent() const { return _defaultParent; }
	// The colour texture, as the passenger shows it now.
	std::string ColorTexture() const;
	// Recorded neighbours that have left (seated, walking, or waiting).
	int LeftNeighbourCount() const;

protected:
	void Update() override;  // the boarding check of a waiting passenger
	void OnDestroy() override;

private:
	void SetOutline(bool on);
	void SeatDown(Node& seat);
	void PlaySeatSound() const;
	void ScheduleSeatAnim(double walkTime);

	Ref<GamePlay3D> _gpsci;
	Ref<FloorTileController> _defaultParent;
	bool _isSetToBoat = false;
	bool _isChained = false;
	bool _isSecret = false;
	std::vector<Ref<PlayerController>> _aroundPlayers;
	PathBroadcast::Token _pathToken = 0;
};

}  // namespace quillrow
