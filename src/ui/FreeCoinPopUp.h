#pragma once
// FreeCoinPopUp: opened by the coin panel's button, it pays FreeCoins
// (100) for each rewarded ad the player watches. The coins fly into the counter,
// then the top popup closes (normally this one, so a free-coin popup stacked on
// the game-over popup leaves that open). Its buttons stay usable during a flight:
// every ad earned starts another flight.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class FreeCoinPopUp : public Component {
public:
	Ref<Node> coinObj;  // where the coin flight starts
	Ref<Node> coinTxt;  // the amount offered

	// The popup's template: builds the popup under `root` and attaches the controller.
	static void Build(Node& root);

	void GetCoins_Btn_Click();
	// Closes after giving the ads a chance at an interstitial.
	void Close_Btn_Click();
	// The reward dispatch's call once the rewarded ad has been watched.
	void OnAdClose();

protected:
	void Awake() override;
};

}  // namespace quillrow
