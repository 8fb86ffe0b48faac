#pragma once
// QuitPopUp: the back key on the home screen asks whether to leave the game. Yes
// quits the app (its quit handling saves what is kept in memory); no closes.

#include "engine/Component.h"

namespace quillrow {

class Node;

class QuitPopUp : public Component {
public:
	// The popup's template: builds the popup under `root` and attaches the controller.
	static void Build(Node& root);

	void Yes_Btn_Click();
	void No_Btn_Click();
};

}  // namespace quillrow
