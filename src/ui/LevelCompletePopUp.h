#pragma once
// LevelCompletePopUp: the popup that ends a won level. When it opens it pays the
// level's coin reward at once, asks the ad layer for an interstitial to show on
// the way out (on odd levels and from level 7 on), and brings the coin counter in
// front of itself. Its ad button doubles the reward for a rewarded ad, once; its
// next and home buttons pass through an interstitial of type "LevelComp" and then
// build the next level or go home.
//
// Everything it shows is computed when it is created: by then the board has
// advanced "CurrentLevel" and "LoadingLevel" past the level just won.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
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

	// The coins a win pays, by the advanced "LoadingLevel" (at least 2).
	static int LevelReward(int loadingLevel, Random& random);
	// The number "Level N" shows: the level the board recorded as won.
	static int LevelWon();
	// The popup's template: its look and this controller.
	static void Build(Node& root);

	void Home_Btn_Click();
	void Ad_Btn_Click();
	void Next_Btn_Click();
	// The dispatch's grant of "DoubleRewardOnAd".
	void OnDoubleReward();

	int LevelRewardValue() const { return _levelReward; }

protected:
	void Awake() override;  // the set-up, as the popup is created

private:
	int _levelReward = 0;
	bool _isDoubled = false;
};

}  // namespace quillrow
