#pragma once
// BoatController: one boat of the level's queue. It has a colour, three seats and
// a number of reserved seats. It waits in line left of the dock, docks, gives its
// seats out one at a time as passengers start walking to it, and sails off once
// all three have sat down.

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "level/LevelInfo.h"

namespace quillrow {

class Node;
class PlayerController;

class BoatController : public Component {
public:
	static constexpr double WaitToMove = 1.0;  // before every boat motion
	static constexpr double MoveTime = 1.5;
	static constexpr float GoneX = 20;

	// Presentation, set by the boat template.
	Ref<Node> posObj;                 // the boarding point
	std::vector<Ref<Node>> chairMesh; // the seats, given out in order
	Ref<Node> myRenderer;             // the hull
	Ref<Node> flagMesh;               // the reserved-seat flag

	int PassengerInBoat = 0;
	bool IsAtPos = false;
	BusConfiguration MyData;

	void SetThis(const BusConfiguration& myData);
	// The next seat and the world position of the boarding point; no seat and the
	// origin when all three are given.
	std::pair<Node*, glm::vec3> GetEmptySeat(PlayerController& player);
	bool IsAllReservedPlayerAreSeated() const;
	int GetRemainReservePlayer() const;
	bool IsAllPassengersArrived() const;
	int ReservedAboard() const;
	// Sends the full boat off; a boat sails once, however often it is asked (the
	// round check may run again while it leaves: extra places re-arm it).
	void OnBoatFull();
	bool IsDeparting() const { return _isDeparting; }
	void OnBoatArrive();
	void MoveForward(float x);
	void SetFlag();

	const std::vector<Ref<PlayerController>>& Passengers() const { return _myPassengers; }

private:
	std::vector<Ref<PlayerController>> _myPassengers;  // given a seat, in seat order
	bool _isDeparting = false;
};

}  // namespace quillrow
