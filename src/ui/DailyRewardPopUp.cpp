#include "ui/DailyRewardPopUp.h"

#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "progress/CoinPanel.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

void SetText(const Ref<Node>& node, const std::string& text) {
	if (Node* n = node.Get(); n && n->text)
		n->text->text = text;
}

}  // namespace

void DailyRewardPopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Daily Reward", {880, 1000});
	DailyRewardPopUp& popup = root.AddComponent<DailyRewardPopUp>();
	MakeIcon(panel, "gift", "Gift", {0, 170}, {240, 240});
	Node& coin = MakeIcon(panel, "coinObj", "Coin", {-90, -60}, {110, 110});
	Node& amount = MakeText(panel, "coinTxt", "", {60, -60}, {260, 120}, 88, palette::Title);
	Node& ad = MakeButton(panel, "DailyRewardPopUp.ClaimAd_Btn_Click", "    x2", {0, -300}, {560, 160}, palette::Go,
		BindHandler(popup, &DailyRewardPopUp::ClaimAd_Btn_Click));
	MakeIcon(ad, "adIcon", "Ad", {-150, 0}, {100, 100});
	Node& close = MakeIconButton(panel, "DailyRewardPopUp.Close_Btn_Click", "Close", {400, 410}, 100, palette::Warn,
		BindHandler(popup, &DailyRewardPopUp::Close_Btn_Click));
	popup.adBtn = Ref<Node>(&ad);
	popup.coinObj = Ref<Node>(&coin);
	popup.closeBtn = Ref<Node>(&close);
	popup.coinTxt = Ref<Node>(&amount);
}

void DailyRewardPopUp::Awake() {
	if (Node* close = closeBtn.Get())
		close->SetShown(false);
	// Range leaves out its upper bound, hence the + 1: draws run from 5 to 15, and a draw of 12
	// gives 120.
	_reward = RewardStep * GetWorld().GetRandom().Range(MinSteps, MaxSteps + 1);
	SetText(coinTxt, std::to_string(_reward));
}

void DailyRewardPopUp::Start() { StartRoutine(PayTheDay()); }

Routine DailyRewardPopUp::PayTheDay() {
	// The day's coins are the player's from the moment the popup opens (the day is
	// used up then): credited now, shown on the counter as the flight lands.
	_notYetFlying = GameManager::CreditCoins(_reward);
	co_await Seconds(FirstFlightWait);
	if (GameManager* manager = GameManager::Inst())
		manager->StartCoinAnimFrom(coinObj, std::exchange(_notYetFlying, 0), FirstFlightDelay, nullptr, true);
	co_await Seconds(CloseButtonWait);
	if (Node* close = closeBtn.Get())
		close->SetShown(true);
}

// Gone before its first flight began: the counter shows the credited coins at once.
void DailyRewardPopUp::OnDestroy() {
	if (_notYetFlying > 0)
		if (CoinPanel* panel = CoinPanel::Inst())
			panel->Release(std::exchange(_notYetFlying, 0));
}

void DailyRewardPopUp::Close_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

void DailyRewardPopUp::ClaimAd_Btn_Click() {
	if (AdsManager* ads = AdsManager::Inst())
		ads->RequestAndLoadRewardedAd(RewardType::DoubleDailyRewardOnAd);
}

void DailyRewardPopUp::GetDoubleReward() {
	// Doubled once, as the level reward is.
	if (_isDoubled)
		return;
	_isDoubled = true;
	if (Node* ad = adBtn.Get(); ad && ad->button)
		ad->button->interactable = false;
	SetText(coinTxt, std::to_string(2 * _reward));
	GameManager* manager = GameManager::Inst();
	if (!manager)
		return;
	// Once the second half is paid this popup closes, if it is still open; popups the
	// player opened since stay.
	const Ref<Node> self(&GetNode());
	manager->StartCoinAnimFrom(coinObj, GameManager::CreditCoins(_reward), 0.0f, [self] {
		if (GameManager* m = GameManager::Inst())
			m->ClosePopUp(self);
	}, true);
}

}  // namespace quillrow
