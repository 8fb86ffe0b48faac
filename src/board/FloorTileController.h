#pragma once
// FloorTileController: one cell of the board — a floor tile of a level row, a
// waiting slot, or an invisible cell of the exit row. It knows where it is and what
// kind it is and gives itself the right look. When a tunnel stands on it, it is the
// tunnel too: it holds the queue of passengers still inside, faces one empty
// neighbour (its exit), lets the passengers out onto it one at a time and shows how
// many are left.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "level/LevelInfo.h"

namespace quillrow {

class Node;

class FloorTileController : public Component {
public:
	inline static const glm::vec4 WaitingColor{251 / 255.0f, 213 / 255.0f, 176 / 255.0f, 1};
	inline static const glm::vec4 FloorColor{146 / 255.0f, 106 / 255.0f, 106 / 255.0f, 1};

	Ref<Node> myRenderer;  // the visible surface (the tile's own node)

	int X = 0;
	int Y = 0;
	bool IsWaitingArea = false;
	bool IsDisable = false;

	// unlockNum: the level from which a waiting slot may be used (1: always).
	void SetThis(int x, int y, bool isWaitingArea, bool isDisable, int unlockNum);
	// Opens an extra waiting slot.
	void SetOnPower();
	// Makes the tile a tunnel that will let these passengers out, first entry first.
	void SetForTunnel(const std::vector<ColorClass>& players);
	// Chooses the exit: the first empty neighbour (left, right, toward the exit row, away).
	void FindTunnelFace();
	// Whether another empty neighbour than the current exit exists.
	bool IsTunnelChangeable() const;
	// Turns the tunnel to the first empty neighbour other than oldTile.
	bool ChangeTunnelFace(const FloorTileController& oldTile);
	// Lets the next queued passenger out onto the exit; true when one came out.
	bool GeneratePlayerFromTunnel();
	// Undo put the last passenger back: one more is inside again.
	void UpdateOnUndo();

	// Empty: nobody stands on it and no tunnel stands on it.
	bool IsEmpty() const;
	bool HasTunnel() const { return _hasTunnel; }
	// Passengers still inside the tunnel.
	int TunnelCount() const;
	int TunnelIndex() const { return _tunnelIndex; }
	// Passengers let out so far (the index without its used-up mark).
	int EmittedCount() const;
	float PlayerRotation() const { return _playerRot; }

private:
	// A neighbour in the search order, with the yaw its passengers and the model take.
	struct Direction {
		int dx = 0;
		int dy = 0;
		float playerRot = 0;
		float modelYaw = 0;
	};
	static const Direction Directions[4];

	FloorTileController* Neighbour(const Direction& d) const;
	Node* TunnelModel() const;
	void SetTexture();
	void SetTunnel(FloorTileController& obj, float angle);
	void ResetTunnel(FloorTileController& obj, float angle);

	std::vector<ColorClass> _tunnelPlayer;
	int _tunnelIndex = 0;
	float _playerRot = 0;
	bool _hasTunnel = false;
};

}  // namespace quillrow
