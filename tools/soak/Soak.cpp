#include "soak/Soak.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScene.h"
#include "board/BoardRules.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "engine/Interface.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "level/LevelFile.h"
#include "levels/LevelModel.h"
#include "levels/Solver.h"
#include "platform/TimeText.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DesktopPaths.h"
#include "platform/desktop/FileResources.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeScript.h"
#include "progress/AddLifePopUp.h"
#include "progress/GeneralDataManager.h"
#include "progress/LifePanel.h"
#include "ui/DailyRewardPopUp.h"
#include "ui/FreeCoinPopUp.h"
#include "ui/GameManager.h"
#include "ui/LevelCompletePopUp.h"
#include "ui/ThemePopUp.h"

namespace quillrow::soak {
namespace {

namespace fs = std::filesystem;

constexpr double Frame = 1.0 / 60.0;
constexpr int LongestStepFrames = 120;  // a step lets the game run up to two seconds
constexpr int FailuresPrinted = 20;
// Longer than any wait between two taps (a long walk, a boat leaving and the next docking).
constexpr int LongestSettleFrames = 20 * 60;
// The bot gives itself coins and lives now and then so that every price stays in reach.
constexpr int TopUpCoins = 3000;

std::uint64_t Key(const NodeId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

// --- The stored counters -------------------------------------------------------------

// What the bot did in this step, as far as the counters care.
struct StepContext {
	std::string pressed;            // the button's node name, empty when none
	bool paused = false;            // the app went to the background
	bool resumed = false;           // the app came back from the background
	int addLifePrice = -1;          // the open popups' prices when the step began
	int themePrice = -1;
};

class Soak {
public:
	explicit Soak(Options options)
		: _options(std::move(options)), _rng(_options.seed) {}

	Result Run();

private:
	// --- The app's life ---------------------------------------------------------------
	void StartApp(std::map<std::string, PrefValue, std::less<>> stored);
	void QuitAndRestart();
	void RunFrame();
	// --- Actions --------------------------------------------------------------------
	void Step();
	void OnHome();
	void OnBoard();
	void PressRandomButton();
	bool Press(Node& node);
	void AnswerAd();
	void ScriptAds();
	std::vector<Node*> PressableButtons() const;
	// --- Checks -----------------------------------------------------------------------
	void CheckBoard();
	void CheckCounters();
	void CheckCoinChange(int before, int after);
	void CheckLifeChange(int before, int after);
	void Fail(const std::string& what);
	// --- Helpers ----------------------------------------------------------------------
	int Roll(int below) { return static_cast<int>(std::uniform_int_distribution<int>(0, below - 1)(_rng)); }
	bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_rng) < p; }
	const std::vector<levels::Cell>* PlanFor(int level, bool mirror);
	void NoteRewards();

	Options _options;
	std::mt19937_64 _rng;
	std::unique_ptr<Resources> _resources;
	std::unique_ptr<FakePlatform> _fake;
	std::unique_ptr<World> _world;
	long long _frames = 0;
	long long _step = 0;
	long long _failures = 0;
	std::vector<std::string> _failureLines;
	std::set<std::string> _failedThisStep;
	long long _restarts = 0;
	long long _guidedTaps = 0;
	long long _randomTaps = 0;
	long long _presses = 0;
	long long _adsAnswered = 0;
	long long _pauses = 0;
	std::vector<int> _owed;  // the prices the last press may still take
	std::string _lastPressed;
	long long _lastPressStep = 0;
	bool _paused = false;

	// The counters as last seen in the store, and the next write to read.
	size_t _writesSeen = 0;
	int _coins = 0;
	int _lives = 0;
	StepContext _context;
	// Credits the game has offered and not yet paid: amount -> times it may still land.
	std::map<int, int> _credits;
	std::set<std::uint64_t> _rewardPopupsSeen;  // node ids
	std::set<int> _winsSeen;                    // numbers of the wins recorded
	bool _freeCoinsOffered = false;

	// The level being played and the solver's plan for it.
	int _nextLevel = 1;
	bool _guidedLevel = true;  // this level is played with the solver's taps
	bool _guided = true;       // and the plan still fits the board
	size_t _planPos = 0;
	const std::vector<levels::Cell>* _plan = nullptr;
	std::map<std::pair<int, bool>, std::optional<std::vector<levels::Cell>>> _plans;
	std::set<int> _levelsBuilt;
	std::set<int> _levelsWon;
	int _playingLevel = 0;
	int _attempts = 0;  // of the level being played, not won
	bool _boardSeenLive = false;
	int _passengerCount = -1;           // in the round being played
	int _roundLevel = 0;                // the level number the board was built for
	bool _wasInPlay = false;
};

// --- The app's life -------------------------------------------------------------------

void Soak::StartApp(std::map<std::string, PrefValue, std::less<>> stored) {
	// The wall clock goes on across a restart.
	const LocalTime now = _fake ? _fake->clock.Now() : *ParseLocalTime(ScriptDefaultClock);
	_world.reset();
	_fake = std::make_unique<FakePlatform>([this] { return static_cast<double>(_frames) * Frame; });
	_fake->prefs = FakePrefs(std::move(stored));
	_fake->clock.SetNow(now);
	_fake->audio.SetAcceptAnyClip(true);
	Platform platform = _fake->GetPlatform();
	platform.resources = _resources.get();
	_world = std::make_unique<World>(platform, _options.seed + static_cast<std::uint64_t>(_restarts));
	_writesSeen = 0;
	_paused = false;
	_rewardPopupsSeen.clear();
	_winsSeen.clear();
	_credits.clear();
	_freeCoinsOffered = false;
	_owed.clear();
	_coins = GeneralDataManager::CoinCount();
	_lives = LifePanel::LifeCount();
	_plan = nullptr;
	_wasInPlay = false;
	ScriptAds();
	BuildGameScene(*_world);
	RunFrame();
}

void Soak::QuitAndRestart() {
	if (!_paused) {
		// A phone app is quit from the background.
		GeneralDataManager::OnAppPause();
		_world->NotifyApplicationPause(true);
		_context.paused = true;
	}
	if (!GameManager::IsQuittingGame())
		GeneralDataManager::OnAppQuit();
	CheckCounters();
	const std::vector<std::pair<std::string, PrefValue>> saved = _fake->prefs.All();
	_world.reset();
	if (_fake->prefs.All() != saved)
		Fail("the store changed while the quit app went away");
	std::map<std::string, PrefValue, std::less<>> stored(saved.begin(), saved.end());
	++_restarts;
	StartApp(stored);
	// The new run reads back what the old one saved.
	const auto readsBack = [&](const char* key, int value) {
		const auto it = stored.find(key);
		if (it != stored.end() && std::holds_alternative<int>(it->second) && std::get<int>(it->second) != value)
			Fail(std::string("after a restart ") + key + " reads " + std::to_string(value) + ", saved " +
			     std::to_string(std::get<int>(it->second)));
	};
	readsBack("CoinCount", GeneralDataManager::CoinCount());
	readsBack("CurrentLevel", GeneralDataManager::CurrentLevel());
	readsBack("LoadingLevel", GeneralDataManager::LoadingLevel());
	readsBack("CurrentTheme", GeneralDataManager::CurrentTheme());
	const auto themes = stored.find("PurchaseTheme");
	if (themes != stored.end() && std::holds_alternative<std::string>(themes->second) &&
		_fake->prefs.GetString("PurchaseTheme") != std::get<std::string>(themes->second))
		Fail("after a restart the owned themes changed");
}

void Soak::RunFrame() {
	++_frames;
	_fake->clock.AdvanceSeconds(Frame);
	_world->Step(Frame);
	NoteRewards();
	CheckBoard();
	CheckCounters();
	if (GameManager::IsQuitRequested() && !GameManager::IsQuittingGame())
		QuitAndRestart();
}

// --- Actions --------------------------------------------------------------------------

void Soak::Step() {
	++_step;
	_failedThisStep.clear();
	_context = StepContext{};
	if (AddLifePopUp* popup = _world->FindFirst<AddLifePopUp>())
		_context.addLifePrice = popup->Price();
	if (ThemePopUp* popup = _world->FindFirst<ThemePopUp>())
		_context.themePrice = popup->Price();

	if (_paused) {
		// Away for a while: minutes, sometimes long enough for lives to come back.
		if (Chance(0.3))
			_fake->clock.Advance(std::chrono::seconds(Roll(3600)));
		_world->NotifyApplicationPause(false);
		_paused = false;
		_context.resumed = true;
	} else {
		const int roll = Roll(1000);
		if (roll < 6) {
			QuitAndRestart();
		} else if (roll < 20) {
			GeneralDataManager::OnAppPause();
			_world->NotifyApplicationPause(true);
			_paused = true;
			_context.paused = true;
			++_pauses;
			CheckCounters();
			return;  // a paused app runs no frames
		} else if (roll < 30) {
			ScriptAds();
		} else if (roll < 35) {
			_fake->links.SetNetworkReachable(Chance(0.7));
		} else if (roll < 45) {
			_world->QueueBackKey();
			_context.pressed = "back";
		} else if (_fake->ads.Showing() || _fake->secondAds.Showing()) {
			AnswerAd();
		} else if (GeneralDataManager::ActiveScreen() == GeneralDataManager::Screens::Home &&
		           GeneralDataManager::CurrentOpenedPopupList().empty()) {
			OnHome();
		} else if (GeneralDataManager::ActiveScreen() == GeneralDataManager::Screens::GamePlay &&
		           GeneralDataManager::CurrentOpenedPopupList().empty()) {
			OnBoard();
		} else {
			PressRandomButton();
		}
	}
	const int frames = 1 + Roll(LongestStepFrames);
	for (int i = 0; i < frames && _world; ++i)
		RunFrame();
}

void Soak::OnHome() {
	if (Chance(0.15)) {
		PressRandomButton();
		return;
	}
	// The bot's own hand in the store: the next level of the catalogue, and coins or
	// lives when they run short. The counters' record takes these as they are.
	// A level not won is played again once before the bot goes on.
	if (_playingLevel == 0 || _levelsWon.count(_playingLevel) || ++_attempts >= 2) {
		_playingLevel = _nextLevel;
		_nextLevel = _nextLevel % GeneralDataManager::TotalLevel + 1;
		_attempts = 0;
	}
	GeneralDataManager::SetCurrentLevel(_playingLevel);
	GeneralDataManager::SetLoadingLevel(_playingLevel);
	GeneralDataManager::SetIsPlayingMirror(Chance(0.3));
	if (GeneralDataManager::CoinCount() < 1000 && Chance(0.5))
		GeneralDataManager::SetCoinCount(GeneralDataManager::CoinCount() + TopUpCoins);
	if (LifePanel::LifeCount() == 0 && Chance(0.7))
		LifePanel::SetLifeCount(LifePanel::MaxLife);
	_writesSeen = _fake->prefs.Writes().size();
	_coins = GeneralDataManager::CoinCount();
	_lives = LifePanel::LifeCount();
	_guidedLevel = Chance(0.8);
	_guided = _guidedLevel;
	_plan = nullptr;
	_planPos = 0;
	_boardSeenLive = false;
	if (Node* play = _world->FindNode("HomeScreen.Play_Btn_Click"))
		Press(*play);
}

void Soak::OnBoard() {
	GamePlay3D* board = GamePlay3D::Inst();
	if (!board || !board->IsLive())
		return;
	// A guided round is disturbed now and then; a random one often.
	const int roll = Roll(_guided ? 400 : 100);
	if (roll < 6) {
		static constexpr const char* Boosters[] = {"GamePlayUI.Undo_Btn_Click", "GamePlayUI.AddWaitingPos_Btn_Click",
			"GamePlayUI.MovePlayer_Btn_Click"};
		if (Node* node = _world->FindNode(Boosters[Roll(3)]))
			Press(*node);
		return;
	}
	if (roll < 10) {
		PressRandomButton();
		return;
	}
	if (_guided && !_plan)
		_plan = PlanFor(GeneralDataManager::LoadingLevel(), GeneralDataManager::IsPlayingMirror());
	// The solver's next tap, once the board has come to rest as a patient player waits.
	if (_guided && _plan && _planPos < _plan->size()) {
		const auto settled = [](const GamePlay3D& b) {
			for (const Ref<PlayerController>& p : b.AllPlayers)
				if (p && !p->IsMoveDone)
					return false;
			const BoatController* boat = b.CurrentBoat.Get();
			return boat && boat->IsAtPos && boat->PassengerInBoat < GamePlay3D::BoatCapacity;
		};
		for (int i = 0; i < LongestSettleFrames && !settled(*board); ++i) {
			RunFrame();
			board = GamePlay3D::Inst();
			// A loss, a restart or anything else that takes the board away ends the wait.
			if (!board || !board->IsLive() || !GeneralDataManager::CurrentOpenedPopupList().empty() ||
				GeneralDataManager::ActiveScreen() != GeneralDataManager::Screens::GamePlay)
				return;
		}
		if (!settled(*board))
			return;
		const levels::Cell cell = (*_plan)[_planPos];
		for (const Ref<PlayerController>& p : board->AllPlayers)
			if (p && !p->IsSetToBoat() && p->ParentTile && p->ParentTile->X == cell.first &&
				p->ParentTile->Y == cell.second && !p->ParentTile->IsWaitingArea) {
				++_planPos;
				++_guidedTaps;
				_world->QueueTap(p->GetNode().Id());
				return;
			}
		_guided = false;  // a random action led away from the plan
	}
	if (roll < 20)
		return;  // a moment to look at the board
	// A random passenger, or, as a player aiming would, one of the docked boat's colour.
	const BoatController* docked = board->CurrentBoat.Get();
	const bool aimed = docked && Chance(0.5);
	std::vector<PlayerController*> standing;
	for (const Ref<PlayerController>& p : board->AllPlayers)
		if (p && p->ParentTile && !p->IsSetToBoat() && (!aimed || p->MyIndex == docked->MyData.color))
			standing.push_back(p.Get());
	if (!standing.empty())
		++_randomTaps, _world->QueueTap(standing[static_cast<size_t>(Roll(static_cast<int>(standing.size())))]->GetNode().Id());
}

std::vector<Node*> Soak::PressableButtons() const {
	std::vector<Node*> found;
	std::vector<Node*> stack(_world->Roots().begin(), _world->Roots().end());
	while (!stack.empty()) {
		Node* node = stack.back();
		stack.pop_back();
		if (!node->IsShownInTree())
			continue;
		for (Node* child : node->Children())
			stack.push_back(child);
		const std::string& name = node->Name();
		if (!node->button || !node->button->interactable || name.find('.') == std::string::npos ||
			name.find('_') == std::string::npos)
			continue;
		// Only what a finger could press: nothing covers it.
		if (PickInterface(*_world, LayoutRect(*_world, *node).Center()) == node)
			found.push_back(node);
	}
	std::sort(found.begin(), found.end(), [](const Node* a, const Node* b) { return Key(a->Id()) < Key(b->Id()); });
	return found;
}

void Soak::PressRandomButton() {
	const std::vector<Node*> buttons = PressableButtons();
	if (!buttons.empty())
		Press(*buttons[static_cast<size_t>(Roll(static_cast<int>(buttons.size())))]);
}

bool Soak::Press(Node& node) {
	if (!node.button || !node.button->interactable || !node.IsShownInTree())
		return false;
	if (PickInterface(*_world, LayoutRect(*_world, node).Center()) != &node)
		return false;
	_context.pressed = node.Name();
	// The price this press may take.
	const std::string& name = node.Name();
	_owed.clear();
	if (name == "GamePlayUI.Undo_Btn_Click")
		_owed.push_back(UndoPrice);
	else if (name == "GamePlayUI.AddWaitingPos_Btn_Click")
		_owed.push_back(AddPlacePrice);
	else if (name == "GamePlayUI.MovePlayer_Btn_Click")
		_owed.push_back(MovePrice);
	else if (name == "GameOverPopUp.ContinueWithCoin_Btn_Click")
		_owed.push_back(GameOverContinuePrice);
	else if (name == "AddLifePopUp.Refill_Btn_Click")
		// The refill charges for the lives missing at the press, which a life that came
		// in while the popup was open makes fewer than when it opened.
		_owed.push_back((LifePanel::MaxLife - LifePanel::LifeCount()) * RefillPrice);
	else if (name == "ThemePopUp.Coin_Btn_Click")
		_owed.push_back(_context.themePrice);
	_lastPressed = node.Name();
	++_presses;
	_lastPressStep = _step;
	_world->QueueTap(node.Id());
	return true;
}

void Soak::AnswerAd() {
	++_adsAnswered;
	const int roll = Roll(4);
	if (_fake->ads.Showing()) {
		if (roll == 0)
			_fake->ads.CloseShowing();
		else if (roll == 1)
			_fake->ads.FailShowing();
		else if (!_fake->ads.EarnShowing())
			_fake->ads.CloseShowing();
	} else if (_fake->secondAds.Showing()) {
		if (roll == 0)
			_fake->secondAds.FailShowing();
		else
			_fake->secondAds.CompleteShowing(roll == 1 ? SecondAdsShowState::Skipped : SecondAdsShowState::Completed);
	}
}

void Soak::ScriptAds() {
	const auto script = [&] {
		const int roll = Roll(10);
		const FakeAdAnswer answer = roll < 6 ? FakeAdAnswer::Fill : roll < 9 ? FakeAdAnswer::NoFill : FakeAdAnswer::Hang;
		return FakeAdScript{answer, 0.1 * (1 + Roll(30))};
	};
	for (const FakeAdSlot slot : {FakeAdSlot::Banner, FakeAdSlot::Interstitial, FakeAdSlot::Rewarded}) {
		_fake->ads.Script(slot, script());
		_fake->secondAds.Script(slot, script());
	}
}

const std::vector<levels::Cell>* Soak::PlanFor(const int level, const bool mirror) {
	auto [it, isNew] = _plans.try_emplace({level, mirror});
	if (isNew) {
		const LevelLoad load = LoadLevelFile(*_resources, level);
		if (load.Ok())
			if (const std::optional<levels::LevelModel> model =
					levels::LevelModel::Build(*load.level, mirror, GeneralDataManager::CurrentLevel())) {
				levels::Solution solution = levels::Solver::Solve(*model);
				if (solution.verdict == levels::Verdict::Winnable)
					it->second = std::move(solution.taps);
			}
	}
	return it->second ? &*it->second : nullptr;
}

// --- Checks ---------------------------------------------------------------------------

void Soak::Fail(const std::string& what) {
	// A fault seen on every frame of a step counts once for the step.
	if (!_failedThisStep.insert(what).second)
		return;
	++_failures;
	if (_failures <= FailuresPrinted)
		_failureLines.push_back("step " + std::to_string(_step) + " (level " + std::to_string(_playingLevel) +
		                        "): " + what + " (last press " + _lastPressed + " at step " +
		                        std::to_string(_lastPressStep) + ")");
}

void Soak::CheckBoard() {
	GamePlay3D* board = GamePlay3D::Inst();
	// The board is checked while it is in play: built, live and on screen.
	const bool inPlay = board && board->IsLive() && board->GetPathfinding() && board->GetNode().IsShownInTree();
	const bool newRound = inPlay && !_wasInPlay;
	_wasInPlay = inPlay;
	if (!inPlay)
		return;
	if (newRound) {
		// The next level, a retry or a restart: a new count, and the plan from its start.
		_passengerCount = -1;
		_roundLevel = GeneralDataManager::CurrentLevel();
		_plan = nullptr;
		_planPos = 0;
		_guided = _guidedLevel;
	}
	if (!_boardSeenLive) {
		_boardSeenLive = true;
		_levelsBuilt.insert(GeneralDataManager::LoadingLevel());
	}
	// Seats: every seat given once, to a passenger that has it.
	std::set<const PlayerController*> seated;
	for (const Ref<BoatController>& boat : board->Boats()) {
		if (!boat)
			continue;
		if (boat->PassengerInBoat > GamePlay3D::BoatCapacity ||
			static_cast<int>(boat->Passengers().size()) != boat->PassengerInBoat)
			Fail("boat " + std::to_string(board->BoatIndex(*boat)) + " counts " +
			     std::to_string(boat->PassengerInBoat) + " aboard but holds " +
			     std::to_string(boat->Passengers().size()));
		for (const Ref<PlayerController>& p : boat->Passengers())
			if (p && !seated.insert(p.Get()).second)
				Fail("a seat was given twice to the same passenger");
	}
	// A seat holds one passenger: those sitting down sit on different seats.
	std::set<const Node*> seatsTaken;
	for (const PlayerController* p : seated)
		if (p->IsSetToBoat() && p->IsMoveDone && !seatsTaken.insert(p->GetNode().Parent()).second)
			Fail("two passengers sit on the same seat");
	// No passenger is lost or made: those out on the board or in boats and those
	// still inside tunnels add up to the level's count throughout the round.
	int count = 0;
	for (const Ref<PlayerController>& ref : board->AllPlayers)
		count += ref ? 1 : 0;
	for (const Ref<FloorTileController>& ref : board->AllFloor)
		if (ref && ref->HasTunnel())
			count += ref->TunnelCount();
	if (_passengerCount < 0)
		_passengerCount = count;
	else if (count != _passengerCount)
		Fail("the round began with " + std::to_string(_passengerCount) + " passengers and has " +
		     std::to_string(count));
	// Places: one each, and at most one passenger standing still on a cell.
	std::map<const FloorTileController*, int> standing;
	int walkingToSlot = 0;
	for (const Ref<PlayerController>& ref : board->AllPlayers) {
		const PlayerController* p = ref.Get();
		if (!p)
			continue;
		const FloorTileController* tile = p->ParentTile.Get();
		const bool hasSeat = seated.count(p) != 0;
		// From a waiting slot a passenger walks with its seat and is set to the boat
		// when it sits down; from the board it is set to the boat as it leaves.
		if (p->IsSetToBoat() && !hasSeat)
			Fail("a passenger on its way to a seat has none");
		if (hasSeat && !p->IsSetToBoat() && (tile || p->IsMoveDone))
			Fail("a passenger with a seat is not on its way to it");
		if (p->IsSetToBoat() && tile)
			Fail("a passenger with a seat still stands on cell (" + std::to_string(tile->X) + ", " +
			     std::to_string(tile->Y) + ")");
		if (!p->IsSetToBoat() && !tile) {
			if (p->IsMoveDone)
				Fail("a passenger stands nowhere");
			else
				++walkingToSlot;
		}
		if (tile && p->IsMoveDone) {
			if (++standing[tile] > 1)
				Fail("two passengers stand on cell (" + std::to_string(tile->X) + ", " + std::to_string(tile->Y) + ")");
		}
		if (tile && !p->IsMoveDone && !p->IsFromTunnel && tile->IsWaitingArea)
			Fail("a passenger walks while holding a waiting slot");
	}
	// Walkability: a cell a passenger holds is closed; a free floor cell is open.
	std::set<const FloorTileController*> held;
	for (const Ref<PlayerController>& ref : board->AllPlayers)
		if (ref && ref->ParentTile)
			held.insert(ref->ParentTile.Get());
	int closedFreeSlots = 0;
	std::string closedWhere;
	for (const Ref<FloorTileController>& ref : board->AllFloor) {
		const FloorTileController* tile = ref.Get();
		if (!tile)
			continue;
		const bool walkable = board->IsWalkable(tile->X, tile->Y);
		const bool isHeld = held.count(tile) != 0;
		const std::string where = "(" + std::to_string(tile->X) + ", " + std::to_string(tile->Y) + ")";
		if (isHeld && walkable)
			Fail("cell " + where + " is held by a passenger but walkable");
		if (tile->Y == 2 && !walkable)
			Fail("exit-row cell " + where + " is closed");
		if (tile->Y >= 3 && !isHeld && !tile->HasTunnel() && !walkable)
			Fail("free cell " + where + " is not walkable");
		if (tile->HasTunnel() && walkable)
			Fail("tunnel cell " + where + " is walkable");
		if (tile->IsWaitingArea && !tile->IsDisable && !isHeld && !walkable) {
			const int column = tile->X - BoardRules::WaitingColumnStart(board->GridWidth());
			// The end slots open at levels 75 and 150, as the board was built (a win
			// counts the next level while the board is still shown).
			const int level = _roundLevel;
			const bool locked = tile->Y == 0 && ((column == 0 && level < 75) || (column == 6 && level < 150));
			if (!locked) {
				++closedFreeSlots;
				closedWhere += " " + where;
			}
		}
	}
	// A slot is closed for a passenger walking to it from the moment it sets off.
	int walkingToBoat = 0;
	for (const Ref<PlayerController>& ref : board->AllPlayers)
		if (ref && !ref->IsSetToBoat() && !ref->ParentTile && seated.count(ref.Get()))
			++walkingToBoat;
	if (closedFreeSlots != walkingToSlot - walkingToBoat)
		Fail(std::to_string(closedFreeSlots) + " free waiting slots are closed while " +
		     std::to_string(walkingToSlot - walkingToBoat) + " passengers walk to one" + closedWhere);
}

void Soak::NoteRewards() {
	// Every reward the game puts on screen may land twice (once more when doubled).
	// A win pays its reward as the last boat leaves, before its popup opens.
	const auto noteWin = [&](int reward) {
		_credits[reward] += 2;
		_levelsWon.insert(_playingLevel);
	};
	if (const std::optional<LevelCompletePopUp::Win> win = LevelCompletePopUp::WaitingWin())
		if (_winsSeen.insert(win->number).second)
			noteWin(win->reward);
	if (const LevelCompletePopUp* popup = _world->FindFirst<LevelCompletePopUp>())
		if (_rewardPopupsSeen.insert(Key(popup->GetNode().Id())).second &&
			(popup->WinNumber() == 0 || _winsSeen.insert(popup->WinNumber()).second))
			noteWin(popup->LevelRewardValue());
	if (const DailyRewardPopUp* popup = _world->FindFirst<DailyRewardPopUp>())
		if (popup->Reward() > 0 && _rewardPopupsSeen.insert(Key(popup->GetNode().Id())).second)
			_credits[popup->Reward()] += 2;
	if (_world->FindFirst<FreeCoinPopUp>())
		_freeCoinsOffered = true;
}

void Soak::CheckCounters() {
	const std::vector<FakePrefs::Write>& writes = _fake->prefs.Writes();
	for (; _writesSeen < writes.size(); ++_writesSeen) {
		const FakePrefs::Write& write = writes[_writesSeen];
		if (!std::holds_alternative<int>(write.value))
			continue;
		const int value = std::get<int>(write.value);
		if (write.key == "CoinCount") {
			CheckCoinChange(_coins, value);
			_coins = value;
		} else if (write.key == "LifeCount") {
			CheckLifeChange(_lives, value);
			_lives = value;
		}
	}
}

void Soak::CheckCoinChange(const int before, const int after) {
	const int change = after - before;
	if (change == 0)
		return;
	if (after < 0)
		Fail("the coins fell below zero: " + std::to_string(after));
	const std::string& pressed = _context.pressed;
	const auto pressedOf = [&](std::string_view owner) { return pressed.rfind(owner, 0) == 0; };
	if (change < 0) {
		// Each press pays at most one price, its own; the continue pays once the
		// interstitial it waits for has closed, so a price stays owed until the next press.
		const int spent = -change;
		const auto owed = std::find(_owed.begin(), _owed.end(), spent);
		if (owed == _owed.end())
			Fail("the coins went down by " + std::to_string(spent) + " after " +
			     (pressed.empty() ? std::string("no press") : pressed));
		else
			_owed.erase(owed);
		if (spent > before)
			Fail("a spend of " + std::to_string(spent) + " was taken from a balance of " + std::to_string(before));
		return;
	}
	// The move booster gives its price back when it finds no passenger to move.
	if (pressedOf("GamePlayUI.MovePlayer") && change == MovePrice)
		return;
	if (change == FreeCoins && _freeCoinsOffered)
		return;
	auto it = _credits.find(change);
	if (it != _credits.end() && it->second > 0) {
		--it->second;
		return;
	}
	Fail("the coins went up by " + std::to_string(change) + " with no reward of that size on offer");
}

void Soak::CheckLifeChange(const int before, const int after) {
	const int change = after - before;
	if (change == 0)
		return;
	if (after < 0 || after > LifePanel::MaxLife)
		Fail("the lives read " + std::to_string(after));
	const std::string& pressed = _context.pressed;
	const auto pressedOf = [&](std::string_view owner) { return pressed.rfind(owner, 0) == 0; };
	if (change == -1) {
		// A pause inside a begun level, or leaving one by retry, home or restart.
		if (_context.paused || pressedOf("GameOverPopUp.") || pressedOf("PausePopUp.") || pressed == "back")
			return;
		Fail("a life was taken after " + (pressed.empty() ? std::string("no press") : pressed));
		return;
	}
	// One life at a time: the timer, the return from a pause, a start, an ad.
	if (change == 1)
		return;
	// Back from the background on a begun level: the life taken while away returns
	// with the one that fell due meanwhile.
	if (change == 2 && _context.resumed)
		return;
	// The refill to full, at the price fixed when its popup opened (a life may have
	// come from the timer since); the coins' record checks that price was paid.
	if (change > 1 && after == LifePanel::MaxLife && pressed == "AddLifePopUp.Refill_Btn_Click" &&
		_context.addLifePrice >= 0)
		return;
	Fail("the lives went from " + std::to_string(before) + " to " + std::to_string(after) + " after " +
	     (pressed.empty() ? std::string("no press") : pressed));
}

// --- The run --------------------------------------------------------------------------

Result Soak::Run() {
	Result result;
	result.seed = _options.seed;
	std::string missing;
	const std::optional<fs::path> data =
		DataFolder::Find(DesktopPaths::ExecutableDir(""), _options.dataDir.string(), missing);
	if (!data) {
		result.setupError = missing;
		return result;
	}
	_resources = std::make_unique<FileResources>(*data);
	const auto began = std::chrono::steady_clock::now();
	const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
	const auto timeIsUp = [&] { return _options.steps > 0 ? _step >= _options.steps : elapsed() >= _options.seconds; };
	StartApp({});
	while (!timeIsUp())
		Step();
	result.steps = _step;
	result.frames = _frames;
	result.wallSeconds = elapsed();
	result.restarts = _restarts;
	result.levelsBuilt = static_cast<long long>(_levelsBuilt.size());
	result.levelsWon = static_cast<long long>(_levelsWon.size());
	result.solverTaps = _guidedTaps;
	result.randomTaps = _randomTaps;
	result.presses = _presses;
	result.adsAnswered = _adsAnswered;
	result.pauses = _pauses;
	result.failures = _failures;
	result.failureLines = _failureLines;
	return result;
}

}  // namespace

Result Run(const Options& options) { return Soak(options).Run(); }

std::string Summary(const Result& r) {
	const auto n = [](long long v) { return std::to_string(v); };
	return "seed " + std::to_string(r.seed) + ": " + n(r.steps) + " steps, " + n(r.frames) + " frames (" +
	       n(static_cast<long long>(static_cast<double>(r.frames) * Frame)) + " s of play) in " +
	       n(static_cast<long long>(r.wallSeconds)) + " s, " + n(r.restarts) + " restarts, " + n(r.levelsBuilt) +
	       " levels built, " + n(r.levelsWon) + " won; " + n(r.solverTaps) + " solver taps, " + n(r.randomTaps) +
	       " random taps, " + n(r.presses) + " button presses, " + n(r.adsAnswered) + " ads answered, " +
	       n(r.pauses) + " pauses; " + n(r.failures) + " invariant failures";
}

}  // namespace quillrow::soak
