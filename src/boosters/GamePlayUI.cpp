#include "boosters/GamePlayUI.h"

#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "board/BoatController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "facts/GameFacts.h"
#include "facts/Toast.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

// The booster bar along the bottom of the board screen.
constexpr glm::vec2 BarSize{1000, 270};
constexpr float BarBottomGap = 30;
constexpr glm::vec2 ControlSize{300, 230};
constexpr float ControlSpacing = 330;
constexpr glm::vec4 CoinYellow{1, 0.82f, 0.25f, 1};

void RequestRewarded(std::string_view type) {
	if (AdsManager* ads = AdsManager::Inst())
		ads->RequestAndLoadRewardedAd(type);
}

bool IsShownFlag(const Ref<Node>& node) { return node && node->IsShown(); }

// A won board takes no booster: neither a press (no coins, no ad) nor a reward
// that arrives after the win.
bool IsBoardWon() {
	const GamePlay3D* board = GamePlay3D::Inst();
	return board && board->IsWon();
}

void SetShownFlag(const Ref<Node>& node, bool shown) {
	if (Node* n = node.Get())
		n->SetShown(shown);
}

// The refs of one booster control, filled as it is built.
struct ControlRefs {
	Ref<Node>* price;
	Ref<Node>* lock;
	Ref<Node>* coin;
	Ref<Node>* ad;
};

// One booster control: its picture, the price group (a coin with the price on it,
// and the ad badge in the same place), and the lock that covers the price group's
// place while the booster is not yet offered.
void BuildControl(Node& bar, const std::string& name, const char* picture, float x, const ControlRefs& refs,
	std::function<void()> onPress) {
	Node& button = MakeButton(bar, name, "", {x, 0}, ControlSize, palette::Calm, std::move(onPress));
	MakePanel(button, "icon", {0, 30}, {130, 130}, palette::White, 0, picture).image->catchesTaps = false;
	Node& group = MakeRect(button, "priceGroup", {0, -72}, {220, 70});
	Node& coin = MakePanel(group, "coin", {-55, 0}, {60, 60}, CoinYellow, 30, "UI/Coin");
	coin.image->catchesTaps = false;
	Node& price = MakeText(coin, "priceTxt", "", {95, 0}, {130, 70}, 52, palette::White);
	Node& ad = MakePanel(group, "ad", {0, 0}, {110, 64}, palette::White, 0, "UI/Ad");
	ad.image->catchesTaps = false;
	Node& lock = MakePanel(button, "lock", {0, -72}, {70, 70}, palette::White, 0, "UI/Lock");
	lock.image->catchesTaps = false;
	*refs.price = Ref<Node>(&price);
	*refs.coin = Ref<Node>(&coin);
	*refs.ad = Ref<Node>(&ad);
	*refs.lock = Ref<Node>(&lock);
}

// The refresh of one control (the order of its steps matters: the price group
// follows the lock, the ad badge follows the coin).
void RefreshControl(int level, int coins, int unlockLevel, int price, const ControlRefs& refs) {
	SetShownFlag(*refs.lock, level < unlockLevel);
	if (Node* coin = refs.coin->Get(); coin && coin->Parent())
		coin->Parent()->SetShown(!IsShownFlag(*refs.lock));
	SetShownFlag(*refs.coin, coins >= price);
	if (Node* text = refs.price->Get(); text && text->text)
		text->text->text = std::to_string(price);
	SetShownFlag(*refs.ad, !IsShownFlag(*refs.coin));
}

}  // namespace

GamePlayUI& GamePlayUI::Build(Node& root) {
	GamePlayUI& ui = root.AddComponent<GamePlayUI>();

	// The top bar, under the coin panel's row; the board is framed below it.
	Node& bar = MakePanel(root, "gamePlayBar", {0, -290}, {1000, 150}, palette::Bar, 75);
	bar.rect->anchorMin = bar.rect->anchorMax = {0.5f, 1};
	bar.image->catchesTaps = true;
	Node& level = MakeText(bar, "levelNum", "LEVEL 1", {60, 0}, {600, 120}, 68, palette::White);
	ui.levelNum = Ref<Node>(&level);
	Node& back =
		MakeButton(bar, "GamePlayUI.Back_Btn_Click", "", {-410, 0}, {130, 120}, palette::Calm, BindHandler(ui, &GamePlayUI::Back_Btn_Click));
	MakePanel(back, "icon", {0, 0}, {90, 90}, palette::White, 0, "UI/Pause").image->catchesTaps = false;

	// The booster bar along the bottom.
	Node& boosters = MakePanel(root, "boosterBar", {0, BarBottomGap + BarSize.y / 2}, BarSize, palette::Bar, 60);
	boosters.rect->anchorMin = boosters.rect->anchorMax = {0.5f, 0};
	boosters.image->catchesTaps = true;
	BuildControl(boosters, "GamePlayUI.Undo_Btn_Click", "UI/Undo", -ControlSpacing,
		{&ui.undoPriceTxt, &ui.undoLock, &ui.undoCoin, &ui.undoAd}, BindHandler(ui, &GamePlayUI::Undo_Btn_Click));
	BuildControl(boosters, "GamePlayUI.AddWaitingPos_Btn_Click", "UI/AddPlace", 0,
		{&ui.addPriceTxt, &ui.addLock, &ui.addCoin, &ui.addAd}, BindHandler(ui, &GamePlayUI::AddWaitingPos_Btn_Click));
	BuildControl(boosters, "GamePlayUI.MovePlayer_Btn_Click", "UI/Move", ControlSpacing,
		{&ui.movePriceTxt, &ui.moveLock, &ui.moveCoin, &ui.moveAd}, BindHandler(ui, &GamePlayUI::MovePlayer_Btn_Click));
	ui.SetUIText();
	return ui;
}

void GamePlayUI::SetUIText() {
	// A won board keeps its own number and controls while its win is celebrated,
	// though the win has moved the level counters on already; the next board shows
	// the next level.
	const GamePlay3D* board = GamePlay3D::Inst();
	const bool won = board && board->IsWon() && board->WonLevel() > 0;
	const int level = won ? board->WonLevel() : GeneralDataManager::CurrentLevel();
	if (Node* caption = levelNum.Get(); caption && caption->text)
		caption->text->text = "LEVEL " + std::to_string(level);
	const int coins = GeneralDataManager::CoinCount();
	RefreshControl(level, coins, UndoUnlockLevel, UndoPrice, {&undoPriceTxt, &undoLock, &undoCoin, &undoAd});
	RefreshControl(level, coins, AddPlaceUnlockLevel, AddPlacePrice,
		{&addPriceTxt, &addLock, &addCoin, &addAd});
	RefreshControl(level, coins, MoveUnlockLevel, MovePrice, {&movePriceTxt, &moveLock, &moveCoin, &moveAd});
}

std::string_view GamePlayUI::Badge(const Ref<Node>& lock, const Ref<Node>& coin) {
	if (IsShownFlag(lock))
		return "lock";
	return IsShownFlag(coin) ? "coin" : "ad";
}

void GamePlayUI::Back_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::Pause, true);
}

// Shown each time the board is: the level may have moved on since.
void GamePlayUI::OnEnable() { SetUIText(); }

// --- Undo ------------------------------------------------------------------------

void GamePlayUI::Undo_Btn_Click() {
	if (IsShownFlag(undoLock) || IsBoardWon())
		return;
	GamePlay3D* board = GamePlay3D::Inst();
	_undoObj = board ? board->GetUndoObject() : nullptr;
	if (!_undoObj) {
		ShowToast("Not Available!");
		return;
	}
	if (IsShownFlag(undoCoin))
		DoUndo();
	else
		RequestRewarded(RewardType::UndoOnAd);
}

void GamePlayUI::DoUndo() {
	GamePlay3D* board = GamePlay3D::Inst();
	if (!board || board->IsWon())
		return;
	board->IsGameStart = true;
	// A passenger chosen before an ad may be gone by the time its reward arrives (the
	// level was built again); the undo then takes back whoever waits last now.
	PlayerController* passenger = _undoObj ? _undoObj.Get() : board->GetUndoObject();
	_undoObj = nullptr;
	if (!passenger) {
		ShowToast("Not Available!");
		return;
	}
	PlaySound("Undo");
	passenger->MoveForUndo();
}

// --- Extra waiting place -----------------------------------------------------------

void GamePlayUI::AddWaitingPos_Btn_Click() {
	if (IsShownFlag(addLock) || IsBoardWon())
		return;
	GamePlay3D* board = GamePlay3D::Inst();
	if (!board || !board->CanUseAddPower(false)) {
		ShowToast("Maximum Area Unlock!");
		return;
	}
	if (!IsShownFlag(addCoin)) {
		RequestRewarded(RewardType::AddPlaceOnAd);
		return;
	}
	GeneralDataManager::UpdateCoins(-AddPlacePrice);
	board->AddWaitingArea();
}

// --- Move booster ------------------------------------------------------------------

void GamePlayUI::MovePlayer_Btn_Click() {
	if (IsShownFlag(moveLock) || IsBoardWon())
		return;
	GamePlay3D* board = GamePlay3D::Inst();
	_moveObj = board ? board->GetMovePlayer() : nullptr;
	if (!_moveObj) {
		ShowToast("Not Available!");
		return;
	}
	if (!IsShownFlag(moveCoin)) {
		RequestRewarded(RewardType::MoveOnAd);
		return;
	}
	GeneralDataManager::UpdateCoins(-MovePrice);
	DoMove(true);
}

void GamePlayUI::DoMove(const bool isCoin) {
	GamePlay3D* board = GamePlay3D::Inst();
	if (!board || board->IsWon())
		return;
	board->IsGameStart = true;
	// The choice made at the press stands while it still passes the whole candidate
	// test, reserved seats included; one that no longer does (it walked off, was
	// seated, the boat changed, a reserved passenger boarded during the ad, the
	// board was built again) is made again for the board as it is now. Either way it
	// is forgotten after this run, so no later reward acts on it.
	PlayerController* passenger = _moveObj.Get();
	if (!passenger || !board->IsMoveCandidate(*passenger))
		passenger = board->GetMovePlayer();
	_moveObj = nullptr;
	BoatController* boat = board->CurrentBoat.Get();
	const int seatsGiven = boat ? boat->PassengerInBoat : 0;
	// The seat is taken now; the passenger does not walk, so the boarding point is not needed.
	Node* seat = passenger && boat ? boat->GetEmptySeat(*passenger).first : nullptr;
	if (!passenger || !boat || boat->PassengerInBoat == seatsGiven) {
		if (isCoin)
			GeneralDataManager::UpdateCoins(MovePrice);
		ShowToast("Not Available!");
		return;
	}
	PlaySound("MoveBooster");
	passenger->MovePlayerOnPower(seat ? *seat : boat->GetNode());
}

}  // namespace quillrow
