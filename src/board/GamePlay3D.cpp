#include "board/GamePlay3D.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/PlayerController.h"
#include "boosters/GamePlayUI.h"
#include "engine/Camera.h"
#include "facts/Toast.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/LevelCompletePopUp.h"

namespace quillrow {
namespace {

// The unlock levels of the two end slots of the first waiting row.
constexpr int FirstSlotUnlock = 75;
constexpr int LastSlotUnlock = 150;
// Scene pitch of one cell, in x and in z.
constexpr float CellPitch = 1.5f;
// A construction that keeps moving tunnel exits back and forth is let go on after
// this many passes per tunnel, so a level that cannot settle still goes live.
constexpr int ExitPassesPerTunnel = 4;

}  // namespace

PathBroadcast& GamePlay3D::PathDel() { return PathBroadcast::Of(World::Running()); }

// --- Screen life ----------------------------------------------------------------

void GamePlay3D::OnEnable() {
	_logValue = BoardRules::LogValue(GetWorld().CanvasSize().x);
	StartGenerateLevel();
}

void GamePlay3D::OnDisable() {
	// The engine has stopped this component's routines already (construction,
	// game-over and level-complete routines). When the app quits the scene goes
	// as a whole and nothing new is begun.
	if (GameManager::IsQuittingGame())
		return;
	// Left between the win and its popup: the counter shows the reward at once.
	LevelCompletePopUp::ShowWaitingWin();
	for (const Ref<Node>& obj : _generatedObj)
		if (Node* node = obj.Get())
			GetWorld().DestroyNow(*node);
	_generateRoutine = 0;
}

void GamePlay3D::StartGenerateLevel() {
	// Two constructions at once would each build a board; the newer one wins.
	if (_generateRoutine != 0)
		GetWorld().StopRoutine(_generateRoutine);
	_generateRoutine = 0;
	_generateRoutine = StartRoutine(GenerateLevel());
}

// --- Construction ---------------------------------------------------------------

Routine GamePlay3D::GenerateLevel() {
	// Stage 0: forget the old board and read the level.
	ResetLevel();
	_buildStarted = true;
	// The caption names the level now being built (a won board kept its own).
	if (GamePlayUI* ui = GamePlayUI::Inst())
		ui->SetUIText();
	if (!GeneralDataManager::LoadLevel()) {
		// The file is missing or damaged: the loader has said so. The board stays
		// empty; the player can still leave it.
		_waitingReach.reset();
		_pathfinding.reset();
		_gridWidth = 0;
		co_return;
	}
	const std::shared_ptr<const LevelInfo> level = GeneralDataManager::CurrentLevelData();
	co_await NextFixedTick();

	// Stage 1: the build.
	BuildBoard(*level);
	co_await NextFixedTick();

	// Stage 2.
	co_await NextFixedTick();

	// Stage 3: tunnels that chose the same exit are pulled apart, one change per tick.
	const int passLimit = ExitPassesPerTunnel * static_cast<int>(TunnelFloor.size()) + 1;
	for (int pass = 0;; ++pass) {
		std::vector<FloorTileController*> shared;
		for (size_t i = 0; i < TunnelFloor.size(); ++i) {
			FloorTileController* exit = TunnelFloor[i].second.Get();
			if (!exit || std::find(shared.begin(), shared.end(), exit) != shared.end())
				continue;
			for (size_t j = i + 1; j < TunnelFloor.size(); ++j)
				if (TunnelFloor[j].second.Get() == exit) {
					shared.push_back(exit);
					break;
				}
		}
		if (shared.empty() || pass >= passLimit) {
			co_await NextFixedTick();
			break;
		}
		bool moved = false;
		for (FloorTileController* exit : shared) {
			for (size_t i = 0; i < TunnelFloor.size() && !moved; ++i) {
				FloorTileController* tunnel = TunnelFloor[i].first.Get();
				if (TunnelFloor[i].second.Get() != exit || !tunnel)
					continue;
				if (tunnel->IsTunnelChangeable() && tunnel->ChangeTunnelFace(*exit))
					moved = true;
			}
			if (moved)
				break;
		}
		co_await NextFixedTick();
		if (!moved)
			break;
	}

	// Stage 4: the board goes live. Every exit gets its first passenger (tunnels in
	// TunnelFloor order, which is board order); where tunnels share an exit only the
	// first of them puts one there, the others wait for their turn.
	std::vector<Ref<FloorTileController>> exits;
	for (const auto& entry : TunnelFloor)
		if (entry.second && std::find(exits.begin(), exits.end(), entry.second) == exits.end())
			exits.push_back(entry.second);
	for (const Ref<FloorTileController>& exit : exits)
		if (exit)
			RefillTunnelExit(*exit);
	const std::vector<Ref<PlayerController>> players = AllPlayers;
	for (const Ref<PlayerController>& p : players)
		if (p)
			p->CheckAround();
	_isLive = true;
	if (GamePlayUI* ui = GamePlayUI::Inst())
		ui->SetUIText();
	_canCheck = true;
	if (PathDel().HasSubscribers())
		PathDel().Invoke();
	co_await Seconds(RatePopupDelay);

	// Stage 5.
	if (GameManager* gm = GameManager::Inst())
		gm->Show_Rate_Popup();
}

void GamePlay3D::ResetLevel() {
	for (const Ref<Node>& effect : levelCompPart)
		if (effect)
			effect->ClearEffect();
	// A loss still pending from the old board must not open its popup over the new one.
	if (_gameOverRoutine != 0)
		GetWorld().StopRoutine(_gameOverRoutine);
	_gameOverRoutine = 0;
	CurrentBoat = nullptr;
	IsGameStart = false;
	_canCheck = false;
	_isLive = false;
	_wonLevel = 0;
	_generatedObj.clear();
	_addPlacePowerObj.clear();
	AllFloor.clear();
	TunnelFloor.clear();
	_allBoat.clear();
	AllPlayers.clear();
	// Destroyed at once rather than at the end of the frame: nothing of the old board
	// (a walk finishing, a boat arriving) may act on the new one's lists.
	for (const Ref<Node>& parent : {playerParent, boatParent}) {
		if (!parent)
			continue;
		for (int i = parent->ChildCount() - 1; i >= 0; --i)
			GetWorld().DestroyNow(*parent->Child(i));
	}
	_hand = nullptr;
	if (boatParent)
		boatParent->SetLocalPosition(BoardRules::BoatParentPosition(GeneralDataManager::CurrentTheme()));
}

FloorTileController& GamePlay3D::CreateTile(const glm::vec3& localPosition) {
	Node& node = GetWorld().Instantiate(tileForPlayer, playerParent.Get(), "Tile");
	node.SetLocalPosition(localPosition);
	FloorTileController* tile = node.GetComponent<FloorTileController>();
	if (!tile)
		tile = &node.AddComponent<FloorTileController>();
	AllFloor.emplace_back(tile);
	_generatedObj.emplace_back(&node);
	return *tile;
}

void GamePlay3D::BuildBoard(const LevelInfo& level) {
	// The grid.
	const int W = level.BoardWidth();
	_gridWidth = W;
	_waitingReach.reset();
	_pathfinding = std::make_unique<Pathfinding>(W, level.GridHeight());
	_waitingReach = std::make_unique<WaitingAreaReach>(*_pathfinding, W);
	const int currentLevel = GeneralDataManager::CurrentLevel();
	_builtLevel = currentLevel;

	// Camera and effects.
	PlaceCamera(level);

	// Waiting area: the first row, with its end slots locked until levels 75 and 150.
	const int c0 = BoardRules::WaitingColumnStart(W);
	for (int j = 0; j < BoardRules::WaitingSlots; ++j) {
		FloorTileController& tile = CreateTile({-4.5f + CellPitch * j, 0, 0});
		const int unlockNum = j == 0 ? FirstSlotUnlock : j == 6 ? LastSlotUnlock : 1;
		tile.SetThis(c0 + j, 0, true, false, unlockNum);
		SetWalkable(c0 + j, 0, currentLevel >= unlockNum);
	}
	// The extra row, hidden until the extra-place booster opens it.
	for (int j = 0; j < BoardRules::WaitingSlots; ++j) {
		FloorTileController& tile = CreateTile({-4.5f + CellPitch * j, 0, -CellPitch});
		_addPlacePowerObj.emplace_back(&tile);
		tile.SetThis(c0 + j, 1, true, true, 1);
		SetWalkable(c0 + j, 1, true);
	}
	// The exit row: an invisible walkway across the board.
	for (int x = 0; x < W; ++x) {
		FloorTileController& tile = CreateTile({-0.75f * (W - 1) + CellPitch * x, 0, -3});
		tile.SetThis(x, 2, false, true, 1);
		SetWalkable(x, 2, true);
	}

	// The level's rows.
	const std::vector<CellMatrixClass>& rows = level.GetCellData(GeneralDataManager::IsPlayingMirror());
	for (size_t r = 0; r < rows.size(); ++r) {
		const int y = LevelInfo::BoardRow(static_cast<int>(r));
		const std::vector<PassengerClass>& cells = rows[r].cellArray;
		const int S = static_cast<int>(cells.size());
		const int c = LevelInfo::RowOffset(W, S);
		for (int x = 0; x < W; ++x)
			if (x < c || x >= c + S)
				SetWalkable(x, y, false);
		for (int j = 0; j < S; ++j) {
			const PassengerClass& cell = cells[static_cast<size_t>(j)];
			const int x = c + j;
			if (cell.isDisabled) {
				SetWalkable(x, y, false);
				continue;
			}
			FloorTileController& tile = CreateTile({-0.75f * (S - 1) + CellPitch * j, 0, -CellPitch * y});
			tile.SetThis(x, y, false, false, 1);
			if (cell.isTunnel) {
				GetWorld().Instantiate(tunnelTemplate, &tile.GetNode(), "Tunnel");
				tile.SetForTunnel(cell.passengers);
			} else if (!cell.passengers.empty()) {
				const ColorClass& p = cell.passengers.front();
				GetNewPlayer(tile, p.color, p.isReserved, p.isSecret, p.isChained);
			}
			SetWalkable(x, y, tile.GetNode().ChildCount() == 0);
		}
	}

	// Level rows the layout leaves out have no floor at all: nobody may walk there.
	for (int y = LevelInfo::BoardRow(static_cast<int>(rows.size())); y < level.GridHeight(); ++y)
		for (int x = 0; x < W; ++x)
			SetWalkable(x, y, false);

	// The boats, queued left of the dock. A theme beyond the shipped boat models
	// (a stored index from a later version, say) sails the last model rather than none.
	const int theme = GeneralDataManager::CurrentTheme();
	const Template boatTemplate = boatTemplates.empty()
		? Template{}
		: boatTemplates[static_cast<size_t>(std::clamp(theme, 0, static_cast<int>(boatTemplates.size()) - 1))];
	for (size_t i = 0; i < level.busConfigs.size(); ++i) {
		Node& node = GetWorld().Instantiate(boatTemplate, boatParent.Get(), "Boat");
		BoatController* boat = node.GetComponent<BoatController>();
		if (!boat)
			boat = &node.AddComponent<BoatController>();
		if (i == 0)
			CurrentBoat = boat;
		_allBoat.emplace_back(boat);
		_generatedObj.emplace_back(&node);
		boat->SetThis(level.busConfigs[i]);
		node.SetLocalPosition({static_cast<float>(i + 1) * BoatGap, 0, 0});
	}

	// Level 1 teaches the first taps.
	if (currentLevel == 1) {
		CurrentClickableForTutorial = {2, 3};
		Node& hand = GetWorld().Instantiate(tutorialObj, playerParent.Get(), "TutorialHand");
		_hand = &hand;
		hand.SetLocalPosition({-1.5f, 2.2f, -6});
	}

	MoveNextBoat(-1);

	const std::vector<Ref<FloorTileController>> floor = AllFloor;
	for (const Ref<FloorTileController>& tile : floor)
		if (tile)
			tile->FindTunnelFace();
}

void GamePlay3D::PlaceCamera(const LevelInfo& level) {
	GameManager* gm = GameManager::Inst();
	Node* cam = gm ? gm->mainCam.Get() : nullptr;
	const float canvasWidth = GetWorld().CanvasSize().x;
	const float pitch = BoardRules::CameraPitch(level.BoardWidth(), level.gridY);
	const float size = BoardRules::OrthographicSize(level.BoardWidth(), level.gridY, canvasWidth);
	if (cam) {
		cam->SetLocalEuler({pitch, 0, 0});
		if (auto* camera = cam->GetComponent<Camera>())
			camera->orthographicSize = size;
		// Centre the view on the middle of the board, from the dock down to the last
		// level row; the camera stands back along its own view direction.
		const float farZ = -CellPitch * static_cast<float>(level.GridHeight() - 1);
		const float nearZ = 4.5f;
		const glm::vec3 centre{0, 0, (farZ + nearZ) / 2};
		const glm::vec3 forward = glm::vec3(glm::mat4_cast(EulerToQuat({pitch, 0, 0})) * glm::vec4(0, 0, 1, 0));
		cam->SetWorldPosition(centre - forward * 60.0f);
	}
	const float p = _logValue * size / 12;
	for (size_t i = 0; i < levelCompPart.size(); ++i)
		if (Node* effect = levelCompPart[i].Get()) {
			glm::vec3 pos = effect->LocalPosition();
			pos.x = i == 0 ? p : -p;
			effect->SetLocalPosition(pos);
		}
}

PlayerController& GamePlay3D::GetNewPlayer(FloorTileController& parent, const int color, const bool isReserve,
	const bool isSecret, const bool isChained) {
	Node& node = GetWorld().Instantiate(player, &parent.GetNode(), "Passenger");
	PlayerController* p = node.GetComponent<PlayerController>();
	if (!p)
		p = &node.AddComponent<PlayerController>();
	AllPlayers.emplace_back(p);
	p->SetThis(color, parent, isReserve, isSecret, isChained);
	return *p;
}

// --- Boats ----------------------------------------------------------------------

void GamePlay3D::MoveNextBoat(const int index) {
	const int count = static_cast<int>(_allBoat.size());
	if (index + 1 >= count)
		return;
	for (int k = index + 2; k < count; ++k)
		if (BoatController* boat = _allBoat[static_cast<size_t>(k)].Get())
			boat->MoveForward(static_cast<float>(k - index - 1) * BoatGap);
	if (BoatController* next = _allBoat[static_cast<size_t>(index + 1)].Get())
		next->OnBoatArrive();
}

void GamePlay3D::OnBoatFull(const int index) {
	const int count = static_cast<int>(_allBoat.size());
	if (index < 0 || index >= count)
		return;
	if (index == count - 1) {
		if (IsLevelComplete())
			StartRoutine(OnLevelComplete());
		else
			ShowToast("Error");
		return;
	}
	CurrentBoat = _allBoat[static_cast<size_t>(index + 1)];
	_canCheck = true;
}

bool GamePlay3D::IsBoatArrive(const int myIndex) const {
	const BoatController* boat = CurrentBoat.Get();
	return boat && myIndex == boat->MyData.color && boat->IsAtPos && boat->PassengerInBoat != BoatCapacity;
}

bool GamePlay3D::CanBoardCurrentBoat(const PlayerController& p) const {
	const BoatController* boat = CurrentBoat.Get();
	if (!boat)
		return false;
	BoardingQuery q;
	q.passengerColor = p.MyIndex;
	q.passengerReserved = p.IsReserve;
	q.boatColor = boat->MyData.color;
	q.boatAtPos = boat->IsAtPos;
	q.passengersInBoat = boat->PassengerInBoat;
	q.reservedCount = boat->MyData.reservedCount;
	q.reservedAboard = boat->ReservedAboard();
	return BoardRules::CanBoard(q);
}

void GamePlay3D::BoardWaitingPassengers() {
	// A snapshot: boarding does not add or remove passengers, but a walk's callbacks
	// may, and this must not see a list that moves under it.
	const std::vector<Ref<PlayerController>> players = AllPlayers;
	for (const Ref<PlayerController>& p : players)
		if (PlayerController* passenger = p.Get())
			passenger->BoardFromWaitingArea();
}

int GamePlay3D::BoatIndex(const BoatController& boat) const {
	for (size_t i = 0; i < _allBoat.size(); ++i)
		if (_allBoat[i].Get() == &boat)
			return static_cast<int>(i);
	return -1;
}

// --- Taps and walks ---------------------------------------------------------------

bool GamePlay3D::OnPlayerClick(PlayerController& p, FloorTileController& cell) {
	if (!CanBoardCurrentBoat(p) || !_pathfinding)
		return PlayerToWaitingArea(p, cell);

	if (GeneralDataManager::CurrentLevel() == 1) {
		CurrentClickableForTutorial = BoardRules::NextTutorialCell(CurrentClickableForTutorial);
		if (Node* hand = _hand.Get()) {
			hand->SetLocalPosition(BoardRules::HandPosition(CurrentClickableForTutorial));
			if (BoardRules::IsTutorialOver(CurrentClickableForTutorial)) {
				GetWorld().DestroyNow(*hand);
				_hand = nullptr;
			}
		}
	}

	const auto path = BoardRules::FindExitPath(*_pathfinding, _gridWidth, cell.X, cell.Y);
	if (!path) {
		ShowToast("Not Movable!");
		PlaySound("Blocked");
		return false;
	}
	std::vector<glm::vec3> points = GetPosListForMove(*path);
	const auto [seat, boardingPoint] = CurrentBoat->GetEmptySeat(p);
	points.push_back(moveToBoatObj ? moveToBoatObj->WorldPosition() : glm::vec3(0));
	points.push_back(boardingPoint);
	Node& seatNode = seat ? *seat : CurrentBoat->GetNode();
	points.push_back(seatNode.WorldPosition());
	SetWalkable(cell.X, cell.Y, true);
	const double time = static_cast<double>(points.size()) * TimeMultiplier;
	p.MovePlayerToSeat(std::move(points), seatNode, time);
	return true;
}

std::vector<glm::vec3> GamePlay3D::GetPosListForMove(const std::vector<PathNode*>& path) const {
	std::vector<BoardCell> cells;
	cells.reserve(path.size());
	for (const PathNode* node : path)
		cells.emplace_back(node->X, node->Y);
	std::vector<glm::vec3> points;
	for (const BoardCell& c : BoardRules::WalkedCells(cells))
		if (const FloorTileController* tile = FindTile(c.first, c.second))
			points.push_back(tile->GetNode().WorldPosition());
	return points;
}

bool GamePlay3D::PlayerToWaitingArea(PlayerController& p, FloorTileController& cell) {
	// A cell that reaches no waiting cell at all would fail every search below.
	if (_pathfinding && _waitingReach && _waitingReach->CanReach(cell.X, cell.Y)) {
		for (int y = 0; y <= 1; ++y) {
			for (int x = 0; x < _gridWidth; ++x) {
				if (!BoardRules::IsWaitingColumn(_gridWidth, x))
					continue;
				PathNode* node = _pathfinding->GetGrid().GetGridObject(x, y);
				if (!node || !node->IsWalkable)
					continue;
				// A disabled slot is passed over whether or not a path leads there, so it
				// is ruled out before the search: the closed extra row would otherwise
				// cost seven searches on every tap once the first row is full.
				FloorTileController* slot = FindTile(x, y);
				if (!slot || slot->IsDisable)
					continue;
				const auto path = _pathfinding->FindPath(cell.X, cell.Y, x, y);
				if (!path)
					continue;
				_pathfinding->SetWalkable(x, y, false);
				std::vector<glm::vec3> points = GetPosListForMove(*path);
				points.push_back(slot->GetNode().WorldPosition());
				SetWalkable(cell.X, cell.Y, true);
				const double time = static_cast<double>(points.size()) * TimeMultiplier;
				p.MovePlayerToWaitingArea(std::move(points), *slot, time);
				return true;
			}
		}
	}
	ShowToast("Not Movable!");
	PlaySound("Blocked");
	return false;
}

bool GamePlay3D::CanPlayerMoveToWaitingArea(const FloorTileController& cell) {
	// The same answer as searching from the cell to each walkable waiting cell in
	// turn, read from one flood of the board (see WaitingAreaReach).
	return _waitingReach && _waitingReach->CanReach(cell.X, cell.Y);
}

bool GamePlay3D::IsPassengerIsOnWaitingArea(const FloorTileController* cell) const {
	return cell && cell->Y < 2 && !IsWalkable(cell->X, cell->Y);
}

bool GamePlay3D::IsWalkable(const int x, const int y) const {
	if (!_pathfinding)
		return false;
	const PathNode* node = _pathfinding->GetGrid().GetGridObject(x, y);
	return node && node->IsWalkable;
}

void GamePlay3D::SetWalkable(const int x, const int y, const bool value) {
	if (!_pathfinding)
		return;
	_pathfinding->SetWalkable(x, y, value);
	// A slot freed at the last moment (a waiting passenger boarding, an undo)
	// withdraws a loss that has not reached its popup yet.
	if (_gameOverRoutine != 0 && !IsGameOver()) {
		GetWorld().StopRoutine(_gameOverRoutine);
		_gameOverRoutine = 0;
		_canCheck = true;
	}
}

// --- Outcome --------------------------------------------------------------------

void GamePlay3D::Update() {
	if (!_canCheck)
		return;
	if (IsGameOver()) {
		_gameOverRoutine = StartRoutine(OnGameOver());
		_canCheck = false;
		return;
	}
	BoatController* boat = CurrentBoat.Get();
	if (boat && boat->PassengerInBoat == BoatCapacity && boat->IsAllPassengersArrived()) {
		boat->OnBoatFull();
		_canCheck = false;
	}
}

bool GamePlay3D::IsGameOver() const {
	for (const Ref<FloorTileController>& tile : AllFloor) {
		const FloorTileController* t = tile.Get();
		if (t && t->IsWaitingArea && IsWalkable(t->X, t->Y) && !t->IsDisable)
			return false;
	}
	return true;
}

bool GamePlay3D::IsWon() const { return !_allBoat.empty() && IsLevelComplete(); }

bool GamePlay3D::IsLevelComplete() const {
	for (const Ref<BoatController>& boat : _allBoat)
		if (!boat || boat->PassengerInBoat != BoatCapacity)
			return false;
	return true;
}

// --- Boosters ----------------------------------------------------------------------

namespace {

// Entries of the extra row, in column order: stage 1 is the middle three, stage 2
// the two beside them, stage 3 the outer two.
constexpr size_t MiddleEntry = 2;
constexpr size_t InnerEntry = 1;

bool IsDisabled(const std::vector<Ref<FloorTileController>>& row, size_t i) {
	const FloorTileController* tile = i < row.size() ? row[i].Get() : nullptr;
	return tile && tile->IsDisable;
}

}  // namespace

bool GamePlay3D::CanUseAddPower(const bool isGameOver) const {
	if (_addPlacePowerObj.size() < 2)
		return false;  // no board built
	const bool firstTwoStagesOnly = !isGameOver && GeneralDataManager::CurrentLevel() < AllStagesFromLevel;
	const size_t first = firstTwoStagesOnly ? 1 : 0;
	const size_t last = firstTwoStagesOnly ? _addPlacePowerObj.size() - 1 : _addPlacePowerObj.size();
	for (size_t i = first; i < last; ++i)
		if (IsDisabled(_addPlacePowerObj, i))
			return true;
	return false;
}

void GamePlay3D::AddWaitingArea() {
	// Room on a board already won would be paid for nothing (and would re-arm the
	// round check over a boat that is leaving).
	if (IsWon())
		return;
	IsGameStart = true;
	PlaySound("AddPlace");
	size_t first = 0;
	size_t last = _addPlacePowerObj.size();
	if (IsDisabled(_addPlacePowerObj, MiddleEntry)) {
		first = MiddleEntry;
		last = MiddleEntry + 3;
	} else if (IsDisabled(_addPlacePowerObj, InnerEntry)) {
		first = InnerEntry;
		last = _addPlacePowerObj.size() - InnerEntry;
	}
	for (size_t i = first; i < last && i < _addPlacePowerObj.size(); ++i)
		if (FloorTileController* tile = _addPlacePowerObj[i].Get())
			tile->SetOnPower();
	_canCheck = true;
	// A loss already waiting for the docked boat and its pause is withdrawn when the
	// new slots give the player room again, as a slot freed by boarding withdraws it:
	// a player who has just paid for room would not expect the game-over popup.
	if (_gameOverRoutine != 0 && !IsGameOver()) {
		GetWorld().StopRoutine(_gameOverRoutine);
		_gameOverRoutine = 0;
	}
}

PlayerController* GamePlay3D::GetUndoObject() const {
	for (int y = 1; y >= 0; --y)
		for (int x = _gridWidth - 1; x >= 0; --x) {
			if (!BoardRules::IsWaitingColumn(_gridWidth, x))
				continue;
			const FloorTileController* slot = FindTile(x, y);
			if (!slot)
				continue;
			// A passenger that has arrived is attached to its slot, and stays so while it
			// starts to board; one still walking there is not attached yet.
			for (Node* child : slot->GetNode().Children())
				if (PlayerController* p = child->GetComponent<PlayerController>(); p && GetWorld().IsAlive(*child))
					return p;
		}
	return nullptr;
}

bool GamePlay3D::IsMoveCandidate(const PlayerController& p) const {
	// The reserve filter always applies: while the docked boat still has reserved
	// seats open only reserved passengers are taken, and afterwards only ordinary ones.
	const BoatController* boat = CurrentBoat.Get();
	return boat && p.CanGetThisForMovePower() && p.IsReserve != boat->IsAllReservedPlayerAreSeated();
}

PlayerController* GamePlay3D::GetMovePlayer() {
	const BoatController* boat = CurrentBoat.Get();
	if (!boat)
		return nullptr;
	PlayerController* firstStuck = nullptr;
	PlayerController* firstFree = nullptr;
	for (const Ref<PlayerController>& ref : AllPlayers) {
		PlayerController* p = ref.Get();
		if (!p || !IsMoveCandidate(*p))
			continue;
		if (!firstStuck && !CanPlayerMoveToWaitingArea(*p->ParentTile))
			firstStuck = p;
		if (!firstFree)
			firstFree = p;
		if (firstStuck)
			break;
	}
	return firstStuck ? firstStuck : firstFree;
}

bool GamePlay3D::IsGameOverPending() const {
	return _gameOverRoutine != 0 && GetWorld().IsRoutineRunning(_gameOverRoutine);
}

Routine GamePlay3D::OnGameOver() {
	if (!CurrentBoat || !CurrentBoat->IsAtPos)
		co_await Until([this] { return CurrentBoat && CurrentBoat->IsAtPos; });
	co_await Seconds(GameOverDelay);
	if (GameManager* gm = GameManager::Inst())
		gm->Show_Popup(GeneralDataManager::Popup::GameOver, true);
}

void GamePlay3D::PlayParticle() {
	// The win and its reward are stored before any popup opens, so leaving now keeps them.
	_wonLevel = GeneralDataManager::CurrentLevel();
	LevelCompletePopUp::RecordWin();
	for (const Ref<Node>& effect : levelCompPart)
		if (effect)
			effect->PlayEffect();
	PlaySound("Burst");
}

Routine GamePlay3D::OnLevelComplete() {
	if (SoundManager* sound = SoundManager::Inst())
		sound->Play("LevelComplete");
	_canCheck = false;
	IsGameStart = false;
	GameManager* gm = GameManager::Inst();
	if (gm && gm->noClickPanel)
		gm->noClickPanel->SetShown(true);
	co_await Seconds(LevelCompleteDelay);
	gm = GameManager::Inst();
	if (gm) {
		gm->Show_Popup(GeneralDataManager::Popup::LevelComplete, true);
		if (gm->noClickPanel)
			gm->noClickPanel->SetShown(false);
	}
}

// --- Lookups ----------------------------------------------------------------------

FloorTileController* GamePlay3D::FindTile(const int x, const int y) const {
	for (const Ref<FloorTileController>& tile : AllFloor)
		if (FloorTileController* t = tile.Get(); t && t->X == x && t->Y == y)
			return t;
	return nullptr;
}

FloorTileController* GamePlay3D::TunnelExitingOnto(const FloorTileController& tile) const {
	for (const auto& [tunnel, exit] : TunnelFloor)
		if (exit.Get() == &tile)
			return tunnel.Get();
	return nullptr;
}

bool GamePlay3D::RefillTunnelExit(FloorTileController& exit) {
	std::vector<FloorTileController*> facing;
	for (const auto& [tunnel, to] : TunnelFloor)
		if (to.Get() == &exit && tunnel)
			facing.push_back(tunnel.Get());
	if (facing.size() == 1)
		return facing.front()->GeneratePlayerFromTunnel();
	FloorTileController* next = nullptr;
	for (FloorTileController* tunnel : facing)
		if (tunnel->TunnelCount() > 0 && (!next || tunnel->EmittedCount() < next->EmittedCount()))
			next = tunnel;
	if (next)
		return next->GeneratePlayerFromTunnel();
	// All of them are used up: each is told so, as a lone tunnel would be.
	for (FloorTileController* tunnel : facing)
		tunnel->GeneratePlayerFromTunnel();
	return false;
}

FloorTileController* GamePlay3D::ExitOf(const FloorTileController& tunnel) const {
	for (const auto& [t, exit] : TunnelFloor)
		if (t.Get() == &tunnel)
			return exit.Get();
	return nullptr;
}

}  // namespace quillrow
