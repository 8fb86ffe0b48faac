// What one tap costs on the largest board: the path re-check every passenger runs,
// and the tap's whole response (where the passenger goes, the re-check, the tunnel).
// Must stay far below one frame (16.7 ms at 60 frames a second).

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "board/BoardApi.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {
namespace {

// 11 x 20 level rows, full of passengers of four colours except a walkway down
// the middle column and a few holes, so most passengers have no path and every
// re-check searches the whole board.
std::string LargestLevel() {
	nlohmann::json rows = nlohmann::json::array();
	for (int r = 0; r < 20; ++r) {
		nlohmann::json cells = nlohmann::json::array();
		for (int x = 0; x < 11; ++x) {
			nlohmann::json cell = {{"passengers", nlohmann::json::array()}};
			if (x == 5)
				;  // the walkway
			else if ((x + r) % 9 == 0)
				cell["isDisabled"] = true;
			else
				cell["passengers"].push_back({{"color", (x + r) % 4}});
			cells.push_back(cell);
		}
		rows.push_back({{"cellArray", cells}});
	}
	nlohmann::json boats = nlohmann::json::array();
	for (int i = 0; i < 60; ++i)
		boats.push_back({{"color", i % 4}, {"passengerCapacity", 3}, {"reservedCount", 0}});
	return nlohmann::json{{"gridX", 11}, {"gridY", 20}, {"cellMatrix", rows}, {"busConfigs", boats},
		{"newCellMatrix", rows}}
		.dump();
}

class LargestBoard {
public:
	LargestBoard() : _world(_fake.GetPlatform()), _screen(_world.CreateNode("GamePlayScreen")) {
		_fake.resources.SetText("LevelInfo/Level_901", LargestLevel());
		_fake.prefs.SetInt("LoadingLevel", 901);
		_fake.prefs.SetInt("CurrentLevel", 200);
		_screen.SetShown(false);
		BuildBoardScene(_world, _screen);
		_screen.SetShown(true);
		Run(3.0);
	}
	void Rebuild() {
		RestartLevel();
		Run(3.0);
	}
	void Run(double seconds) {
		for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
			_world.Step(1.0 / 60.0);
	}
	// The passenger standing on (x, y).
	PlayerController* At(int x, int y) {
		for (auto& p : GamePlay3D::Inst()->AllPlayers)
			if (p && p->ParentTile && p->ParentTile->X == x && p->ParentTile->Y == y)
				return p.Get();
		return nullptr;
	}

private:
	FakePlatform _fake;
	World _world;
	Node& _screen;
};

void BM_PathRecheckLargestBoard(benchmark::State& state) {
	LargestBoard board;
	for (auto _ : state)
		GamePlay3D::PathDel().Invoke();
	state.counters["passengers"] = static_cast<double>(GamePlay3D::Inst()->AllPlayers.size());
}
BENCHMARK(BM_PathRecheckLargestBoard)->Unit(benchmark::kMillisecond);

void BM_TapResponseLargestBoard(benchmark::State& state) {
	LargestBoard board;
	for (auto _ : state) {
		state.PauseTiming();
		board.Rebuild();
		PlayerController* front = board.At(4, 3);  // beside the walkway, in the front row
		state.ResumeTiming();
		front->OnTapped();
	}
}
BENCHMARK(BM_TapResponseLargestBoard)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace quillrow
