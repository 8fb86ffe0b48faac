// The coin counter: it shows the stored balance whenever it comes back, and going
// away puts it back behind the popups, except while the app quits.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

class CoinPanelTest : public ::testing::Test {
protected:
	CoinPanelTest() {
		Node& text = world.CreateNode("coinTxt", &panelNode);
		text.text = UiText{};
		panelNode.AddComponent<CoinPanel>().coinTxt = Ref<Node>(&text);
	}

	FakePlatform fake;
	World world{fake.GetPlatform()};
	Node& panelNode = world.CreateNode("coinPanel");
};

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
		panelNode.layer = CoinPanel::InFrontOfPopupsLayer;
		panelNode.SetShown(false);
		EXPECT_EQ(panelNode.layer, c.layerAfter) << (c.quitting ? "quitting" : "playing");
	}
}

}  // namespace
}  // namespace quillrow
