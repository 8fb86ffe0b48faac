#pragma once
// DailyRewardPopUp: the coins of the day, offered by the home screen once per
// calendar day. It pays a random 50 to 150 (in steps of 10) by itself, half a
// second after it opens, and offers to pay the same again for a rewarded ad. The
// close button comes up 1.6 s after opening, while the first coins still fly.
//
// Each payment is credited to the store the moment it is granted (the day's as the
// popup opens, the doubled half when the ad's reward arrives), so leaving the app
// while coins fly loses none; the flights, run on the GameManager, only show them
// arriving on the counter. The doubled payment closes this popup once it has landed.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;

class DailyRewardPopUp : public Component {
public:
	static constexpr double FirstFlightWait = 0.5;   // from the popup's first frame
	static constexpr float FirstFlightDelay = 0.1f;  // the flight's own delay
	static constexpr double CloseButtonWait = 1.1;   // after the first flight starts
	// The reward is RewardStep times a whole number from MinSteps to MaxSteps.
	static constexpr int RewardStep = 10;
	static constexpr int MinSteps = 5;
	static constexpr int MaxSteps = 15;

	Ref<Node> adBtn;     // doubles the reward for a rewarded ad
	Ref<Node> coinObj;   // where the coin flights start
	Ref<Node> closeBtn;  // hidden at first
	Ref<Node> coinTxt;   // the amount shown

	// The popup's template: builds the popup under `root` and attaches the controller.
	static void Build(Node& root);

	int Reward() const { return _reward; }

	void Close_Btn_Click();
	void ClaimAd_Btn_Click();
	// The reward dispatch's call once the rewarded ad has been watched.
	void GetDoubleReward();

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;

private:
	Routine PayTheDay();

	int _reward = 0;
	int _notYetFlying = 0;  // the day's coins credited whose flight has not begun
	bool _isDoubled = false;
};

}  // namespace quillrow
