#pragma once
// The theme shop. The board has six looks, themes 0 to 5; theme 0 is owned from
// the start. The popup shows one item per theme: a tap on an owned theme makes it
// the current one, and the buy button unlocks a random theme not yet owned, for
// 100 coins per theme owned plus 50 (150, 250, ... 550), and makes it current.
// Once all six are owned the buy button is gone. The board takes up the current
// theme the next time it is built; nothing here redraws it.
//
// The owned themes are GeneralDataManager::PurchaseTheme (kept in memory, saved
// when the app is paused or quits); the current one is the stored "CurrentTheme".

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "facts/GameFacts.h"

namespace quillrow {

class ThemePopUp : public Component {
public:
	// The next theme costs PricePerOwnedTheme for each theme owned, plus PriceBase.
	static constexpr int PricePerOwnedTheme = 100;
	static constexpr int PriceBase = 50;
	// The body is taller without the buy button, as the shop's layout has it.
	static constexpr float HeightWithButton = 805;
	static constexpr float HeightWithoutButton = 905;

	static int PriceFor(int ownedThemes) { return PricePerOwnedTheme * ownedThemes + PriceBase; }

	Ref<Node> mainBg;      // the body; its height follows the buy button
	Ref<Node> itemParent;  // the six items, in theme order
	Ref<Node> priceTxt;
	Ref<Node> btn;         // the buy button

	int Price() const { return _price; }

	void Coin_Btn_Click();
	// A purchase: `price` coins for a random theme not owned yet, which becomes
	// current; the coins, the theme and the owned list are written as one step.
	// False (nothing charged) when every theme is owned.
	static bool BuyTheme(int price);
	void Close_Btn_Click();

	// Builds the popup (its body, items and buttons) under a popup root.
	static void Build(Node& root);

protected:
	void Awake() override;

private:
	// Refreshes the items, the buy button, the body's height and the price.
	void SetUp();

	int _price = 0;
};

// One theme of the shop; its theme is its position among the items.
class ThemeItem : public Component {
public:
	Ref<Node> lockObj;    // over a theme not owned
	Ref<Node> checkMark;  // on the current theme
	Ref<Node> outLine;    // around the current theme

	int ThemeIndex() const;
	// Shows the lock, the check mark and the outline as the stored state says.
	void SetThis();
	// Makes an owned theme the current one.
	void Btn_Click();
};

}  // namespace quillrow
