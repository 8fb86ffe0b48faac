#pragma once
// GamePlayUI: the in-game controls over the board. Along the top: the level
// caption and the back button (the pause popup). Along the bottom: the three
// boosters — undo the last waiting passenger, open extra waiting places, move a
// passenger straight into the docked boat.
//
// Each booster control shows exactly one of three things: a lock (not yet
// available at this level), its price with a coin (the next press pays with
// coins), or an ad badge (the next press asks for a rewarded ad). SetUIText keeps
// them true: it runs when the controls are shown, when a board has been built and
// whenever the balance changes on the board screen. The press handlers read the
// lock's and the coin's own shown flags, so what the player sees is what a press does.
//
// A booster paid by an ad runs when the reward arrives (AdsManager::Give_Reward
// calls DoUndo, DoMove(false) or GamePlay3D::AddWaitingArea). The passenger chosen
// at the press may no longer fit by then (it walked off, the boat changed, the
// level was built again); the action then chooses afresh rather than act on a
// stale passenger, and forgets its choice after every run.

#include <string_view>

#include "engine/Singleton.h"

namespace quillrow {

class PlayerController;

class GamePlayUI : public SingletonComponent<GamePlayUI> {
public:
	// Levels from which each booster is offered.
	static constexpr int UndoUnlockLevel = 5;
	static constexpr int AddPlaceUnlockLevel = 10;
	static constexpr int MoveUnlockLevel = 12;

	Ref<Node> levelNum;  // "LEVEL N"
	Ref<Node> undoPriceTxt, addPriceTxt, movePriceTxt;
	Ref<Node> undoLock, addLock, moveLock;
	// The coin icon of each control; its parent is the control's price group.
	Ref<Node> undoCoin, addCoin, moveCoin;
	Ref<Node> undoAd, addAd, moveAd;

	// Builds the top bar and the booster bar under `root` (a full-screen rect) and
	// attaches the controller to it.
	static GamePlayUI& Build(Node& root);

	// Refreshes the caption and, for each booster, its lock, price, coin and ad icons.
	void SetUIText();
	// The back button: opens the pause popup in place of whatever is open.
	void Back_Btn_Click();
	void Undo_Btn_Click();
	void AddWaitingPos_Btn_Click();
	void MovePlayer_Btn_Click();
	// The deferred booster actions, run at once when paid with coins or by the
	// reward dispatch once a rewarded ad has been watched.
	void DoUndo();
	void DoMove(bool isCoin);

	// What a booster control shows now: "lock", "coin" or "ad".
	static std::string_view Badge(const Ref<Node>& lock, const Ref<Node>& coin);

protected:
	void OnEnable() override;

private:
	Ref<PlayerController> _undoObj;
	Ref<PlayerController> _moveObj;
};

}  // namespace quillrow
