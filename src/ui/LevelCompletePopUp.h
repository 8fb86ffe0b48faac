#pragma once
// LevelCompletePopUp: the popup that ends a won level. When it opens it pays the
// level's coin reward at once, asks the ad layer for an interstitial to show on
// the way out (on odd levels and from level 7 on), and brings the coin counter in
// front of itself. Its ad button doubles the reward for a rewarded ad, once; its
// next and home buttons pass through an interstitial of type "LevelComp" and then
// build the next level or go home.
//
// A win is recorded by RecordWin when the last boat leaves: both level counters
// advance and the reward is paid in one step of the store, so a kill or leaving
// the board before the popup opens keeps the whole win or none of it. The popup
// then shows what that win drew and paid. Opened without a win (a script, a
// command-line option) it draws and pays the reward itself when it opens.
//
// The counter shows the reward only when the player sees it won: it holds the
// paid coins back (a look only: the store has them) until the popup has revealed
// "+N", then the reward's coins fly from the popup onto the counter, which counts
// up as they land. Whatever ends the moment early (the popup closing, the board
// left before the popup opened) shows the whole balance at once.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace quillrow {

class Random;

class LevelCompletePopUp : public Component {
public:
	Ref<Node> adBtn;          // doubles the reward; pulses until it has
	Ref<Node> coinObj;        // where the coins of the doubled reward fly from
	Ref<Node> emojiImg;
	Ref<Node> rewardCoinImg;
	std::vector<std::string> emojiSp;       // pictures for emojiImg
	std::vector<std::string> rewardCoinSp;  // pictures for rewardCoinImg
	Ref<Node> levelNum;       // "Level N", the level just won
	Ref<Node> rewardTxt;      // "+" and the reward
	Ref<Node> rewardCoins;    // the reward's flying coins, in front of the counter

	// The coins a win pays, by the advanced "LoadingLevel" (at least 2).
	static int LevelReward(int loadingLevel, Random& random);
	// The number "Level N" shows: the level the board recorded as won.
	static int LevelWon();
	// The win of the level on the board: "CurrentLevel" and "LoadingLevel" advance
	// (with the wrap) and the reward for the advanced level is paid, as one step.
	static void RecordWin();
	// The win recorded and paid whose popup has not opened yet: its number (counting
	// wins from 1) and the reward paid; nothing when there is none.
	struct Win {
		int number = 0;
		int reward = 0;
	};
	static std::optional<Win> WaitingWin();
	// The counter holds a recorded win's reward back until its popup reveals it and
	// its coins land there. A win whose popup never opens (the board left before it)
	// is shown on the counter at once by this.
	static void ShowWaitingWin();
	// The popup's template: its look and this controller.
	static void Build(Node& root);

	void Home_Btn_Click();
	void Ad_Btn_Click();
	void Next_Btn_Click();
	// The dispatch's grant of "DoubleRewardOnAd".
	void OnDoubleReward();

	int LevelRewardValue() const { return _levelReward; }
	// The number of the recorded win this popup shows (see WaitingWin); 0 when it
	// was opened without one and paid its reward itself.
	int WinNumber() const { return _winNumber; }

protected:
	void Awake() override;  // the set-up, as the popup is created
	void Start() override;
	void OnDestroy() override;

private:
	// Once the reward is revealed its coins fly onto the counter, which counts the
	// reward up as they land.
	Routine FlyTheReward();

	int _levelReward = 0;
	int _heldOnCounter = 0;  // of the reward, not shown on the counter yet
	int _winNumber = 0;
	bool _isDoubled = false;
};

}  // namespace quillrow
