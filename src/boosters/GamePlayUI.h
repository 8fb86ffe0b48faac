#pragma once
// GamePlayUI: the in-game controls over the board (level number, back button,
// the booster buttons with their locks and prices). For now: the level text and
// the back button that pauses the game; the boosters come with their own features.

#include "engine/Singleton.h"

namespace quillrow {

class GamePlayUI : public SingletonComponent<GamePlayUI> {
public:
	Ref<Node> levelTxt;  // "Level N"

	// Builds the bar along the top of the screen under `root` (a full-screen rect)
	// and attaches the controller to it.
	static GamePlayUI& Build(Node& root);

	// Refreshes the level text, the locks, the coin and ad badges.
	void SetUIText();
	// The back button: opens the pause popup in place of whatever is open.
	void Pause_Btn_Click();
	// The deferred booster actions, run when paid with coins or by the reward
	// dispatch once a rewarded ad has been watched. (For now: they do nothing.)
	void DoUndo();
	void DoMove(bool isCoin);

protected:
	void OnEnable() override;
};

}  // namespace quillrow
