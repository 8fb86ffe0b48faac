// The board played through the World: construction, taps, walks, boats, the round
// outcome and the teardown, read back through the board's dump.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardHarness.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/PlayerController.h"

namespace quillrow {
namespace {

using nlohmann::json;

std::vector<std::string> Walkable(const json& dump) { return dump["walkable"].get<std::vector<std::string>>(); }

std::string State(const json& dump, int i) { return dump["passengers"][static_cast<size_t>(i)]["state"]; }

TEST(Construction, LaysOutRowsHolesAndTheWaitingArea) {
	BoardHarness h;
	// gridX 5 plays 7 wide: the five-cell row sits on x = 1..5, the six-cell row on 1..6.
	h.SetLevel(LevelText(5, 3, {". 1 # 2 .", "1 1 . 2 2 ."}, {{1}}));
	h.Open();
	const json d = h.Dump();
	EXPECT_EQ(d["width"], 7);
	EXPECT_EQ(d["height"], 6);
	// gridY 3 with two layout rows: the row the layout leaves out has no floor.
	EXPECT_EQ(Walkable(d), (std::vector<std::string>{"#.....#", ".......", ".......", "#.###.#", "###.##.", "#######"}));
	ASSERT_EQ(d["slots"].size(), 14u);
	EXPECT_EQ(d["slots"][0], (json{{"x", 0}, {"y", 0}, {"enabled", true}, {"free", false}}));
	EXPECT_EQ(d["slots"][7], (json{{"x", 0}, {"y", 1}, {"enabled", false}, {"free", true}}));
	ASSERT_EQ(d["passengers"].size(), 6u);
	EXPECT_EQ(d["passengers"][0]["x"], 2);
	EXPECT_EQ(d["passengers"][0]["y"], 3);
	EXPECT_EQ(d["passengers"][5]["x"], 5);
	EXPECT_EQ(d["passengers"][5]["y"], 4);
}

TEST(Construction, EndSlotsOpenAtLevels75And150AndWideBoardsCentreThem) {
	const struct {
		int gridX;
		int level;
		std::string row0;
	} cases[] = {
		{7, 74, "#.....#"},
		{7, 75, "......#"},
		{7, 150, "......."},
		{10, 20, "..#.....#."},  // waiting columns 2..8; columns 0, 1 and 9 have no tile
	};
	for (const auto& c : cases) {
		BoardHarness h;
		h.SetLevel(LevelText(c.gridX, 1, {"1"}, {{1}}), c.level);
		h.Open(0.5);
		EXPECT_EQ(Walkable(h.Dump())[0], c.row0) << "gridX " << c.gridX << " level " << c.level;
	}
}

TEST(Construction, DamagedLevelFileLeavesAnEmptyBoardAndTheProgressAlone) {
	BoardHarness h;
	h.SetLevel("{\"gridX\": 7", 33, 905);
	h.Open(0.5);
	const json d = h.Dump();
	EXPECT_EQ(d["width"], 0);
	EXPECT_TRUE(d["passengers"].empty());
	EXPECT_TRUE(d["boats"].empty());
	EXPECT_FALSE(d["canCheck"]);
	EXPECT_EQ(GeneralDataManager::CurrentLevel(), 33);
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), 905);
}

TEST(Walks, FrontRowToTheBoatTakesOneSecondAndToASlotHalfASecond) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 . 2 . . . ."}, {{1}, {1}}));
	h.Open();
	ASSERT_TRUE(h.Dump()["boats"][0]["atPos"]);
	ASSERT_TRUE(h.Tap(0, 3));
	EXPECT_EQ(State(h.Dump(), 0), "toSeat");
	EXPECT_EQ(h.Dump()["boats"][0]["aboard"], 1);  // the seat is taken at once
	ASSERT_TRUE(h.Tap(2, 3));
	EXPECT_EQ(State(h.Dump(), 1), "toSlot");
	EXPECT_FALSE(h.Dump()["slots"][1]["free"]);  // (1, 0) is claimed before the walk
	// A walk begun in the tap frame first moves in the next one.
	h.Step(29);
	EXPECT_EQ(State(h.Dump(), 1), "toSlot");
	h.Step(1);  // 30 frames after the tap frame: 0.5 s
	EXPECT_EQ(State(h.Dump(), 1), "waiting");
	EXPECT_EQ(h.Dump()["passengers"][1]["x"], 1);
	h.Step(28);  // 59 frames after the first tap
	EXPECT_EQ(State(h.Dump(), 0), "toSeat");
	h.Step(1);  // 60 frames: 1.0 s
	EXPECT_EQ(State(h.Dump(), 0), "seated");
}

TEST(Walks, FigureSitsDownFourFifthsIntoEveryWalkToASeat) {
	// Colour 1 on (0, 3) and on (3, 5), two rows back; both boats take colour 1.
	const struct {
		const char* name;
		double open;  // how long the board runs before the tap
		int x;
		int y;
		double walk;
	} cases[] = {
		{"front row into the boat", 2.6, 0, 3, 1.0},
		{"two rows back, straight down into the boat", 2.6, 3, 5, 1.5},
		{"from a waiting slot, once the boat has docked", 0.5, 0, 3, 1.0},
	};
	for (const auto& c : cases) {
		BoardHarness h;
		h.SetLevel(LevelText(7, 3, {"1 . . . . . .", ". . . . . . .", ". . . 1 . . ."}, {{1}, {1}}));
		h.Open(c.open);
		const size_t index = c.y == 3 ? 0 : 1;
		PlayerController& p = *h.Board().AllPlayers[index];
		ASSERT_TRUE(h.Tap(c.x, c.y)) << c.name;
		int frames = 0;
		while (State(h.Dump(), static_cast<int>(index)) != "toSeat" && frames++ < 300)
			h.Step();
		const double start = h.GetWorld().Time();
		while (State(h.Dump(), static_cast<int>(index)) != "seated" && frames++ < 600)
			h.Step();
		EXPECT_NEAR(h.GetWorld().Time() - start, c.walk, 1e-6) << c.name;
		EXPECT_EQ(p.GetNode().anim.trigger, "Seat") << c.name;
		EXPECT_NEAR(p.GetNode().anim.since - start, 0.8 * c.walk, 1e-6) << c.name;
	}
}

TEST(Boats, LeaveOneSecondAfterTheLastArrivesAndTheNextDocksTwoAndAHalfSecondsLater) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 1 1 2 . . ."}, {{1}, {2}, {2}}));
	h.Open();
	json d = h.Dump();
	EXPECT_EQ(d["boats"][0]["x"], 0.0);
	EXPECT_EQ(d["boats"][1]["x"], -6.75);
	EXPECT_EQ(d["boats"][2]["x"], -13.5);
	h.Tap(0, 3);
	h.Tap(1, 3);
	h.Tap(2, 3);
	// The last of the three sits down 60 frames after its tap frame; the round check
	// sees it in the frame after and the departure waits 1.0 s from there.
	h.Step(59);
	EXPECT_EQ(State(h.Dump(), 2), "toSeat");
	h.Step(1);
	EXPECT_EQ(State(h.Dump(), 2), "seated");
	h.Step(60);
	d = h.Dump();
	EXPECT_EQ(d["boats"][0]["x"], 0.0);
	EXPECT_EQ(d["currentBoat"], 0);
	EXPECT_FALSE(d["canCheck"]);
	h.Step(90);
	d = h.Dump();
	EXPECT_EQ(d["currentBoat"], 0);  // still handing over
	h.Step(1);
	d = h.Dump();
	EXPECT_EQ(d["boats"][0]["x"], 20.0);
	EXPECT_EQ(d["boats"][1]["x"], 0.0);
	EXPECT_TRUE(d["boats"][1]["atPos"]);
	EXPECT_EQ(d["boats"][2]["x"], -6.75);
	EXPECT_EQ(d["currentBoat"], 1);
	EXPECT_TRUE(d["canCheck"]);
}

TEST(Boats, WaitingPassengersBoardNoMoreThanTheFreeSeats) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"2 2 2 1 1 1 1"}, {{2}, {1}}));
	h.Open();
	for (const int x : {3, 4, 5, 6, 0, 1, 2})
		h.Tap(x, 3);  // four of colour 1 wait, three of colour 2 fill the first boat
	h.Run(5.0);
	const json d = h.Dump();
	ASSERT_EQ(d["currentBoat"], 1);
	EXPECT_EQ(d["boats"][1]["aboard"], 3);
	int waiting = 0;
	int seated = 0;
	for (int i = 3; i < 7; ++i) {
		waiting += State(d, i) == "waiting" ? 1 : 0;
		seated += State(d, i) == "seated" ? 1 : 0;
	}
	EXPECT_EQ(waiting, 1);
	EXPECT_EQ(seated, 3);
}

// A boat docks at the end of a frame (its arrival is a motion); a tap in the very
// next frame used to be resolved before the waiting passengers had boarded, so the
// tapped passenger took the seat that belonged to the one already waiting.
TEST(Boats, DockedBoatTakesItsWaitingPassengersBeforeTheNextTap) {
	BoardHarness h;
	// One ordinary seat and two reserved ones: whoever boards first among the two
	// ordinary passengers leaves the other nothing but the waiting area.
	h.SetLevel(LevelText(7, 1, {"0 0 0r 0r"}, {{0, 2}}));
	h.Open(0.5);
	ASSERT_FALSE(h.Dump()["boats"][0]["atPos"]);
	h.Tap(2, 3);  // sent to a slot while the boat sails in
	for (int frame = 0; frame < 300 && !h.Dump()["boats"][0]["atPos"]; ++frame)
		h.Step();
	ASSERT_TRUE(h.Dump()["boats"][0]["atPos"]);
	h.Tap(3, 3);  // the frame right after the arrival
	const json d = h.Dump();
	EXPECT_EQ(State(d, 0), "toSeat");
	EXPECT_EQ(State(d, 1), "toSlot");
	EXPECT_EQ(d["boats"][0]["aboard"], 1);
}

TEST(Boats, ReservedSeatsInBothOrders) {
	// A boat of colour 2 with one reserved seat; two reserved passengers on the row.
	const struct {
		const char* name;
		std::vector<std::pair<int, const char*>> taps;  // column tapped, resulting state
	} cases[] = {
		{"plain first: the last seat waits for a reserved one",
			{{0, "toSeat"}, {1, "toSeat"}, {4, "toSlot"}, {2, "toSeat"}, {3, "toSlot"}}},
		{"reserved first: the others are plain only", {{2, "toSeat"}, {3, "toSlot"}, {0, "toSeat"}, {1, "toSeat"}}},
	};
	for (const auto& c : cases) {
		BoardHarness h;
		h.SetLevel(LevelText(7, 1, {"2 2 2r 2r 2 . ."}, {{2, 1}}));
		h.Open();
		for (const auto& [column, state] : c.taps) {
			ASSERT_TRUE(h.Tap(column, 3)) << c.name;
			EXPECT_EQ(State(h.Dump(), column), state) << c.name << ", column " << column;
		}
	}
}

TEST(Outcome, FifthSlotBelowLevel75LosesAfterTheDelay) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"2 2 2 2 2 2 ."}, {{1}}), 10);
	h.Open();
	for (int x = 0; x < 4; ++x)
		h.Tap(x, 3);
	EXPECT_FALSE(h.Dump()["gameOverPending"]);
	h.Tap(4, 3);  // the fifth usable slot: the loss is declared in this very frame
	json d = h.Dump();
	EXPECT_TRUE(d["gameOverPending"]);
	EXPECT_FALSE(d["canCheck"]);
	h.Step(89);
	EXPECT_TRUE(h.Dump()["gameOverPending"]);
	h.Step(1);  // 1.5 s: the game-over popup is asked for and the routine ends
	EXPECT_FALSE(h.Dump()["gameOverPending"]);
}

TEST(Outcome, PendingLossIsWithdrawnWhenAWaitingPassengerBoards) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 2 2 2 2 . ."}, {{1}}), 10);
	h.Open(0.5);  // live, the boat still sailing in
	for (int x = 0; x < 5; ++x)
		h.Tap(x, 3);
	ASSERT_TRUE(h.Dump()["gameOverPending"]);
	ASSERT_EQ(State(h.Dump(), 0), "toSlot");
	int frames = 0;
	while (!h.Dump()["boats"][0]["atPos"] && frames++ < 300)
		h.Step();
	// The passenger boards in the frame the boat docks, and the loss goes with it.
	const json d = h.Dump();
	EXPECT_EQ(State(d, 0), "toSeat");
	EXPECT_TRUE(d["slots"][1]["free"]);
	EXPECT_FALSE(d["gameOverPending"]);
	EXPECT_TRUE(d["canCheck"]);
}

TEST(Outcome, LossBeatsAFullBoatWhosePassengersAreStillWalking) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"1 1 1 2 2 2 2", "2 . . . . . ."}, {{1}, {2}}), 10);
	h.Open();
	for (const int x : {0, 1, 2})
		h.Tap(x, 3);  // the boat is full, its three still walking
	for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {5, 3}, {6, 3}, {0, 4}})
		h.Tap(x, y);  // the fifth usable slot
	EXPECT_TRUE(h.Dump()["gameOverPending"]);
	h.Run(1.4);
	json d = h.Dump();
	EXPECT_EQ(State(d, 2), "seated");
	EXPECT_TRUE(d["gameOverPending"]);
	h.Run(1.2);  // the boat would have started to sail by now
	d = h.Dump();
	EXPECT_FALSE(d["gameOverPending"]);  // the game-over popup has been asked for
	EXPECT_EQ(d["boats"][0]["x"], 0.0);
	EXPECT_EQ(d["currentBoat"], 0);
	EXPECT_FALSE(d["canCheck"]);
}

TEST(Outcome, LastBoatRecordsTheWinAsItSailsAndWrapsAfterTheLastFile) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 1 1 . . . ."}, {{1}}), 500, 458);
	ASSERT_TRUE(GeneralDataManager::IsPlayingMirror());
	h.Open();
	h.Tap(0, 3);
	h.Tap(1, 3);
	h.Tap(2, 3);
	// Seated 60 frames after the last tap, found full one frame later, sailing 1.0 s after that.
	h.Step(60 + 1 + 59);
	EXPECT_EQ(GeneralDataManager::CurrentLevel(), 500);
	h.Step(1);
	EXPECT_EQ(GeneralDataManager::CurrentLevel(), 501);
	EXPECT_EQ(GeneralDataManager::LoadingLevel(), 100);
	EXPECT_FALSE(GeneralDataManager::IsPlayingMirror());
	EXPECT_EQ(h.Board().levelCompPart[0]->effect.playCount, 1);
	h.Step(90);
	EXPECT_FALSE(h.Dump()["canCheck"]);
	EXPECT_FALSE(h.Dump()["gameStart"]);
}

TEST(Chains, TwoNeighboursLeavingFreeAChainedPassenger) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"1 1c 1 . . . .", ". 2 . . . . ."}, {{1}, {1}}));
	h.Open();
	PlayerController& chained = *h.Board().AllPlayers[1];
	EXPECT_TRUE(h.Passenger(1)["chained"]);
	EXPECT_FALSE(h.Passenger(1)["outline"]);
	h.Tap(1, 3);  // refused: "Not Movable!"
	EXPECT_EQ(h.Passenger(1)["state"], "board");
	EXPECT_TRUE(h.Dump()["gameStart"]);
	h.Tap(0, 3);
	EXPECT_TRUE(h.Passenger(1)["chained"]);
	EXPECT_FALSE(chained.ropes[0]->IsShown());
	EXPECT_TRUE(chained.ropes[1]->IsShown());
	h.Tap(2, 3);
	EXPECT_FALSE(h.Passenger(1)["chained"]);
	EXPECT_FALSE(chained.ropes[1]->IsShown());
	EXPECT_TRUE(h.Passenger(1)["outline"]);
	h.Tap(1, 3);
	EXPECT_EQ(h.Passenger(1)["state"], "toSeat");
}

TEST(Chains, NeighboursCountAsGoneOnlyOnceTheyHaveLeftTheirCell) {
	// One step: a tap on (x, y), or with x < 0 a wait of `wait` seconds; then the
	// chained passenger's state.
	struct Step {
		int x;
		int y;
		double wait;
		bool chained;
		bool rope0;
		bool secret;
	};
	const struct {
		const char* name;
		std::vector<std::string> rows;
		size_t chained;  // its place in the passenger list
		std::vector<Step> steps;
	} cases[] = {
		{"a neighbour walking to a slot counts from its arrival, not from its own tap",
			{"1 1c 2 . . . .", ". 2 . . . . ."}, 1,
			{{2, 3, 0, true, true, false}, {-1, 0, 0.5, true, false, false}, {0, 3, 0, false, false, false}}},
		{"a chained secret stays hidden until it is freed",
			{"1 1cs 1 . . . .", ". 2 . . . . ."}, 1,
			{{0, 3, 0, true, false, true}, {2, 3, 0, false, false, false}}},
		{"one recorded neighbour never frees it", {"1c . . . . . .", "1 . . . . . ."}, 0,
			{{0, 4, 0, true, false, false}, {-1, 0, 2.0, true, false, false}}},
	};
	for (const auto& c : cases) {
		BoardHarness h;
		h.SetLevel(LevelText(7, 2, c.rows, {{1}, {2}}));
		h.Open();
		PlayerController& p = *h.Board().AllPlayers[c.chained];
		for (size_t i = 0; i < c.steps.size(); ++i) {
			const Step& s = c.steps[i];
			if (s.x < 0)
				h.Run(s.wait);
			else
				ASSERT_TRUE(h.Tap(s.x, s.y)) << c.name << ", step " << i;
			EXPECT_EQ(p.IsChained(), s.chained) << c.name << ", step " << i;
			EXPECT_EQ(p.ropes[0]->IsShown(), s.rope0) << c.name << ", step " << i;
			EXPECT_EQ(p.IsSecret(), s.secret) << c.name << ", step " << i;
		}
	}
}

// The re-check a tap runs sees the tapped passenger still on its cell with a way
// out, and used to leave its outline on all the way into the seat. A passenger
// with a seat, walking or seated, whether from the board or from a waiting slot,
// shows none.
TEST(Outlines, PassengersWithASeatShowNone) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 1 1 2 2 2 ."}, {{2}, {1}}));
	h.Open();
	h.Tap(0, 3);  // colour 1 waits for the second boat
	h.Run(0.6);
	ASSERT_TRUE(h.Passenger(0)["outline"]);
	h.Tap(3, 3);
	EXPECT_EQ(h.Passenger(3)["state"], "toSeat");
	EXPECT_FALSE(h.Passenger(3)["outline"]);
	for (const int x : {4, 5})
		h.Tap(x, 3);
	h.Run(1.2);
	EXPECT_EQ(h.Passenger(3)["state"], "seated");
	EXPECT_FALSE(h.Passenger(3)["outline"]);
	h.Run(2.6);  // the second boat docks and takes the waiting passenger
	EXPECT_EQ(h.Passenger(0)["state"], "toSeat");
	EXPECT_FALSE(h.Passenger(0)["outline"]);
}

TEST(Secrets, ColourShowsWhenThePassengerFirstCanMove) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"1 1 . . . . .", "1s 2 . . . . ."}, {{1}}));
	h.Open();
	PlayerController& secret = *h.Board().AllPlayers[2];
	EXPECT_TRUE(h.Passenger(2)["secret"]);
	EXPECT_EQ(secret.myMesh->look.texture, "Texture/Player/Secret");
	h.Tap(0, 3);
	EXPECT_FALSE(h.Passenger(2)["secret"]);
	EXPECT_TRUE(h.Passenger(2)["outline"]);
	EXPECT_EQ(secret.myMesh->look.texture, "Texture/Player/1");
}

TEST(Tunnels, FaceTheFirstEmptyNeighbourAndReleaseOneAtATime) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 T12 . . . . ."}, {{1}, {2}}));
	h.Open(0.2);
	json d = h.Dump();
	ASSERT_EQ(d["tunnels"].size(), 1u);
	EXPECT_EQ(d["tunnels"][0]["exit"], json::array({2, 3}));
	EXPECT_EQ(d["tunnels"][0]["count"], 1);
	EXPECT_EQ(d["passengers"][1]["state"], "tunnel");
	EXPECT_EQ(Walkable(d)[3], "###....");
	FloorTileController& tunnel = *h.Board().AllFloor[21 + 1];
	EXPECT_EQ(tunnel.PlayerRotation(), 90);
	EXPECT_EQ(tunnel.GetNode().Child(0)->look.texture, "Texture/Tunnel/1");
	h.Run(2.4);
	d = h.Dump();
	EXPECT_EQ(d["passengers"][1]["state"], "board");
	EXPECT_TRUE(d["passengers"][1]["fromTunnel"]);
	h.Tap(2, 3);  // into the boat: the tunnel lets the next one out at once
	d = h.Dump();
	EXPECT_EQ(d["tunnels"][0]["count"], 0);
	EXPECT_EQ(d["passengers"].size(), 3u);
	EXPECT_EQ(Walkable(d)[3], "###....");
	h.Run(1.0);
	h.Tap(2, 3);  // colour 2 goes to a slot; the tunnel is used up and its exit stays free
	d = h.Dump();
	EXPECT_EQ(Walkable(d)[3], "##.....");
	EXPECT_EQ(tunnel.TunnelIndex(), 3);
}

TEST(Tunnels, FaceTheFirstEmptyOfLeftRightTowardAndAwayAndTurnTheirPassengersToIt) {
	const struct {
		const char* name;
		std::vector<std::string> rows;
		int x;
		int y;
		std::vector<int> exit;
		float modelYaw;
		float passengerYaw;
	} cases[] = {
		{"left", {". T1 . . . . ."}, 1, 3, {0, 3}, 90, -90},
		{"right", {"1 T1 . . . . ."}, 1, 3, {2, 3}, -90, 90},
		{"toward the exit row", {"1 T1 1 . . . ."}, 1, 3, {1, 2}, 180, 0},
		{"away from the exit row", {"1 1 1 . . . .", "1 T1 1 . . . .", ". . . . . . ."}, 1, 4, {1, 5}, 0, 180},
	};
	// Angles compared on the circle: a yaw of 180 may read back as -180.
	auto sameAngle = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) < 0.01f; };
	for (const auto& c : cases) {
		BoardHarness h;
		h.SetLevel(LevelText(7, static_cast<int>(c.rows.size()), c.rows, {{1}}));
		h.Open(0.2);  // live, the first passenger not yet walking out
		const FloorTileController* tunnel = h.Board().FindTile(c.x, c.y);
		ASSERT_NE(tunnel, nullptr) << c.name;
		const json d = h.Dump();
		ASSERT_EQ(d["tunnels"].size(), 1u) << c.name;
		EXPECT_EQ(d["tunnels"][0]["exit"], json(c.exit)) << c.name;
		EXPECT_TRUE(sameAngle(tunnel->GetNode().Child(0)->LocalEuler().y, c.modelYaw)) << c.name;
		const PlayerController& emitted = *h.Board().AllPlayers.back();
		ASSERT_TRUE(emitted.IsFromTunnel) << c.name;
		EXPECT_TRUE(sameAngle(emitted.GetNode().LocalEuler().y, c.passengerYaw)) << c.name;
	}
}

TEST(Tunnels, SharedExitMovesTheFirstTunnelToItsNextEmptyNeighbour) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"T1 . T2 . . . ."}, {{1}}));
	h.Open(0.3);
	const json d = h.Dump();
	ASSERT_EQ(d["tunnels"].size(), 2u);
	EXPECT_EQ(d["tunnels"][0]["exit"], json::array({0, 2}));
	EXPECT_EQ(d["tunnels"][1]["exit"], json::array({1, 3}));
}

// Two tunnels that could not be turned apart used to strand the second one's queue:
// only the first refilled the exit. Now they take turns, the one that has let out
// the fewest going next (the first on a tie), until both are empty.
TEST(Tunnels, TunnelsSharingAnExitTakeTurnsUntilBothAreEmpty) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"0 0 0 . 0 0 0", "0 0 T13 . T24 0 0"}, {{9}}));
	h.Open();
	json d = h.Dump();
	ASSERT_EQ(d["tunnels"][0]["exit"], json::array({3, 4}));
	ASSERT_EQ(d["tunnels"][1]["exit"], json::array({3, 4}));
	std::vector<int> released;
	for (int tap = 0; tap < 4; ++tap) {
		d = h.Dump();
		const json& last = d["passengers"].back();
		ASSERT_EQ(last["x"], 3);
		ASSERT_EQ(last["y"], 4);
		released.push_back(last["color"]);
		ASSERT_TRUE(h.Tap(3, 4));
		h.Run(1.2);  // the next one walks out of its tunnel
	}
	EXPECT_EQ(released, (std::vector<int>{1, 2, 3, 4}));
	d = h.Dump();
	EXPECT_EQ(d["tunnels"][0]["count"], 0);
	EXPECT_EQ(d["tunnels"][1]["count"], 0);
	EXPECT_EQ(Walkable(d)[4][3], '.');
}

// A chained passenger let out of a tunnel once the board is live records the
// neighbours it comes out among, and two of them leaving free it like any other.
TEST(Chains, ChainedPassengerFromATunnelIsFreedByItsNewNeighbours) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"0 0 0 T56c . 0 0", "0 0 0 0 0 0 0"}, {{9}}));
	h.Open();
	ASSERT_EQ(h.Dump()["tunnels"][0]["exit"], json::array({4, 3}));
	h.Tap(4, 3);  // colour 5 leaves; the chained colour 6 comes out
	h.Run(1.2);
	json d = h.Dump();
	ASSERT_EQ(d["passengers"].back()["color"], 6);
	ASSERT_TRUE(d["passengers"].back()["chained"]);
	for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 3}, {5, 4}})
		ASSERT_TRUE(h.Tap(x, y));
	h.Run(1.0);
	EXPECT_TRUE(h.Dump()["passengers"].back()["chained"]);  // one recorded neighbour gone
	ASSERT_TRUE(h.Tap(4, 4));
	h.Run(1.0);
	EXPECT_FALSE(h.Dump()["passengers"].back()["chained"]);
}

TEST(Tutorial, LevelOneOnlyTakesTheTutorialCellIntoADockedBoat) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 1 1 1 1 1 ."}, {{1}, {1}}), 1);
	h.Open(0.5);
	ASSERT_TRUE(h.Board().Hand());
	EXPECT_EQ(h.Dump()["tutorial"], json::array({2, 3}));
	h.Tap(2, 3);  // the boat is still sailing in
	EXPECT_EQ(State(h.Dump(), 2), "board");
	h.Run(2.2);
	h.Tap(3, 3);  // not the tutorial cell
	EXPECT_EQ(State(h.Dump(), 3), "board");
	EXPECT_FALSE(h.Dump()["gameStart"]);
	h.Tap(2, 3);
	EXPECT_EQ(State(h.Dump(), 2), "toSeat");
	EXPECT_EQ(h.Dump()["tutorial"], json::array({3, 3}));
	EXPECT_EQ(h.Board().Hand()->LocalPosition(), glm::vec3(0, 2.2f, -6));
}

TEST(Teardown, HidingTheScreenRemovesTheBoardAndShowingItBuildsAgain) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 2 . . . . ."}, {{1}}));
	h.Open();
	h.Tap(1, 3);
	h.Screen().SetShown(false);
	EXPECT_TRUE(h.Dump()["passengers"].empty());
	EXPECT_TRUE(h.Dump()["boats"].empty());
	h.Open();
	const json d = h.Dump();
	ASSERT_EQ(d["passengers"].size(), 2u);
	EXPECT_EQ(State(d, 1), "board");
	EXPECT_FALSE(d["gameStart"]);
}

TEST(Undo, TunnelPassengerGoesHomeAndTheOneOnItsExitGoesBackIn) {
	BoardHarness h;
	// The tunnel at (1, 3) faces (2, 3); colour 2 comes out first, then colour 1.
	h.SetLevel(LevelText(7, 1, {"1 T21 . . . . ."}, {{1}}));
	h.Open();
	h.Tap(2, 3);  // colour 2: no boat of its colour, so a slot; colour 1 comes out
	h.Run(1.0);
	ASSERT_EQ(h.Dump()["passengers"].size(), 3u);
	ASSERT_EQ(h.Dump()["tunnels"][0]["count"], 0);
	h.Board().AllPlayers[1]->MoveForUndo();
	EXPECT_TRUE(h.Dump()["slots"][1]["free"]);  // the slot is given up as the walk starts
	h.Run(0.5);
	const json d = h.Dump();
	ASSERT_EQ(d["passengers"].size(), 2u);
	EXPECT_EQ(d["passengers"][1]["state"], "board");
	EXPECT_EQ(d["passengers"][1]["x"], 2);
	EXPECT_EQ(d["tunnels"][0]["count"], 1);
	EXPECT_EQ(Walkable(d)[3], "###....");
}

// With two tunnels on one exit, undo sends the passenger on the exit back into the
// tunnel it came from, and the turns go on from there as if it had never come out.
TEST(Undo, SharedExitSendsThePassengerBackIntoItsOwnTunnel) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"0 0 0 . 0 0 0", "0 0 T13 . T24 0 0"}, {{9}}));
	h.Open();
	ASSERT_EQ(h.Dump()["passengers"].back()["color"], 1);
	h.Tap(3, 4);  // colour 1 (the left tunnel's) waits; colour 2 comes out of the right one
	h.Run(1.2);
	ASSERT_EQ(h.Dump()["passengers"].back()["color"], 2);
	const size_t waiting = h.Board().AllPlayers.size() - 2;
	h.Board().AllPlayers[waiting]->MoveForUndo();
	h.Run(0.6);
	json d = h.Dump();
	EXPECT_EQ(d["tunnels"][0]["count"], 1);
	EXPECT_EQ(d["tunnels"][1]["count"], 2);
	h.Tap(3, 4);  // colour 1 again; the right tunnel's turn again
	h.Run(1.2);
	EXPECT_EQ(h.Dump()["passengers"].back()["color"], 2);
}

TEST(MoveBooster, SeatsAStuckChainedPassengerAtOnceAndFreesItsCell) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 2, {"2 1c 2 . . . .", ". 2 . . . . ."}, {{1}}));
	h.Open();
	PlayerController& p = *h.Board().AllPlayers[1];
	ASSERT_TRUE(p.CanGetThisForMovePower());
	auto [seat, point] = h.Board().CurrentBoat->GetEmptySeat(p);
	ASSERT_NE(seat, nullptr);
	p.MovePlayerOnPower(*seat);
	const json d = h.Dump();
	EXPECT_EQ(d["passengers"][1]["state"], "seated");
	EXPECT_FALSE(d["passengers"][1]["chained"]);
	EXPECT_EQ(Walkable(d)[3], "#.#....");
	EXPECT_FALSE(p.ropes[0]->IsShown());
}

TEST(Boats, FlagCountsDownTheReservedSeatsStillOpen) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"2r 2r 2 . . . ."}, {{2, 2}, {2}}));
	h.Open();
	const BoatController& reserved = *h.Board().Boats()[0];
	const BoatController& plain = *h.Board().Boats()[1];
	EXPECT_TRUE(reserved.flagMesh->IsShown());
	EXPECT_FALSE(plain.flagMesh->IsShown());
	EXPECT_EQ(reserved.myRenderer->look.texture, "Texture/Boat/0/2");
	EXPECT_EQ(reserved.flagMesh->look.texture, "Texture/Flag/r2");
	h.Tap(0, 3);
	EXPECT_EQ(reserved.flagMesh->look.texture, "Texture/Flag/r1");
	h.Tap(1, 3);
	EXPECT_EQ(reserved.flagMesh->look.texture, "Texture/Flag/r0");
}

TEST(Construction, LockedSlotsShowTheLevelTheyOpenAt) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1"}, {{1}}), 74);
	h.Open(0.5);
	const FloorTileController& first = *h.Board().AllFloor[0];
	const FloorTileController& last = *h.Board().AllFloor[6];
	EXPECT_EQ(first.myRenderer->look.texture, "Texture/75");
	EXPECT_EQ(last.myRenderer->look.texture, "Texture/150");
	EXPECT_NEAR(std::abs(first.GetNode().LocalEuler().y), 180, 0.01);
	EXPECT_EQ(h.Board().AllFloor[1]->myRenderer->look.color, FloorTileController::WaitingColor);
	EXPECT_FALSE(h.Board().AllFloor[7]->myRenderer->look.surfaceShown);  // extra row hidden
}

TEST(OddStates, TapsWhileTheBoardIsBeingBuiltSendPassengersToTheWaitingArea) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 T2 . . . . ."}, {{1}}));
	h.Screen().SetShown(true);
	// Tap (0, 3) in every frame from the first: it exists from the build on, while the
	// boat is still sailing in, so the accepted tap sends it to the first slot.
	for (int f = 0; f < 10; ++f)
		h.Tap(0, 3);
	json d = h.Dump();
	EXPECT_EQ(State(d, 0), "toSlot");
	EXPECT_FALSE(d["slots"][1]["free"]);
	// The tunnel chose its exit while (0, 3) was still taken.
	EXPECT_EQ(d["tunnels"][0]["exit"], json::array({2, 3}));
	h.Run(2.6);
	d = h.Dump();
	EXPECT_EQ(State(d, 0), "toSeat");  // boards by itself once the boat has docked
	EXPECT_TRUE(d["slots"][1]["free"]);
	EXPECT_EQ(d["passengers"][1]["x"], 2);
}

TEST(OddStates, TapQueuedOnTheOldBoardDoesNothingToTheNewOne) {
	BoardHarness h;
	h.SetLevel(LevelText(7, 1, {"1 2 . . . . ."}, {{1}}));
	h.Open();
	TapPassengerAt(1, 3);
	RestartLevel();  // the old passengers are gone before the tap is delivered
	h.Run(2.6);
	const json d = h.Dump();
	EXPECT_EQ(State(d, 1), "board");
	EXPECT_FALSE(d["gameStart"]);
	EXPECT_TRUE(d["slots"][1]["free"]);
}

TEST(OddStates, LargestBoardWithAnEmptyTunnelAndATunnelOfForty) {
	BoardHarness h;
	std::string forty = "T";
	for (int i = 0; i < 40; ++i)
		forty += std::to_string(1 + i % 2);
	std::vector<std::string> rows{"T " + forty + " . . . . . . . . ."};
	for (int r = 1; r < 20; ++r)
		rows.push_back("2 2 . . . . . . . . .");
	h.SetLevel(LevelText(11, 20, rows, {{1}, {2}}));
	h.Open();
	json d = h.Dump();
	EXPECT_EQ(d["width"], 11);
	EXPECT_EQ(d["height"], 23);
	EXPECT_EQ(Walkable(d)[0], "..#.....#..");  // waiting columns 2 to 8
	ASSERT_EQ(d["tunnels"].size(), 2u);
	EXPECT_EQ(d["tunnels"][0]["exit"], nullptr);  // the empty one faces nothing
	EXPECT_EQ(d["tunnels"][0]["count"], 0);
	EXPECT_EQ(d["tunnels"][1]["exit"], json::array({2, 3}));
	EXPECT_EQ(d["tunnels"][1]["count"], 39);
	// Colour 1 leaves the exit for the boat by the middle column; colour 2 comes out.
	ASSERT_TRUE(h.Tap(2, 3));
	d = h.Dump();
	EXPECT_EQ(d["tunnels"][1]["count"], 38);
	EXPECT_EQ(d["boats"][0]["aboard"], 1);
	EXPECT_EQ(Walkable(d)[3].substr(0, 3), "###");
}

}  // namespace
}  // namespace quillrow
