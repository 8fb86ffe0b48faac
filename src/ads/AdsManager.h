#pragma once
// AdsManager: the primary ad network's banner, interstitials between screens and
// rewarded videos, and the one reward dispatch (Give_Reward) that turns a reward
// type into the call that grants it.
//
// For now the networks are not wired: an interstitial is never shown (the
// continuation runs at once) and a rewarded request is granted at once, as with
// `--ads off`. The full flow replaces this.

#include <functional>
#include <string>

#include "engine/Singleton.h"

namespace quillrow {

class AdsManager : public SingletonComponent<AdsManager> {
public:
	// Stored: 1 or 2; a launch interstitial is requested on a start that reads 2.
	static int SplashInterstitialShowCount();
	static void SetSplashInterstitialShowCount(int value);

	void RequestBannerAd();
	void RequestAndLoadInterstitialAd(bool isSplash);
	// Shows an interstitial of `type` ("Splash", "Loaded", "GameOver", "LevelComp")
	// if one is ready and runs `callBack` when it closes; else runs it at once.
	void ShowInterstitialAd(const std::string& type, std::function<void()> callBack);
	// The rewarded flow for one reward type ("UndoOnAd", "MoveOnAd", ...).
	void RequestAndLoadRewardedAd(const std::string& type);
	// Grants the reward of the latest rewarded request.
	void Give_Reward();
	// The end of any interstitial.
	void Interstitial_Close();

	const std::string& RewardType() const { return _rewardType; }

private:
	std::string _rewardType;
	std::string _interstitialType;
	std::function<void()> _interstitialCallBack;
};

}  // namespace quillrow
