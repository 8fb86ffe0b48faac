/*
 * Sets up one board cell and, when a tunnel stands on it, runs the queue of passengers inside.
 * SetThis comes first, then SetForTunnel loads the queue, and once the whole board is built
 * FindTunnelFace picks an exit and registers the pair in the board's TunnelFloor list. That list
 * is the only record of the exit: GeneratePlayerFromTunnel looks it up through the board, and
 * ChangeTunnelFace rewrites it. A single index into the unshrunk queue tracks progress, so an undo
 * only has to step it back.
 */
#include "board/FloorTileController.h"

#include <string>

#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/Node.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

// Left, right, toward the exit row, away from it: the order every tunnel search uses.
const FloorTileController::Direction FloorTileController::Directions[4] = {
	{-1, 0, -90, 90},
	{1, 0, 90, -90},
	{0, -1, 0, 180},
	{0, 1, 180, 0},
};

void FloorTileController::SetThis(const int x, const int y, const bool isWaitingArea, const bool isDisable,
	const int unlockNum) {
	IsWaitingArea = isWaitingArea;
	IsDisable = isDisable;
	X = x;
	Y = y;
	_tunnelIndex = 0;
	if (!myRenderer)
		myRenderer = &GetNode();
	myRenderer->look.surfaceShown = !isDisable;
	// The test for 1 opens ordinary slots whatever the level is. With unlockNum 75, level 74 falls
	// through to the locked look and level 75 returns here.
	if (unlockNum == 1 || GeneralDataManager::CurrentLevel() >= unlockNum) {
		myRenderer->look.color = isWaitingArea ? WaitingColor : FloorColor;
		return;
	}
	// A slot still locked shows the level it opens at.
	GetNode().SetLocalEuler({0, 180, 0});
	myRenderer->look.color = {1, 1, 1, 1};
	myRenderer->look.texture = "Texture/" + std::to_string(unlockNum);
}

void FloorTileController::SetOnPower() {
	IsDisable = false;
	if (myRenderer)
		myRenderer->look.surfaceShown = true;
}

void FloorTileController::SetForTunnel(const std::vector<ColorClass>& players) {
	_tunnelPlayer = players;
	_hasTunnel = true;
	SetTexture();
}

int FloorTileController::TunnelCount() const {
	// The index can stand one past the end: with three passengers and index 4 the difference is
	// -1, reported as 0.
	const int count = static_cast<int>(_tunnelPlayer.size()) - _tunnelIndex;
	return count > 0 ? count : 0;
}

int FloorTileController::EmittedCount() const {
	const int length = static_cast<int>(_tunnelPlayer.size());
	return _tunnelIndex < length ? _tunnelIndex : length;
}

Node* FloorTileController::TunnelModel() const {
	// In a tunnel the model is the first child. On a plain tile child 0 would be a passenger, so
	// callers must know the tile is a tunnel.
	return GetNode().ChildCount() > 0 ? GetNode().Child(0) : nullptr;
}

void FloorTileController::SetTexture() {
	if (Node* model = TunnelModel())
		model->look.texture = "Texture/Tunnel/" + std::to_string(static_cast<int>(_tunnelPlayer.size()) - _tunnelIndex);
}

bool FloorTileController::IsEmpty() const { return GetNode().ChildCount() == 0; }

FloorTileController* FloorTileController::Neighbour(const Direction& d) const {
	GamePlay3D* board = GamePlay3D::Inst();
	return board ? board->FindTile(X + d.dx, Y + d.dy) : nullptr;
}

void FloorTileController::FindTunnelFace() {
	// The board calls this on every tile, and plain tiles have no queue. A tunnel without an empty
	// neighbour gets no TunnelFloor entry, hence no exit.
	if (_tunnelPlayer.empty())
		return;
	for (const Direction& d : Directions) {
		FloorTileController* n = Neighbour(d);
		if (n && n->IsEmpty()) {
			_playerRot = d.playerRot;
			SetTunnel(*n, d.modelYaw);
			return;
		}
	}
}

bool FloorTileController::IsTunnelChangeable() const {
	GamePlay3D* board = GamePlay3D::Inst();
	const FloorTileController* current = board ? board->ExitOf(*this) : nullptr;
	for (const Direction& d : Directions) {
		const FloorTileController* n = Neighbour(d);
		if (n && n->IsEmpty() && n != current)
			return true;
	}
	return false;
}

bool FloorTileController::ChangeTunnelFace(const FloorTileController& oldTile) {
	if (_tunnelPlayer.empty())
		return false;
	for (const Direction& d : Directions) {
		FloorTileController* n = Neighbour(d);
		if (n && n->IsEmpty() && n != &oldTile) {
			_playerRot = d.playerRot;
			ResetTunnel(*n, d.modelYaw);
			return true;
		}
	}
	return false;
}

void FloorTileController::SetTunnel(FloorTileController& obj, const float angle) {
	if (Node* model = TunnelModel())
		model->SetLocalEuler({0, angle, 0});
	if (GamePlay3D* board = GamePlay3D::Inst())
		board->TunnelFloor.emplace_back(this, &obj);
}

void FloorTileController::ResetTunnel(FloorTileController& obj, const float angle) {
	if (Node* model = TunnelModel())
		model->SetLocalEuler({0, angle, 0});
	// The entry is changed in place, which keeps TunnelFloor in board order for the first release
	// of passengers.
	if (GamePlay3D* board = GamePlay3D::Inst())
		for (auto& entry : board->TunnelFloor)
			if (entry.first.Get() == this)
				entry.second = &obj;
}

bool FloorTileController::GeneratePlayerFromTunnel() {
	if (_tunnelPlayer.empty())
		return false;
	GamePlay3D* board = GamePlay3D::Inst();
	FloorTileController* exit = board ? board->ExitOf(*this) : nullptr;
	// A tunnel that found no exit has nowhere to put a passenger: it keeps them.
	if (!exit)
		return false;
	const int length = static_cast<int>(_tunnelPlayer.size());
	if (_tunnelIndex >= length) {
		// Marks the tunnel used up, once: with three passengers the index goes from 3 to 4, and
		// further calls leave it at 4.
		if (_tunnelIndex == length)
			_tunnelIndex = length + 1;
		return false;
	}
	const ColorClass entry = _tunnelPlayer[static_cast<size_t>(_tunnelIndex)];
	PlayerController& p = board->GetNewPlayer(*this, entry.color, entry.isReserved, entry.isSecret, entry.isChained);
	_tunnelIndex += 1;
	p.IsFromTunnel = true;
	p.SourceTunnel = this;
	p.GetNode().SetLocalEuler({0, _playerRot, 0});
	p.OnGenerateFromTunnel(*exit);
	// A chained passenger let out once the board is live records the neighbours it
	// comes out among, as those on the board did when it went live.
	if (board->IsLive())
		p.CheckAround();
	SetTexture();
	return true;
}

void FloorTileController::UpdateOnUndo() {
	// From the used-up mark this only removes the mark: with three passengers, 4 becomes 3 and the
	// count stays 0. From 3 it becomes 2, and one passenger is inside again.
	_tunnelIndex -= 1;
	SetTexture();
}

}  // namespace quillrow
