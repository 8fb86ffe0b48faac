#include "ads/AdsManager.h"

#include <string_view>

#include "board/GamePlay3D.h"
#include "boosters/GamePlayUI.h"
#include "engine/World.h"
#include "platform/prefs.h"
#include "progress/AddLifePopUp.h"

namespace quillrow {
namespace {

constexpr std::string_view SplashCountKey = "SplashInterstitialShowCount";

Prefs* Store() { return World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr; }

}  // namespace

int AdsManager::SplashInterstitialShowCount() {
	const Prefs* prefs = Store();
	return prefs ? prefs->GetInt(SplashCountKey, 1) : 1;
}

void AdsManager::SetSplashInterstitialShowCount(int value) {
	if (Prefs* prefs = Store())
		prefs->SetInt(SplashCountKey, value);
}

void AdsManager::RequestBannerAd() {}

void AdsManager::RequestAndLoadInterstitialAd(bool) {}

void AdsManager::ShowInterstitialAd(const std::string& type, std::function<void()> callBack) {
	_interstitialType = type;
	if (callBack)
		callBack();
}

void AdsManager::RequestAndLoadRewardedAd(const std::string& type) {
	_rewardType = type;
	Give_Reward();
}

void AdsManager::Give_Reward() {
	// Every reward type the game asks for, and the call that grants it. For every
	// type but "ContinueOnGameOver" the target is the instance that is open now; when
	// it has closed meanwhile, nothing is granted. An unknown type grants nothing.
	//   "UndoOnAd"              GamePlayUI::DoUndo
	//   "MoveOnAd"              GamePlayUI::DoMove(false)
	//   "AddPlaceOnAd"          GamePlay3D::AddWaitingArea
	//   "DoubleRewardOnAd"      LevelCompletePopUp::OnDoubleReward
	//   "DoubleDailyRewardOnAd" DailyRewardPopUp::GetDoubleReward
	//   "ContinueOnGameOver"    coin panel order 4, GamePlay3D::AddWaitingArea, GameManager::HidePopUp
	//   "FreeCoinsOnAd"         FreeCoinPopUp::OnAdClose
	//   "FreeLifeOnAd"          AddLifePopUp::GiveOneLife
	GamePlayUI* controls = GamePlayUI::Inst();
	const bool onBoard = controls && controls->IsActiveAndEnabled();
	if (_rewardType == "UndoOnAd" && onBoard)
		controls->DoUndo();
	if (_rewardType == "MoveOnAd" && onBoard)
		controls->DoMove(false);
	if (_rewardType == "AddPlaceOnAd" && onBoard)
		if (GamePlay3D* board = GamePlay3D::Inst())
			board->AddWaitingArea();
	if (_rewardType == "FreeLifeOnAd")
		if (AddLifePopUp* popup = AddLifePopUp::Open())
			popup->GiveOneLife();
}

void AdsManager::Interstitial_Close() {
	if (_interstitialCallBack) {
		const std::function<void()> callBack = std::move(_interstitialCallBack);
		_interstitialCallBack = nullptr;
		callBack();
	}
}

}  // namespace quillrow
