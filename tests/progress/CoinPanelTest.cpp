// The coin counter: it shows the stored balance whenever it comes back, and going
// away puts it back behind the popups, except while the app quits.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Interface.h"
#include "platform/fake/FakePlatform.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

// Members are built in declaration order: the world needs the fake platform, and the panel node
// needs the world. Moving one up would use something not yet built.
class CoinPanelTest : public ::testing::Test {
protected:
	// The text node is a child named "coinTxt", so the tests can look it up with Find, and it is
	// given a UiText before the panel is pointed at it.
	CoinPanelTest() {
		Node& text = world.CreateNode("coinTxt", &panelNode);
		text.text = UiText{};
		panelNode.AddComponent<CoinPanel>().coinTxt = Ref<Node>(&text);
	}

	FakePlatform fake;
	World world{fake.GetPlatform()};
	Node& panelNode = world.CreateNode("coinPanel");
};

// The balance goes straight into the store while the panel is hidden, so no coin update refreshes
// the text. Showing the panel has to do it.
TEST_F(CoinPanelTest, ShowingItAgainShowsTheStoredBalance) {
	panelNode.SetShown(false);
	fake.prefs.SetInt("CoinCount", 735);
	panelNode.SetShown(true);
	EXPECT_EQ(panelNode.Find("coinTxt")->text->text, "735");
}

TEST_F(CoinPanelTest, HidingItPutsItBehindThePopupsUnlessTheAppQuits) {
	struct Case {
		bool quitting;
		int layerAfter;
	};
	const std::vector<Case> cases = {
		{false, CoinPanel::BehindPopupsLayer},
		{true, CoinPanel::InFrontOfPopupsLayer},
	};
	for (const Case& c : cases) {
		GameManager::SetIsQuittingGame(c.quitting);
		panelNode.SetShown(true);
		// Set after showing, so the layer checked below starts from a known value in both passes.
		panelNode.layer = CoinPanel::InFrontOfPopupsLayer;
		panelNode.SetShown(false);
		EXPECT_EQ(panelNode.layer, c.layerAfter) << (c.quitting ? "quitting" : "playing");
	}
}

TEST(CoinPanelLook, TheBackgroundIsTheBalancesWidthPlus130AndFlightsEndOnTheCoin) {
	FakePlatform fake;
	World world{fake.GetPlatform()};
	Node& canvas = world.CreateNode("canvas");
	canvas.rect = UiRect{};
	canvas.rect->anchorMin = {0, 0};
	canvas.rect->anchorMax = {1, 1};
	canvas.rect->size = {0, 0};
	CoinPanel& panel = CoinPanel::Build(world.CreateNode("coinPanel", &canvas));
	const Node& bg = *panel.coinBg;
	const float fontSize = panel.coinTxt->text->fontSize;
	for (const auto& [balance, digits] : std::vector<std::pair<int, size_t>>{{7, 1}, {12345, 5}}) {
		fake.prefs.SetInt("CoinCount", balance);
		panel.SetText();
		EXPECT_EQ(panel.coinTxt->text->text, std::to_string(balance));
		// Taking the text's own width off the background must leave 130 for one digit and for
		// five, so the background grows with the balance.
		EXPECT_FLOAT_EQ(bg.rect->size.x - CoinPanel::PreferredTextWidth(digits, fontSize), 130) << balance;
	}
	const std::vector<glm::vec2> points = panel.GetCoinPos();
	ASSERT_EQ(points.size(), panel.posObj.size());
	const glm::vec2 coin = LayoutRect(world, *bg.Find("coinIcon")).Center();
	EXPECT_FLOAT_EQ(points.back().x, coin.x);
	EXPECT_FLOAT_EQ(points.back().y, coin.y);
}

}  // namespace
}  // namespace quillrow
