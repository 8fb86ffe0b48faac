#pragma once
// AddLifePopUp: the popup of the lives panel's add button. While lives are
// missing it offers a refill to five for 100 coins per missing life (the price is
// fixed when the popup opens), one life for a rewarded ad, and shows the panel's
// countdown to the next life; with five lives it says "FULL" and offers no refill.
//
// Made fresh each time it opens, so it reads the lives and the coins as they are
// then; its countdown is written by the lives panel for as long as it is open.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class AddLifePopUp : public Component {
public:
	static constexpr float RefillHeight = 1040;
	static constexpr float FullHeight = 750;

	Ref<Node> refillBtn;
	Ref<Node> adBtn;      // a free life for an ad, offered while a life is missing
	Ref<Node> mainBg;
	Ref<Node> refillTxt;  // "REFILL " and the price
	Ref<Node> timeTxt;    // copy of the panel's timer
	Ref<Node> messageTxt;

	// The popup's template: the look and this controller.
	static void Build(Node& root);
	// The open add-life popup, or null.
	static AddLifePopUp* Open();

	void Ad_Btn_Click();
	void Close_Btn_Click();
	void Refill_Btn_Click();
	// The reward of "FreeLifeOnAd": one life, and the popup closes.
	void GiveOneLife();
	void SetTimeText(const std::string& text);
	// Shows the offer for the lives left now: the refill and its price and the ad
	// while lives are missing, "FULL" otherwise.
	void ShowOffer();
	int Price() const { return _price; }

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	int _price = 0;
};

}  // namespace quillrow
