// The soak: a bot plays the shipped levels headless, each step one of what a
// player (or the phone) can do: tap a passenger (at random, or one of the docked
// boat's colour, as a player aiming would), press a button a finger could reach
// (popups, boosters, the home screen: whatever is on screen), the back key, let
// time pass, pause the app, or quit it and start it again. After every step it
// checks what must always hold:
// - a passenger standing on a cell is the only one on it, and that cell is not
//   walkable; a walkable cell holds nobody;
// - no boat holds more than three, and no passenger sits in two boats;
// - the coins never go below zero (every spending path checks the balance);
// - after a quit and a fresh start the game reads back the coins, both level
//   counters and the owned themes it had.
// It prints the steps run and the invariant failures (which must be 0).
//
// Steps are QUILLROW_SOAK_STEPS (default 3000, the short run of CI); the seed is
// printed and QUILLROW_TEST_SEED repeats it. New subsystems extend the bot by
// adding an action to Actions() and an invariant to CheckInvariants().

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "board/BoardApi.h"
#include "engine/Interface.h"
#include "engine/World.h"
#include "platform/desktop/FileResources.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double FrameSeconds = 1.0 / 60;

long Setting(const char* name, long fallback) {
	const char* given = std::getenv(name);
	return given ? std::max(1L, std::atol(given)) : fallback;
}

class Soak {
public:
	explicit Soak(std::uint64_t seed)
		: _random(seed), _fake(std::make_unique<FakePlatform>()), _assets(fs::path(QUILLROW_SOURCE_DIR) / "assets") {
		Start();
	}

	long steps = 0;
	long taps = 0, presses = 0, restarts = 0, boards = 0;
	std::vector<std::string> failures;

	void Run(long count, const std::vector<int>& levels) {
		const auto actions = Actions();
		for (long i = 0; i < count; ++i) {
			// Every level in turn: a new one is set before the board is next built.
			if (i % 200 == 0) {
				_fake->prefs.SetInt("LoadingLevel", levels[static_cast<std::size_t>(i / 200) % levels.size()]);
				if (GameManager* manager = GameManager::Inst())
					manager->Show_Screen(GeneralDataManager::Screens::GamePlay);
				Frames(2);
			}
			const auto& [name, action] = actions[_random() % actions.size()];
			_last = name;
			action();
			// The quit popup's yes asks the app to end: it does, and starts again.
			if (GameManager::IsQuitRequested())
				Restart();
			++steps;
			CheckInvariants();
		}
	}

private:
	using Action = std::pair<const char*, std::function<void()>>;

	std::vector<Action> Actions() {
		// Taps weigh most: the board is where the rules are.
		std::vector<Action> actions;
		for (int i = 0; i < 6; ++i) {
			actions.emplace_back("tap", [this] { TapPassenger(false); });
			actions.emplace_back("aimed tap", [this] { TapPassenger(true); });
		}
		for (int i = 0; i < 4; ++i)
			actions.emplace_back("press", [this] { PressButton(); });
		actions.emplace_back("back", [this] {
			_world->QueueBackKey();
			Frames(1);
		});
		actions.emplace_back("wait", [this] { Frames(1 + static_cast<int>(_random() % 180)); });
		actions.emplace_back("pause", [] { GeneralDataManager::OnAppPause(); });
		actions.emplace_back("quit and start again", [this] {
			if (_random() % 4 == 0)
				Restart();
		});
		return actions;
	}

	void Start() {
		_platform = _fake->GetPlatform();
		_platform.resources = &_assets;
		_world = std::make_unique<World>(_platform, _random());
		BuildGameScene(*_world);
		Frames(60 * 8);  // the launch screen hands over to the home screen
	}

	void Frames(int count) {
		for (int i = 0; i < count; ++i) {
			_fake->clock.AdvanceSeconds(FrameSeconds);
			_world->Step(FrameSeconds);
		}
	}

	void TapPassenger(bool aimed) {
		const Json board = DumpBoard();
		if (!board.is_object())
			return;
		int wanted = -1;
		if (aimed && board["currentBoat"].is_number())
			wanted = board["boats"][board["currentBoat"].get<std::size_t>()]["color"].get<int>();
		std::vector<std::pair<int, int>> cells;
		for (const Json& p : board["passengers"])
			if (p["x"].is_number() && p["state"] == "board" && (wanted < 0 || p["color"] == wanted))
				cells.emplace_back(p["x"].get<int>(), p["y"].get<int>());
		if (cells.empty())
			return;
		const auto [x, y] = cells[_random() % cells.size()];
		taps += TapPassengerAt(x, y) ? 1 : 0;
		Frames(1 + static_cast<int>(_random() % 30));
	}

	// A button a finger could press now: shown, interactable, and the topmost
	// thing under its centre.
	void PressButton() {
		std::vector<const Node*> buttons;
		std::function<void(const Node&)> walk = [&](const Node& node) {
			if (!node.IsShownInTree())
				return;
			if (node.button && node.button->interactable &&
				PickInterface(*_world, LayoutRect(*_world, node).Center()) == &node)
				buttons.push_back(&node);
			for (const Node* child : node.Children())
				walk(*child);
		};
		for (const Node* root : _world->Roots())
			walk(*root);
		if (buttons.empty())
			return;
		const Node* pressed = buttons[_random() % buttons.size()];
		_last = "press " + pressed->Name();
		_world->QueueTap(pressed->Id());
		++presses;
		Frames(1 + static_cast<int>(_random() % 30));
	}

	struct Kept {
		int coins, level, loading;
		std::vector<int> themes;
		bool operator==(const Kept&) const = default;
	};
	static Kept Read() {
		return {GeneralDataManager::CoinCount(), GeneralDataManager::CurrentLevel(), GeneralDataManager::LoadingLevel(),
			GeneralDataManager::PurchaseTheme()};
	}

	void Restart() {
		if (!GameManager::IsQuittingGame())
			GeneralDataManager::OnAppQuit();
		const Kept before = Read();
		++restarts;
		_world.reset();
		// A new process: of the old one only the store is left (and time goes on).
		// The outside services start afresh, so no report of the old session's ad
		// network or asset loader reaches the new one.
		auto next = std::make_unique<FakePlatform>();
		for (const auto& [key, value] : _fake->prefs.All()) {
			if (const int* number = std::get_if<int>(&value))
				next->prefs.SetInt(key, *number);
			else
				next->prefs.SetString(key, std::get<std::string>(value));
		}
		next->clock.SetNow(_fake->clock.Now());
		_fake = std::move(next);
		Start();
		if (!(Read() == before))
			Fail("the stored values read after a fresh start differ from those at the quit");
	}

	void Fail(const std::string& what) {
		failures.push_back("step " + std::to_string(steps) + " (" + _last + "): " + what);
	}

	void CheckInvariants() {
		if (GeneralDataManager::CoinCount() < 0)
			Fail("coins below zero: " + std::to_string(GeneralDataManager::CoinCount()));
		const Json board = DumpBoard();
		if (!board.is_object())
			return;
		++boards;
		const Json& walkable = board["walkable"];
		std::set<std::pair<int, int>> taken;
		for (const Json& p : board["passengers"]) {
			if (!p["x"].is_number() || (p["state"] != "board" && p["state"] != "waiting"))
				continue;
			const int x = p["x"].get<int>();
			const int y = p["y"].get<int>();
			if (!taken.emplace(x, y).second)
				Fail("two passengers stand on cell " + std::to_string(x) + "," + std::to_string(y));
			if (y < static_cast<int>(walkable.size()) && walkable[y].get<std::string>()[x] == '.')
				Fail("cell " + std::to_string(x) + "," + std::to_string(y) + " is walkable under a passenger");
		}
		int seated = 0;
		for (const Json& boat : board["boats"]) {
			if (boat["aboard"].get<int>() > 3)
				Fail("a boat holds " + std::to_string(boat["aboard"].get<int>()));
			seated += boat["aboard"].get<int>();
		}
		int inBoats = 0;
		for (const Json& p : board["passengers"])
			inBoats += p["state"] == "seated" || p["state"] == "toSeat" ? 1 : 0;
		if (inBoats > seated)
			Fail(std::to_string(inBoats) + " passengers in or on their way to seats, " + std::to_string(seated) +
				" seats given");
	}

	std::mt19937_64 _random;
	std::unique_ptr<FakePlatform> _fake;
	FileResources _assets;
	Platform _platform;
	std::unique_ptr<World> _world;
	std::string _last;
};

std::vector<int> ShippedLevels() {
	std::vector<int> levels;
	for (int n = 1; n <= GeneralDataManager::TotalLevel; ++n)
		if (fs::exists(fs::path(QUILLROW_SOURCE_DIR) / "assets" / "LevelInfo" / ("Level_" + std::to_string(n) + ".json")))
			levels.push_back(n);
	return levels;
}

TEST(Soak, RandomPlayBreaksNoInvariant) {
	const std::uint64_t seed = static_cast<std::uint64_t>(Setting("QUILLROW_TEST_SEED", std::random_device()()));
	std::cout << "seed " << seed << " (QUILLROW_TEST_SEED repeats it)\n";
	const std::vector<int> levels = ShippedLevels();
	ASSERT_FALSE(levels.empty());
	::testing::internal::CaptureStderr();  // the fake audio has no clips, and says so
	Soak soak(seed);
	soak.Run(Setting("QUILLROW_SOAK_STEPS", 3000), levels);
	::testing::internal::GetCapturedStderr();
	std::cout << "soak: " << soak.steps << " steps over " << levels.size() << " levels (" << soak.taps
			  << " passengers moved, " << soak.presses << " buttons pressed, " << soak.restarts << " restarts, "
			  << soak.boards << " steps on a board), " << soak.failures.size() << " invariant failures\n";
	for (std::size_t i = 0; i < soak.failures.size() && i < 20; ++i)
		std::cout << "  " << soak.failures[i] << "\n";
	EXPECT_TRUE(soak.failures.empty());
}

}  // namespace
}  // namespace quillrow
