/*
 * Builds and runs the popup that offers coins for a rewarded ad. Build lays out the nodes and
 * binds the buttons, and the get button only requests the ad. The coins start flying in OnAdClose,
 * whose landing callback closes the popup.
 */
#include "ui/FreeCoinPopUp.h"

#include <string>

#include "ads/AdsManager.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {

void FreeCoinPopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Free Coins", {880, 900});
	FreeCoinPopUp& popup = root.AddComponent<FreeCoinPopUp>();
	Node& coin = MakeIcon(panel, "coinObj", "Coin", {-90, 110}, {150, 150});
	Node& amount = MakeText(panel, "coinTxt", "", {100, 110}, {260, 130}, 96, palette::Title);
	MakeText(panel, "line", "Watch a short video", {0, -60}, {800, 100}, 56, palette::Body);
	Node& get = MakeButton(panel, "FreeCoinPopUp.GetCoins_Btn_Click", "    Get", {0, -250}, {560, 160}, palette::Go,
		BindHandler(popup, &FreeCoinPopUp::GetCoins_Btn_Click));
	MakeIcon(get, "adIcon", "Ad", {-150, 0}, {100, 100});
	MakeIconButton(panel, "FreeCoinPopUp.Close_Btn_Click", "Close", {370, 360}, 110, palette::Warn,
		BindHandler(popup, &FreeCoinPopUp::Close_Btn_Click));
	popup.coinObj = Ref<Node>(&coin);
	popup.coinTxt = Ref<Node>(&amount);
}

// Needs `coinTxt` already set by Build; with an empty ref the amount would stay blank.
void FreeCoinPopUp::Awake() {
	if (Node* amount = coinTxt.Get(); amount && amount->text)
		amount->text->text = std::to_string(FreeCoins);
}

void FreeCoinPopUp::GetCoins_Btn_Click() {
	if (AdsManager* ads = AdsManager::Inst())
		ads->RequestAndLoadRewardedAd(RewardType::FreeCoinsOnAd);
}

void FreeCoinPopUp::Close_Btn_Click() {
	// The hiding is passed on as a callback, so the popup stays up until AfterInterstitial runs
	// it.
	AdsManager::AfterInterstitial(*this, "Loaded", [] {
		if (GameManager* manager = GameManager::Inst())
			manager->HidePopUp();
	});
}

void FreeCoinPopUp::OnAdClose() {
	GameManager* manager = GameManager::Inst();
	if (!manager)
		return;
	// The flight closes this popup when it lands, if it is still open; never the one
	// beneath it (the player may have closed this one meanwhile).
	const Ref<Node> self(&GetNode());
	// The callback holds a Ref to the node, not `this`, and looks the manager up again, because
	// either may be gone by the time the coins land.
	manager->StartCoinAnimFrom(coinObj, FreeCoins, 0.0f, [self] {
		if (GameManager* m = GameManager::Inst())
			m->ClosePopUp(self);
	});
}

}  // namespace quillrow
