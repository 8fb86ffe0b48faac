#pragma once
// CoinPanel: the coin counter in the top right corner. It shows the stored
// balance, is refreshed by every change of it (GeneralDataManager::UpdateCoins),
// and its button offers free coins: on its own from a screen, stacked over a popup
// that is open.
//
// Its layer is drawn at 4, behind the popups at 5, except while a level-complete
// or game-over popup is open: then it comes to 6, in front of them, so that the
// player sees the coins arrive and can still reach the free coins from there.
// Hidden, it goes back to 4 (except while the app quits).
//
// Coins fly into it in arcs ending on its waypoints (posObj, GetCoinPos): the last
// one is the panel's own coin icon, where every flight ends.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Singleton.h"

namespace quillrow {

class CoinPanel : public SingletonComponent<CoinPanel> {
public:
	static constexpr int BehindPopupsLayer = 4;
	static constexpr int InFrontOfPopupsLayer = 6;
	// The background is the balance's width plus this much (the coin and the button).
	static constexpr float BgPadding = 130;
	// How far below the canvas's top the middle of the two counters' bars lies (this
	// one's and the lives'), so that they sit level.
	static constexpr float CountersMiddleFromTop = 120;

	Ref<Node> coinTxt;  // the balance
	Ref<Node> coinBg;   // the background, as wide as the balance needs
	std::vector<Ref<Node>> posObj;  // the waypoints of the coin flight, in order

	// Builds the panel under `root` (a child of the interface canvas) and attaches
	// the controller to it.
	static CoinPanel& Build(Node& root);
	// The template of one flying coin (GameManager::coinObj).
	static void BuildFlyingCoin(Node& root);

	// Shows the stored balance, less the coins still flying in, and fits the
	// background to it.
	void SetText();
	// Coins in the store that the counter shows only as their flight lands: held
	// back from the shown balance, then released coin by coin. A flight whose coins
	// land before it pays releases ahead (the counter then shows a little more than
	// the store for a moment) and holds its amount back as it pays.
	void HoldBack(int coins);
	void Release(int coins);
	// The waypoints' positions on the canvas (canvas units, origin bottom left), in order.
	std::vector<glm::vec2> GetCoinPos() const;
	// The panel's coin button: the free-coin popup, stacked when a popup is open.
	void Coin_Btn_Click();
	// The drawing order of the panel's layer (4 or 6).
	void SetCanvasOrder(int order);
	int CanvasOrder() const;

	// The width a text of `length` digits takes at `fontSize` in the game's font.
	static float PreferredTextWidth(size_t length, float fontSize);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	long long _heldBack = 0;  // below 0 while coins land ahead of their payment
};

}  // namespace quillrow
