#pragma once
// RateUsPopUp: the rating offer, stacked on whatever is open when the rating
// policy (GameManager::Show_Rate_Popup) allows it. Rate opens the game's store
// page and leaves the popup open; no closes it. The back key leaves it alone.

#include "engine/Component.h"

namespace quillrow {

class Node;

class RateUsPopUp : public Component {
public:
	// The popup's template: builds the popup under `root` and attaches the controller.
	static void Build(Node& root);

	void Rate_Btn_Click();
	void No_Btn_Click();
};

}  // namespace quillrow
