#pragma once
// CoinPanel: the coin counter at the top of the screen. It shows the stored
// balance and is refreshed by every change of it (GeneralDataManager::UpdateCoins).
// Its drawing order is 4 normally and 6 while a level-end popup wants the counter
// in front of it; the popups are drawn at 5.

#include "engine/Singleton.h"

namespace quillrow {

class CoinPanel : public SingletonComponent<CoinPanel> {
public:
	static constexpr int BehindPopupsLayer = 4;
	static constexpr int InFrontOfPopupsLayer = 6;

	Ref<Node> coinTxt;  // the balance

	// Shows the stored balance.
	void SetText();
	// The panel's coin button: the free-coin popup, stacked when a popup is open.
	void Coin_Btn_Click();

protected:
	void OnEnable() override;
	void OnDisable() override;
};

}  // namespace quillrow
