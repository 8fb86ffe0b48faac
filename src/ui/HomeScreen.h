#pragma once
// HomeScreen: the hub between levels. Each time it is shown it waits until it is
// the active screen (at start, until the launch screen has faded), brings up the
// coin panel and, once a calendar day, offers the daily reward a second later.
//
// Its three buttons each give the ads a chance to show an interstitial first
// ("Loaded") and act when it has closed, or at once when none is shown: play
// (only with a life left; no life is spent here), settings and themes.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class HomeScreen : public Component {
public:
	// The daily reward is offered this long after the home screen becomes active.
	static constexpr double DailyRewardDelay = 1.0;

	Ref<Node> levelTxt;  // "Level N" on the play button's card

	// Builds the home screen under `root` (a full-screen rect) and attaches it.
	static HomeScreen& Build(Node& root);

	void Play_Btn_Click();
	void Setting_Btn_Click();
	void Theme_Btn_Click();

protected:
	void OnEnable() override;

private:
	Routine Activate();
};

}  // namespace quillrow
