#include "board/PlayerController.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "facts/Toast.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

constexpr double TunnelWalkDelay = 0.5;
constexpr double TunnelWalkTime = 0.5;
constexpr double FromSlotToSeatTime = 1.0;
constexpr double SeatAnimShare = 0.8;  // of the walk, when the figure starts to sit
constexpr double TurnTime = 0.1;
constexpr double UndoWalkTime = 0.5;

void ShowPanel(const bool shown) {
	GameManager* gm = GameManager::Inst();
	if (gm && gm->noClickPanel)
		gm->noClickPanel->SetShown(shown);
}

void Pulse(const float amplitude) {
	if (SoundManager::IsVibrationOn())
		SoundManager::Vibrate(amplitude, 1.0f);
}

}  // namespace

void PlayerController::SetThis(const int myIndex, FloorTileController& parent, const bool isReserve,
	const bool isSecret, const bool isChained) {
	_gpsci = GamePlay3D::Inst();
	IsReserve = isReserve;
	_isSecret = isSecret;
	ParentTile = &parent;
	_isSetToBoat = false;
	_defaultParent = &parent;
	_isChained = isChained;
	for (const Ref<Node>& rope : ropes)
		if (rope)
			rope->SetShown(isChained);
	IsMoveDone = true;
	MyIndex = myIndex;
	if (!myMesh)
		myMesh = &GetNode();
	myMesh->look.texture = isSecret ? std::string("Texture/Player/Secret") : ColorTexture();
	if (_pathToken == 0)
		_pathToken = GamePlay3D::PathDel().Subscribe([this] { CheckForMove(); });
	PlayIdealAnim();
}

std::string PlayerController::ColorTexture() const {
	return (IsReserve ? "Texture/PlayerReserve/" : "Texture/Player/") + std::to_string(MyIndex);
}

void PlayerController::OnDestroy() {
	if (_pathToken != 0)
		PathBroadcast::Of(GetWorld()).Unsubscribe(_pathToken);
	_pathToken = 0;
}

bool PlayerController::CanClick() const {
	if (!ParentTile)
		return false;
	if (!GeneralDataManager::CurrentOpenedPopupList().empty())
		return false;
	const GameManager* gm = GameManager::Inst();
	return !gm || !GameManager::IsShown(gm->noClickPanel);
}

void PlayerController::PlayIdealAnim() {
	if (_isChained) {
		GetNode().SetTrigger("Ideal_5");
		return;
	}
	GetNode().SetTrigger("Ideal_" + std::to_string(GetWorld().GetRandom().Range(1, 7)));
}

void PlayerController::PlaySeatAnim() { GetNode().SetTrigger("Seat"); }

void PlayerController::OnTapped() {
	GamePlay3D* board = _gpsci.Get();
	if (!board)
		return;
	// Taps are read before the frame's own updates, so a boat that docked at the end
	// of the last frame has not yet taken its waiting passengers: they go first, as
	// they would have had the boat docked a moment earlier.
	board->BoardWaitingPassengers();
	// Level 1 lets only the tutorial cell move, and only into a docked boat with room.
	if (GeneralDataManager::CurrentLevel() == 1) {
		const BoatController* boat = board->CurrentBoat.Get();
		const FloorTileController* tile = ParentTile.Get();
		if (!boat || boat->PassengerInBoat == GamePlay3D::BoatCapacity || !boat->IsAtPos)
			return;
		if (!tile || tile->X != board->CurrentClickableForTutorial.first ||
			tile->Y != board->CurrentClickableForTutorial.second)
			return;
	}
	if (_isSetToBoat || !IsMoveDone || !CanClick() || board->IsPassengerIsOnWaitingArea(ParentTile.Get()))
		return;
	board->IsGameStart = true;
	Pulse(1.0f);
	if (_isChained) {
		ShowToast("Not Movable!");
		PlaySound("Blocked");
		return;
	}
	FloorTileController& cell = *ParentTile;
	if (!board->OnPlayerClick(*this, cell))
		return;
	if (SoundManager* sound = SoundManager::Inst())
		sound->Play("Move");
	GamePlay3D::PathDel().Invoke();
	// Leaving a tunnel's exit lets the next passenger out of it.
	if (board->TunnelExitingOnto(cell) && board->RefillTunnelExit(cell)) {
		PlaySound("TunnelPop");
		board->SetWalkable(cell.X, cell.Y, false);
		GamePlay3D::PathDel().Invoke();
	}
	ParentTile = nullptr;
}

void PlayerController::CheckAround() {
	if (!_isChained)
		return;
	GamePlay3D* board = _gpsci.Get();
	const FloorTileController* tile = ParentTile.Get();
	if (!board || !tile)
		return;
	const BoardCell around[4] = {{tile->X - 1, tile->Y}, {tile->X + 1, tile->Y}, {tile->X, tile->Y - 1},
		{tile->X, tile->Y + 1}};
	for (const BoardCell& cell : around) {
		for (const Ref<PlayerController>& other : board->AllPlayers) {
			const PlayerController* o = other.Get();
			if (o && o->ParentTile && o->ParentTile->X == cell.first && o->ParentTile->Y == cell.second) {
				_aroundPlayers.push_back(other);
				break;
			}
		}
	}
}

int PlayerController::LeftNeighbourCount() const {
	const GamePlay3D* board = _gpsci.Get();
	int left = 0;
	for (const Ref<PlayerController>& other : _aroundPlayers) {
		const PlayerController* o = other.Get();
		if (!o)
			continue;
		if (o->_isSetToBoat || !o->ParentTile || (board && board->IsPassengerIsOnWaitingArea(o->ParentTile.Get())))
			++left;
	}
	return left;
}

void PlayerController::CheckForMove() {
	GamePlay3D* board = _gpsci.Get();
	if (!board)
		return;
	if (_isChained) {
		const int left = LeftNeighbourCount();
		if (left >= 2) {
			_isChained = false;
			if (SoundManager* sound = SoundManager::Inst())
				sound->PlayOncePerFrame("ChainBreak");
		}
		if (left >= 1 && !ropes.empty() && ropes[0])
			ropes[0]->SetShown(false);
		if (left >= 2 && ropes.size() > 1 && ropes[1])
			ropes[1]->SetShown(false);
	}
	// A passenger with a seat is done with the board: it shows no outline, even in
	// the re-check its own tap runs while it still stands on its cell.
	if (_isSetToBoat) {
		SetOutline(false);
		return;
	}
	FloorTileController* tile = ParentTile.Get();
	if (!tile)
		return;
	const bool canMove = !_isChained && board->CanPlayerMoveToWaitingArea(*tile);
	if (!canMove) {
		SetOutline(false);
		return;
	}
	SetOutline(true);
	// Only a hidden colour needs its texture changed: every other passenger has worn
	// its colour texture since set-up, and this runs for every passenger after every
	// move, so it builds no texture path it does not need.
	if (_isSecret && myMesh)
		myMesh->look.texture = ColorTexture();
	// A colour shown during play gets a shimmer; those shown as the board is
	// built appear with it, quietly.
	if (SoundManager* sound = SoundManager::Inst(); sound && _isSecret && board->IsGameStart)
		sound->PlayOncePerFrame("SecretReveal");
	_isSecret = false;
}

void PlayerController::SetOutline(const bool on) {
	if (myMesh)
		myMesh->look.outline = on;
}

void PlayerController::OnGenerateFromTunnel(FloorTileController& exit) {
	_defaultParent = &exit;
	if (GamePlay3D* board = _gpsci.Get())
		board->SetWalkable(exit.X, exit.Y, false);
	IsMoveDone = false;
	ParentTile = &exit;
	const Ref<FloorTileController> target = &exit;
	GetWorld()
		.MoveTo(GetNode(), exit.GetNode().WorldPosition(), TunnelWalkTime)
		.SetDelay(TunnelWalkDelay)
		.OnStart([this] { GetNode().SetTrigger("Running"); })
		.OnComplete([this, target] {
			GetNode().SetLocalEuler({0, 0, 0});
			if (target)
				GetNode().SetParent(&target->GetNode());
			PlayIdealAnim();
			IsMoveDone = true;
			GamePlay3D::PathDel().Invoke();
		});
}

void PlayerController::MovePlayerToSeat(std::vector<glm::vec3> pos, Node& seat, const double time) {
	IsMoveDone = false;
	_isSetToBoat = true;
	GetNode().SetTrigger("Running");
	const Ref<Node> target = &seat;
	GetWorld()
		.MovePath(GetNode(), std::move(pos), time, PathMode::Linear, true)
		.OnComplete([this, target] {
			if (target)
				SeatDown(*target);
		});
	ScheduleSeatAnim(time);
}

void PlayerController::ScheduleSeatAnim(const double walkTime) {
	// The figure starts to sit 0.8 of the way into the walk. A walk's clock runs from
	// the frame it is made in (its first step already covers that frame), while its
	// start action only runs a frame later, so the sitting is timed from here.
	Invoke(SeatAnimShare * walkTime, [this] { PlaySeatAnim(); });
}

// Sitting down plays a plop that climbs with each seat of the boat taken: a boat
// filling up plays a little rising tune.
void PlayerController::PlaySeatSound() const {
	int seated = 0;
	if (const GamePlay3D* board = _gpsci.Get())
		if (const BoatController* boat = board->CurrentBoat.Get())
			for (const Ref<PlayerController>& p : boat->Passengers())
				seated += p && p->IsMoveDone && p->_isSetToBoat ? 1 : 0;
	PlaySound("Seat" + std::to_string(std::clamp(seated, 1, GamePlay3D::BoatCapacity)));
}

void PlayerController::SeatDown(Node& seat) {
	Pulse(0.5f);
	SetOutline(false);
	GetNode().SetParent(&seat);
	seat.PlayEffect();
	seat.SetTrigger("Sit");
	GetNode().SetLocalEuler({0, -90, 0});
	IsMoveDone = true;
	PlaySeatSound();
}

void PlayerController::MovePlayerToWaitingArea(std::vector<glm::vec3> pos, FloorTileController& slot,
	const double time) {
	IsMoveDone = false;
	GetNode().SetTrigger("Running");
	const Ref<FloorTileController> target = &slot;
	GetWorld()
		.MovePath(GetNode(), std::move(pos), time, PathMode::Linear, true)
		.OnComplete([this, target] {
			if (!target)
				return;
			GetNode().SetParent(&target->GetNode());
			PlayIdealAnim();
			ParentTile = target;
			GetWorld().RotateLocalTo(GetNode(), {0, 0, 0}, TurnTime);
			IsMoveDone = true;
			// A step onto the pier; none once the level is being lost, which the
			// game meets in silence.
			if (const GamePlay3D* board = _gpsci.Get(); board && !board->IsGameOverPending())
				PlaySound("WaitLand");
			GamePlay3D::PathDel().Invoke();
		});
}

void PlayerController::MovePlayerToSeat() {
	GamePlay3D* board = _gpsci.Get();
	BoatController* boat = board ? board->CurrentBoat.Get() : nullptr;
	if (!boat)
		return;
	IsMoveDone = false;
	SetOutline(false);
	if (const FloorTileController* slot = ParentTile.Get())
		board->SetWalkable(slot->X, slot->Y, true);
	ParentTile = nullptr;
	GetNode().SetTrigger("Running");
	const auto [seat, boardingPoint] = boat->GetEmptySeat(*this);
	Node& seatNode = seat ? *seat : boat->GetNode();
	std::vector<glm::vec3> points{GetNode().WorldPosition(),
		board->moveToBoatObj ? board->moveToBoatObj->WorldPosition() : glm::vec3(0), boardingPoint,
		seatNode.WorldPosition()};
	const Ref<Node> target = &seatNode;
	GetWorld()
		.MovePath(GetNode(), std::move(points), FromSlotToSeatTime, PathMode::Linear, true)
		.OnComplete([this, target] {
			if (target)
				SeatDown(*target);
			_isSetToBoat = true;
		});
	ScheduleSeatAnim(FromSlotToSeatTime);
}

void PlayerController::Update() {
	// A waiting passenger boards by itself as soon as the docked boat will take it.
	BoardFromWaitingArea();
}

bool PlayerController::BoardFromWaitingArea() {
	// The cheap tests first: this runs for every passenger on every frame, and most
	// of them stand on the board.
	if (!IsMoveDone || _isSetToBoat)
		return false;
	GamePlay3D* board = _gpsci.Get();
	if (!board || !board->IsPassengerIsOnWaitingArea(ParentTile.Get()) || !CanClick()
		|| !board->CanBoardCurrentBoat(*this))
		return false;
	MovePlayerToSeat();
	return true;
}

void PlayerController::MoveForUndo() {
	GamePlay3D* board = _gpsci.Get();
	FloorTileController* home = _defaultParent.Get();
	if (_isSetToBoat || !IsMoveDone || !board || !home) {
		ShowToast("Not Available!");
		return;
	}
	if (GeneralDataManager::CoinCount() >= UndoPrice)
		GeneralDataManager::UpdateCoins(-UndoPrice);
	ShowPanel(true);
	IsMoveDone = false;
	if (const FloorTileController* slot = ParentTile.Get())
		board->SetWalkable(slot->X, slot->Y, true);
	GetNode().SetTrigger("Running");
	ParentTile = home;
	board->SetWalkable(home->X, home->Y, false);
	const Ref<FloorTileController> target = home;
	GetWorld().MoveTo(GetNode(), home->GetNode().WorldPosition(), UndoWalkTime).OnComplete([this, target] {
		ShowPanel(false);
		GamePlay3D* b = _gpsci.Get();
		if (!target || !b)
			return;
		// A tunnel passenger's home is the tunnel's exit, where the next one may stand
		// by now; that one goes back into the tunnel.
		// The tunnel stepped back is the one that let out the passenger sent back in
		// (with shared exits it need not be this passenger's own).
		Ref<FloorTileController> steppedBack = SourceTunnel;
		if (IsFromTunnel) {
			const std::vector<Ref<PlayerController>> players = b->AllPlayers;
			for (const Ref<PlayerController>& other : players)
				if (other && other.Get() != this && other->ParentTile == target) {
					if (other->SourceTunnel)
						steppedBack = other->SourceTunnel;
					other->RemoveFromBoard();
				}
		}
		GetNode().SetParent(&target->GetNode());
		PlayIdealAnim();
		if (IsFromTunnel) {
			if (!steppedBack)
				steppedBack = b->TunnelExitingOnto(*target);
			if (FloorTileController* tunnel = steppedBack.Get())
				tunnel->UpdateOnUndo();
		}
		GetWorld().RotateLocalTo(GetNode(), {0, 0, 0}, TurnTime);
		IsMoveDone = true;
		GamePlay3D::PathDel().Invoke();
	});
}

bool PlayerController::CanGetThisForMovePower() const {
	const GamePlay3D* board = _gpsci.Get();
	const FloorTileController* tile = ParentTile.Get();
	const BoatController* boat = board ? board->CurrentBoat.Get() : nullptr;
	return tile && !tile->IsWaitingArea && IsMoveDone && !_isSecret && boat && MyIndex == boat->MyData.color;
}

void PlayerController::MovePlayerOnPower(Node& seat) {
	if (_isChained) {
		for (const Ref<Node>& rope : ropes)
			if (rope)
				rope->SetShown(false);
		_isChained = false;
	}
	PlaySeatAnim();
	SetOutline(false);
	GetNode().SetParent(&seat);
	seat.PlayEffect();
	seat.SetTrigger("Sit");
	GetNode().SetLocalPosition({0, 0, 0});
	GetNode().SetLocalEuler({0, -90, 0});
	IsMoveDone = true;
	_isSetToBoat = true;
	Pulse(0.5f);
	PlaySeatSound();
	GamePlay3D* board = _gpsci.Get();
	if (FloorTileController* cell = ParentTile.Get(); cell && board) {
		if (board->TunnelExitingOnto(*cell) && board->RefillTunnelExit(*cell)) {
			PlaySound("TunnelPop");
			board->SetWalkable(cell->X, cell->Y, false);
		} else {
			board->SetWalkable(cell->X, cell->Y, true);
		}
	}
	GamePlay3D::PathDel().Invoke();
	ParentTile = nullptr;
}

void PlayerController::RemoveFromBoard() {
	if (_pathToken != 0)
		GamePlay3D::PathDel().Unsubscribe(_pathToken);
	_pathToken = 0;
	// The board's list of passengers only grows during a level: the entry stays and
	// reads as none from now on, so creation order is kept for everyone else.
	GetWorld().DestroyNow(GetNode());
}

}  // namespace quillrow
