#pragma once
// HomeScreen: the hub between levels. Each time it is shown it waits until it is
// the active screen (at start, until the launch screen has faded), brings up the
// coin panel and, once a calendar day, offers the daily reward a second later.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class HomeScreen : public Component {
public:
	Ref<Node> levelTxt;  // "Level N" on the play button's card

	void Play_Btn_Click();
	void Setting_Btn_Click();
	void Theme_Btn_Click();

protected:
	void OnEnable() override;

private:
	Routine Activate();
};

}  // namespace quillrow
