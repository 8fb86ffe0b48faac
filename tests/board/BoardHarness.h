#pragma once
// A board on a fresh World with the fake platform, for the play tests: a level
// written in a short row notation, the game-play screen shown, time run in frames
// of 1/60 s, and the board read back through the same dump the sim prints.
//
// Row notation, one string per layout row (first row next to the exit row), cells
// separated by spaces: "." empty tile, "#" hole, a colour digit for a passenger with
// optional flags r (reserved), s (secret), c (chained), and "T" followed by colour
// digits (with the same flags after each) for a tunnel.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardApi.h"
#include "board/GamePlay3D.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

struct TestBoat {
	int color = 0;
	int reserved = 0;
};

inline nlohmann::json LevelRows(const std::vector<std::string>& rows) {
	nlohmann::json layout = nlohmann::json::array();
	for (const std::string& row : rows) {
		nlohmann::json cells = nlohmann::json::array();
		size_t i = 0;
		while (i < row.size()) {
			while (i < row.size() && row[i] == ' ')
				++i;
			if (i == row.size())
				break;
			size_t end = row.find(' ', i);
			if (end == std::string::npos)
				end = row.size();
			const std::string token = row.substr(i, end - i);
			i = end;
			nlohmann::json cell = {{"passengers", nlohmann::json::array()}};
			if (token == "#") {
				cell["isDisabled"] = true;
			} else if (token != ".") {
				const bool tunnel = token[0] == 'T';
				if (tunnel)
					cell["isTunnel"] = true;
				for (size_t k = tunnel ? 1 : 0; k < token.size(); ++k) {
					if (token[k] >= '0' && token[k] <= '9') {
						cell["passengers"].push_back({{"color", token[k] - '0'}});
					} else {
						nlohmann::json& last = cell["passengers"].back();
						if (token[k] == 'r')
							last["isReserved"] = true;
						if (token[k] == 's')
							last["isSecret"] = true;
						if (token[k] == 'c')
							last["isChained"] = true;
					}
				}
			}
			cells.push_back(cell);
		}
		layout.push_back({{"cellArray", cells}});
	}
	return layout;
}

inline std::string LevelText(int gridX, int gridY, const std::vector<std::string>& rows,
	const std::vector<TestBoat>& boats) {
	nlohmann::json busConfigs = nlohmann::json::array();
	for (const TestBoat& b : boats)
		busConfigs.push_back({{"color", b.color}, {"passengerCapacity", 3}, {"reservedCount", b.reserved}});
	const nlohmann::json layout = LevelRows(rows);
	return nlohmann::json{{"gridX", gridX}, {"gridY", gridY}, {"cellMatrix", layout}, {"busConfigs", busConfigs},
		{"newCellMatrix", layout}}
		.dump();
}

class BoardHarness {
public:
	static constexpr double Frame = 1.0 / 60.0;

	BoardHarness() : _world(_fake.GetPlatform()), _screen(_world.CreateNode("GamePlayScreen")) {
		_screen.SetShown(false);
		BuildBoardScene(_world, _screen);
	}

	FakePlatform& Fake() { return _fake; }
	World& GetWorld() { return _world; }
	Node& Screen() { return _screen; }
	GamePlay3D& Board() { return *GamePlay3D::Inst(); }

	// Stores the level as file `file` and makes it the one played at level number `level`.
	void SetLevel(const std::string& text, int level = 20, int file = 901) {
		_fake.resources.SetText("LevelInfo/Level_" + std::to_string(file), text);
		GeneralDataManager::SetCurrentLevel(level);
		// Written straight to the store: the setter would wrap file numbers past the last one.
		_fake.prefs.SetInt("LoadingLevel", file);
		GeneralDataManager::SetHighestLevelFile(std::max(file, GeneralDataManager::TotalLevel));
	}
	// Shows the game-play screen (the build starts) and runs until the board is live
	// and the first boat has docked.
	void Open(double seconds = 2.6) {
		_screen.SetShown(true);
		Run(seconds);
	}
	void Step(int frames = 1) {
		for (int i = 0; i < frames; ++i)
			_world.Step(Frame);
	}
	void Run(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
	// Taps the passenger on (x, y); the tap is delivered in the next frame.
	bool Tap(int x, int y) {
		const bool hit = TapPassengerAt(x, y);
		Step();
		return hit;
	}
	nlohmann::json Dump() const { return DumpBoard(); }
	nlohmann::json Passenger(int index) const { return DumpBoard()["passengers"][static_cast<size_t>(index)]; }

private:
	FakePlatform _fake;
	World _world;
	Node& _screen;
};

}  // namespace quillrow
