#pragma once
// The boards the benchmarks measure on, and the small tools they share.
//
// Synthetic boards are 11 x 20 level rows (the largest size the catalogue uses)
// filled with passengers to a given share, with a few holes; the waiting area can
// be part filled by marking slots taken, as waiting passengers would. Shipped
// boards are the largest files of assets/LevelInfo, by cells times passengers.
// Every board is built by the whole game on a World with the fake platform, so
// that the managers a frame asks for are there as they are in play.
//
// Where a figure has a floor, it is touching every cell of the board once: no
// answer about the whole board can be had for less.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "board/BoardApi.h"
#include "board/BoardRules.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "shared/ShippedLevels.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"

namespace quillrow::bench {

// A board to build: its name in the benchmark's label, the level text, and how
// many waiting slots are taken before measuring.
struct BenchBoard {
	std::string name;
	std::string levelText;
	int takenSlots = 0;
};

// 11 x 20 level rows, `fillPercent` of the cells holding a passenger of one of
// four colours, one cell in nineteen a hole; a fixed pattern, so every run
// measures the same board.
inline std::string SyntheticLevel(const int fillPercent) {
	nlohmann::json rows = nlohmann::json::array();
	int passengers = 0;
	for (int r = 0; r < 20; ++r) {
		nlohmann::json cells = nlohmann::json::array();
		for (int x = 0; x < 11; ++x) {
			nlohmann::json cell = {{"passengers", nlohmann::json::array()}};
			const int spread = (x * 37 + r * 61 + x * r * 13) % 100;
			if ((x * 7 + r * 3) % 19 == 0)
				cell["isDisabled"] = true;
			else if (spread < fillPercent) {
				cell["passengers"].push_back({{"color", (x + r) % 4}});
				++passengers;
			}
			cells.push_back(cell);
		}
		rows.push_back({{"cellArray", cells}});
	}
	nlohmann::json boats = nlohmann::json::array();
	for (int i = 0; i < (passengers + 2) / 3; ++i)
		boats.push_back({{"color", i % 4}, {"passengerCapacity", 3}, {"reservedCount", 0}});
	return nlohmann::json{{"gridX", 11}, {"gridY", 20}, {"cellMatrix", rows}, {"busConfigs", boats},
		{"newCellMatrix", rows}}
		.dump();
}

// The boards every board benchmark runs on: the synthetic 11 x 20 boards at three
// fills and three waiting-area fills, then the largest shipped boards.
inline const std::vector<BenchBoard>& Boards() {
	static const std::vector<BenchBoard> boards = [] {
		std::vector<BenchBoard> list;
		for (const int fill : {50, 75, 90})
			for (const int taken : {0, 3, 6})
				list.push_back({"11x20 fill " + std::to_string(fill) + "% waiting " + std::to_string(taken) + "/7",
					SyntheticLevel(fill), taken});
		struct Shipped {
			int number;
			long long size;
			std::string text;
		};
		std::vector<Shipped> shipped;
		for (const int number : ShippedLevelNumbers()) {
			std::string text = ShippedLevelText(number);
			const nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
			if (level.is_discarded() || !level.contains("newCellMatrix"))
				continue;
			long long cells = 0;
			long long passengers = 0;
			for (const auto& row : level["newCellMatrix"])
				for (const auto& cell : row["cellArray"]) {
					++cells;
					passengers += static_cast<long long>(cell["passengers"].size());
				}
			shipped.push_back({number, cells * passengers, std::move(text)});
		}
		std::stable_sort(shipped.begin(), shipped.end(), [](const Shipped& a, const Shipped& b) { return a.size > b.size; });
		for (std::size_t i = 0; i < shipped.size() && i < 2; ++i)
			list.push_back({"shipped Level_" + std::to_string(shipped[i].number), shipped[i].text, 0});
		return list;
	}();
	return boards;
}

// The index of the heaviest board: the synthetic one with the most passengers and
// the fullest waiting area, on which the single-board figures are taken.
inline constexpr int HeaviestSynthetic = 8;

// The whole game on a World with the fake platform, brought from the launch screen
// to the home screen and then onto a board, which is left to settle: the first
// boat docked, every passenger standing still.
class BoardWorld {
public:
	static constexpr int LevelNumber = 200;  // every waiting slot unlocked
	static constexpr int FileNumber = 901;
	static constexpr double Frame = 1.0 / 60.0;

	explicit BoardWorld(const BenchBoard& board) : _board(board), _world(_fake.GetPlatform()) {
		_fake.resources.SetText("LevelInfo/Level_" + std::to_string(FileNumber), board.levelText);
		_fake.resources.SetText("App_Details",
			ReadWholeFile(std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets" / "App_Details.txt"));
		_fake.prefs.SetInt("CurrentLevel", LevelNumber);
		BuildGameScene(_world);
		_world.Step(Frame);
		if (LaunchScreen* launch = _world.FindFirst<LaunchScreen>())
			launch->LoadNextScreen();
		for (int i = 0; i < 240 && GeneralDataManager::ActiveScreen() != GeneralDataManager::Screens::Home; ++i)
			_world.Step(Frame);
		// Written straight to the store: the setter would wrap file numbers past the last one.
		_fake.prefs.SetInt("LoadingLevel", FileNumber);
		GeneralDataManager::SetHighestLevelFile(std::max(FileNumber, GeneralDataManager::TotalLevel));
		if (GameManager* manager = GameManager::Inst())
			manager->Show_Screen(GeneralDataManager::Screens::GamePlay);
		Settle();
	}
	void Rebuild() {
		RestartLevel();
		Settle();
	}
	void Run(const double seconds) {
		for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
			_world.Step(Frame);
	}
	World& GetWorld() { return _world; }
	GamePlay3D& Board() { return *GamePlay3D::Inst(); }

	// The passengers standing on the board (not waiting), in creation order.
	std::vector<PlayerController*> StandingPassengers() {
		std::vector<PlayerController*> list;
		for (const Ref<PlayerController>& p : Board().AllPlayers)
			if (p && p->ParentTile && !p->ParentTile->IsWaitingArea)
				list.push_back(p.Get());
		return list;
	}
	// The first standing passenger that shows it can move, or null.
	PlayerController* FirstMovable() {
		for (PlayerController* p : StandingPassengers())
			if (p->myMesh && p->myMesh->look.outline && !p->IsChained())
				return p;
		return nullptr;
	}

private:
	void Settle() {
		Run(3.0);
		// A figure taken on an empty board would be no figure at all.
		if (GamePlay3D::Inst() == nullptr || Board().AllPlayers.empty()) {
			std::fprintf(stderr, "bench: the board '%s' was not built\n", _board.name.c_str());
			std::abort();
		}
		// Taken slots, first row from the left, as waiting passengers hold them.
		GamePlay3D& board = Board();
		const int first = BoardRules::WaitingColumnStart(board.GridWidth());
		for (int k = 0; k < _board.takenSlots; ++k)
			board.SetWalkable(first + k, 0, false);
		if (_board.takenSlots > 0)
			GamePlay3D::PathDel().Invoke();
	}

	BenchBoard _board;
	FakePlatform _fake;
	World _world;
};

// Seconds per call of `work`, the median of `rounds` timings of `calls` calls each:
// for the literal versions that the ratios are taken to.
template <typename Work>
double MedianSeconds(const int rounds, const int calls, Work&& work) {
	std::vector<double> times;
	for (int round = 0; round < rounds; ++round) {
		const auto start = std::chrono::steady_clock::now();
		for (int call = 0; call < calls; ++call)
			work();
		times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
	}
	std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
	return times[static_cast<std::size_t>(rounds / 2)];
}

// Seconds per iteration of a finished benchmark loop timed with a steady clock.
class LoopTimer {
public:
	LoopTimer() : _start(std::chrono::steady_clock::now()) {}
	double PerIteration(const benchmark::State& state) const {
		const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
		return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0.0;
	}

private:
	std::chrono::steady_clock::time_point _start;
};

// Touches every cell's walkability once: the floor of any whole-board answer.
inline double TouchEveryCellSeconds(const Pathfinding& search) {
	return MedianSeconds(9, 2000, [&search] {
		int free = 0;
		for (const PathNode& node : search.GetGrid().Cells())
			free += node.IsWalkable ? 1 : 0;
		benchmark::DoNotOptimize(free);
	});
}

}  // namespace quillrow::bench
