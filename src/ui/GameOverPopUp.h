#pragma once
// GameOverPopUp: the popup that ends a lost level. While an extra waiting place
// is still locked it offers to continue the same board, for 500 coins or for a
// rewarded ad; retrying or going home costs a life, and a retry with no life left
// lands on the home screen instead. Leaving it passes through an interstitial of
// type "GameOver" (asked for when it opens, on odd levels and from level 7 on).
// The continue for an ad is granted by the reward dispatch ("ContinueOnGameOver")
// through ContinueOnAd, once per popup.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace quillrow {

class GameOverPopUp : public Component {
public:
	Ref<Node> continueBtnObj;   // the pair of continue buttons
	Ref<Node> levelNum;         // "Level N", the level lost
	Ref<Node> continueCoinTxt;  // the price of the continue

	// The popup's template: its look and this controller.
	static void Build(Node& root);

	void Home_Btn_Click();
	void ContinueWithCoin_Btn_Click();
	void ContinueWithAd_Btn_Click();
	void Retry_Btn_Click();
	// The continue an ad has paid for: the places open and this popup closes. A
	// second grant (an ad asked for again before the first one's grant arrived)
	// opens nothing more.
	void ContinueOnAd();

protected:
	void Awake() override;  // the set-up, as the popup is created

private:
	// Takes the popup's one life for leaving: the first press of retry or home takes
	// it, a press again (its interstitial failed to show, say) does not.
	void TakeTheLife();

	bool _isContinued = false;
	bool _isLifeTaken = false;
};

}  // namespace quillrow
