/*
 * Takes one boat from the queue to the dock, hands out its seats and sends it away, moving it
 * along local x. SetThis must come first, as it resets the seat count and passenger list the rest
 * relies on. OnBoatArrive opens boarding by setting IsAtPos, GetEmptySeat fills the list, and
 * OnBoatFull brings up the next boat and reports back to the board once this one has gone.
 */
#include "board/BoatController.h"

#include <string>

#include "audio/SoundManager.h"
#include "board/BoardRules.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

void BoatController::SetThis(const BusConfiguration& myData) {
	MyData = myData;
	_myPassengers.clear();
	if (flagMesh)
		flagMesh->SetShown(MyData.reservedCount > 0);
	// Must follow the new data and the cleared list, since the flag shows reserved seats minus
	// reserved passengers aboard: a fresh boat with two reserved seats gets "r2".
	SetFlag();
	IsAtPos = false;
	PassengerInBoat = 0;
	const int theme = GeneralDataManager::CurrentTheme();
	if (!myRenderer)
		myRenderer = &GetNode();
	myRenderer->look.texture =
		"Texture/Boat/" + std::to_string(BoardRules::HullFolder(theme)) + "/" + std::to_string(MyData.color);
	const std::string seatTexture = "Texture/Chair/" + std::to_string(BoardRules::SeatPicture(theme));
	for (const Ref<Node>& seat : chairMesh)
		if (seat)
			seat->look.texture = seatTexture;
}

void BoatController::SetFlag() {
	if (MyData.reservedCount != 0 && flagMesh)
		flagMesh->look.texture = "Texture/Flag/r" + std::to_string(GetRemainReservePlayer());
}

std::pair<Node*, glm::vec3> BoatController::GetEmptySeat(PlayerController& player) {
	// PassengerInBoat is also the index of the next seat, so 0 to 2 are valid.
	if (PassengerInBoat > 2)
		return {nullptr, glm::vec3(0)};
	// Added before SetFlag, which counts this list: a first reserved passenger turns "r2" into
	// "r1".
	_myPassengers.emplace_back(&player);
	Node* seat = static_cast<size_t>(PassengerInBoat) < chairMesh.size()
		? chairMesh[static_cast<size_t>(PassengerInBoat)].Get()
		: nullptr;
	// The seat is taken now, while the passenger has yet to walk there, so no one else can be
	// given it.
	PassengerInBoat += 1;
	SetFlag();
	return {seat, posObj ? posObj->WorldPosition() : GetNode().WorldPosition()};
}

int BoatController::ReservedAboard() const {
	// Counted from the passengers given a seat, walking or seated: a passenger's
	// reserved mark never changes, and one with a seat leaves the board only when the
	// whole board goes.
	int count = 0;
	for (const Ref<PlayerController>& p : _myPassengers)
		if (p && p->IsReserve)
			++count;
	return count;
}

// True once the last reserved passenger has been given a seat, even if still walking, and from the
// start when none are reserved.
bool BoatController::IsAllReservedPlayerAreSeated() const { return ReservedAboard() == MyData.reservedCount; }

int BoatController::GetRemainReservePlayer() const { return MyData.reservedCount - ReservedAboard(); }

// Also true for an empty boat, so it does not tell whether the boat is full.
bool BoatController::IsAllPassengersArrived() const {
	for (const Ref<PlayerController>& p : _myPassengers)
		if (p && !p->IsMoveDone)
			return false;
	return true;
}

void BoatController::MoveForward(const float x) {
	// Moving up the line never docks a boat; only OnBoatArrive sets this again.
	IsAtPos = false;
	GetWorld().MoveLocalX(GetNode(), x, MoveTime).SetDelay(WaitToMove);
}

void BoatController::OnBoatArrive() {
	IsAtPos = false;
	GetWorld().MoveLocalX(GetNode(), 0, MoveTime).SetDelay(WaitToMove).OnComplete([this] {
		if (SoundManager* sound = SoundManager::Inst())
			sound->Play("BoatArrive");
		// Set before boarding is asked for, because CanBoard refuses everyone while the boat is
		// not at its place.
		IsAtPos = true;
		// The waiting passengers of its colour board at once, in the frame it docks.
		if (GamePlay3D* board = GamePlay3D::Inst())
			board->BoardWaitingPassengers();
	});
}

void BoatController::OnBoatFull() {
	if (_isDeparting)
		return;
	_isDeparting = true;
	GamePlay3D* board = GamePlay3D::Inst();
	// Looked up before the next boat is moved, and captured by value so that the completion
	// callback needs no pointer to this boat. Without a board it is -1.
	const int index = board ? board->BoatIndex(*this) : -1;
	if (board)
		board->MoveNextBoat(index);
	// The full boat toots goodbye at once, and churns the water as it sails.
	PlaySound("BoatHorn");
	GetWorld()
		.MoveLocalX(GetNode(), GoneX, MoveTime)
		.SetDelay(WaitToMove)
		.OnStart([] {
			PlaySound("BoatLeave");
			// The board is fetched again inside each callback, as it may be gone by the time they
			// run.
			GamePlay3D* b = GamePlay3D::Inst();
			if (b && b->IsLevelComplete())
				b->PlayParticle();
		})
		.OnComplete([index] {
			if (GamePlay3D* b = GamePlay3D::Inst())
				b->OnBoatFull(index);
		});
}

}  // namespace quillrow
