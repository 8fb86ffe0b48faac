/*
 * Lays out the popup shown after a lost level and carries out the player's choice to play on,
 * retry or leave. Build makes the layout and binds the buttons, and Awake then fills in what
 * depends on the moment of opening: the level, the price and whether the offer shows. Coin
 * continue, retry and home hand their last step to AfterInterstitial, while the ad continue only
 * sends a request and is finished by ContinueOnAd. Two flags on the popup keep a repeated grant or
 * press from counting twice.
 */
#include "ui/GameOverPopUp.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "board/GamePlay3D.h"
#include "facts/GameFacts.h"
#include "facts/Toast.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "progress/LifePanel.h"
#include "ui/GameManager.h"
#include "ui/LevelEndCommon.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {


// Shared ending of home and of a retry with no life left. It captures nothing from the popup,
// which HidePopUp destroys before the screen changes.
void CloseAndGoHome() {
	if (GameManager* manager = GameManager::Inst()) {
		manager->HidePopUp();
		manager->Show_Screen(Screens::Home);
	}
}

}  // namespace

void GameOverPopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Out of Space!", {900, 1180});
	GameOverPopUp& popup = root.AddComponent<GameOverPopUp>();
	popup.levelNum = Ref<Node>(&MakeText(panel, "levelNum", "", {0, 370}, {840, 110}, 64, palette::Body));
	// The offer and its two buttons go together: hidden when no place is left to open.
	Node& offer = MakeRect(panel, "continueBtnObj", {0, 140}, {840, 290});
	popup.continueBtnObj = Ref<Node>(&offer);
	MakeText(offer, "offer", "Play on with more room", {0, 90}, {840, 80}, 46, palette::Body);
	Node& coin = level_end::MakeIconButton(offer, "GameOverPopUp.ContinueWithCoin_Btn_Click", "   500", "Coin",
		{-215, -50}, {390, 150}, palette::Go, BindHandler(popup, &GameOverPopUp::ContinueWithCoin_Btn_Click));
	popup.continueCoinTxt = Ref<Node>(coin.Find("label"));
	level_end::MakeIconButton(offer, "GameOverPopUp.ContinueWithAd_Btn_Click", "   Free", "Ad", {215, -50},
		{390, 150}, palette::Warn, BindHandler(popup, &GameOverPopUp::ContinueWithAd_Btn_Click));

	level_end::MakeIconButton(panel, "GameOverPopUp.Retry_Btn_Click", "   Retry", "Retry", {0, -150},
		{600, 150}, palette::Calm, BindHandler(popup, &GameOverPopUp::Retry_Btn_Click));
	Node& home = MakeButton(panel, "GameOverPopUp.Home_Btn_Click", "", {0, -340}, {140, 140}, palette::Calm,
		BindHandler(popup, &GameOverPopUp::Home_Btn_Click));
	MakeIcon(home, "icon", "Home", {0, 0}, {90, 90});
	MakeText(panel, "lifeNote", "Retry or home costs a life", {0, -490}, {840, 80}, 40, palette::Body);
}

void GameOverPopUp::Awake() {
	const GamePlay3D* board = GamePlay3D::Inst();
	// With no board running the offer is hidden too, since there is nothing to continue.
	if (Node* offer = continueBtnObj.Get())
		offer->SetShown(board && board->CanUseAddPower(true));
	level_end::RequestInterstitialForLevel(GeneralDataManager::CurrentLevel());
	level_end::SetCoinPanelOrder(CoinPanel::InFrontOfPopupsLayer);
	if (Node* text = levelNum.Get(); text && text->text)
		text->text->text = "Level " + std::to_string(GeneralDataManager::CurrentLevel());
	// Replaces the label text set in Build, so the price shown is the same constant that is
	// checked and charged.
	if (Node* text = continueCoinTxt.Get(); text && text->text)
		text->text->text = "   " + std::to_string(GameOverContinuePrice);
}

void GameOverPopUp::ContinueWithCoin_Btn_Click() {
	// Checked before the interstitial, so a refused player sees no ad. At a price of 500, 499
	// coins are refused and exactly 500 pass.
	if (GeneralDataManager::CoinCount() < GameOverContinuePrice) {
		ShowToast("Not Enough Coins!");
		PlaySound("Denied");
		return;
	}
	// The coins are taken after the interstitial, when the board goes on.
	AdsManager::AfterInterstitial(*this, "GameOver", [] {
		level_end::SetCoinPanelOrder(CoinPanel::BehindPopupsLayer);
		GeneralDataManager::UpdateCoins(-GameOverContinuePrice);
		if (GamePlay3D* board = GamePlay3D::Inst())
			board->AddWaitingArea();
		if (GameManager* manager = GameManager::Inst())
			manager->HidePopUp();
	});
}

void GameOverPopUp::ContinueWithAd_Btn_Click() {
	if (AdsManager* ads = AdsManager::Inst())
		ads->RequestAndLoadRewardedAd(RewardType::ContinueOnGameOver);
}

void GameOverPopUp::ContinueOnAd() {
	if (_isContinued)
		return;
	_isContinued = true;
	level_end::SetCoinPanelOrder(CoinPanel::BehindPopupsLayer);
	if (GamePlay3D* board = GamePlay3D::Inst())
		board->AddWaitingArea();
	// Closes this popup by its own node, not whichever is on top, because another popup may have
	// opened above it before the grant came.
	if (GameManager* manager = GameManager::Inst())
		manager->ClosePopUp(Ref<Node>(&GetNode()));
}

void GameOverPopUp::TakeTheLife() {
	if (_isLifeTaken)
		return;
	_isLifeTaken = true;
	LifePanel::LoseOneLife();
}

void GameOverPopUp::Retry_Btn_Click() {
	TakeTheLife();
	// Read after the life is taken: a player who had one life is now at 0 and goes home, while one
	// who had two still has 1 and gets a new board.
	if (LifePanel::LifeCount() <= 0) {
		AdsManager::AfterInterstitial(*this, "GameOver", CloseAndGoHome);
		return;
	}
	AdsManager::AfterInterstitial(*this, "GameOver", level_end::BuildBoardAndClose);
}

void GameOverPopUp::Home_Btn_Click() {
	TakeTheLife();
	AdsManager::AfterInterstitial(*this, "GameOver", CloseAndGoHome);
}

}  // namespace quillrow
