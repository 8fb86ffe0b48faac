// The desktop's simulated ad networks, driven by the real game: a card that says
// what it is, a rewarded one that pays only when watched to its end, and with the
// ads off nothing on screen and rewarded ads paid at once.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "platform/desktop/DesktopAds.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {


class DesktopAdsTest : public ::testing::Test {
protected:
	void Start(DesktopAdsMode mode) {
		primary = std::make_unique<DesktopPrimaryAds>(mode);
		second = std::make_unique<DesktopSecondAds>(mode);
		fake.resources.SetText("App_Details", "https://p.example/privacy$help@example.com$1");
		Platform platform = fake.GetPlatform();
		platform.ads = primary.get();
		platform.secondAds = second.get();
		world = std::make_unique<World>(platform);
		BuildGameScene(*world);
		Seconds(8);  // past the launch screen
		GeneralDataManager::SetCurrentLevel(2);
		GeneralDataManager::SetLoadingLevel(2);
		GameManager::Inst()->Show_Popup(Popup::LevelComplete, true);  // pays 14: 214 coins
	}
	void Seconds(double s) {
		for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
			fake.clock.AdvanceSeconds(1.0 / 60);
			world->Step(1.0 / 60);
		}
	}
	Node* Card() const { return world->FindNode("SimulatedAdCard"); }
	void PressClose() {
		Node* close = world->FindNode("SimulatedAdCard.Close_Btn_Click");
		ASSERT_NE(close, nullptr);
		ASSERT_TRUE(close->IsShownInTree());
		world->QueueTap(close->Id());
		Seconds(0.05);
	}
	bool LoaderPanelUp() const { return GameManager::IsShown(GameManager::Inst()->adLoaderPanel); }

	FakePlatform fake;
	std::unique_ptr<DesktopPrimaryAds> primary;
	std::unique_ptr<DesktopSecondAds> second;
	std::unique_ptr<World> world;  // last: it goes first
};

TEST_F(DesktopAdsTest, ARewardedCardPaysOnlyWhenWatchedToTheEnd) {
	Start(DesktopAdsMode::Simulated);
	ASSERT_EQ(GeneralDataManager::CoinCount(), 214);
	AdsManager::Inst()->RequestAndLoadRewardedAd("DoubleRewardOnAd");
	Seconds(1);
	ASSERT_NE(Card(), nullptr) << "the card comes once the ad has loaded";
	EXPECT_EQ(Card()->Find("label/title")->text->text, "SIMULATED ADVERTISEMENT");
	Seconds(2);
	PressClose();  // three seconds in: closed early
	EXPECT_EQ(Card(), nullptr);
	Seconds(1);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 214) << "closed early, nothing is paid";
	EXPECT_FALSE(LoaderPanelUp());

	AdsManager::Inst()->RequestAndLoadRewardedAd("DoubleRewardOnAd");
	Seconds(6.5);
	ASSERT_NE(Card(), nullptr);
	PressClose();
	EXPECT_FALSE(LoaderPanelUp());
	// The doubled reward flies into the counter, and lands 0.8 s after the last coin.
	Seconds(2);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 228) << "watched to the end, the reward is paid";
}

TEST_F(DesktopAdsTest, TheDoubledRewardFliesOnlyOnceTheCardIsClosed) {
	Start(DesktopAdsMode::Simulated);
	AdsManager::Inst()->RequestAndLoadRewardedAd("DoubleRewardOnAd");
	Seconds(10);  // watched to the end, and left on screen a while
	ASSERT_NE(Card(), nullptr);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 214) << "no coins fly behind the card";
	PressClose();
	Seconds(0.3);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 214) << "the coins are still in the air";
	Seconds(2);
	EXPECT_EQ(GeneralDataManager::CoinCount(), 228);
}

TEST_F(DesktopAdsTest, AnInterstitialCardClosesOnlyAfterItsCountdown) {
	Start(DesktopAdsMode::Simulated);
	AdsManager& ads = *AdsManager::Inst();
	ads.RequestAndLoadInterstitialAd(false);
	Seconds(1);
	bool continued = false;
	ads.ShowInterstitialAd("Loaded", [&] { continued = true; });
	Seconds(0.05);
	ASSERT_NE(Card(), nullptr);
	EXPECT_FALSE(world->FindNode("SimulatedAdCard.Close_Btn_Click")->IsShown());
	Seconds(3);
	PressClose();
	Seconds(0.1);
	EXPECT_TRUE(continued);
	EXPECT_EQ(world->FindNode("SimulatedBanner") != nullptr, ads.IsBannerShown());
}

TEST_F(DesktopAdsTest, WithTheAdsOffNothingShowsAndRewardsComeAtOnce) {
	Start(DesktopAdsMode::Off);
	AdsManager& ads = *AdsManager::Inst();
	EXPECT_FALSE(ads.IsBannerShown());
	EXPECT_EQ(world->FindNode("SimulatedBanner"), nullptr);
	ads.RequestAndLoadInterstitialAd(false);
	Seconds(0.5);
	bool continued = false;
	ads.ShowInterstitialAd("Loaded", [&] { continued = true; });
	EXPECT_TRUE(continued) << "no interstitial fills";
	ads.RequestAndLoadRewardedAd("DoubleRewardOnAd");
	Seconds(0.3);
	EXPECT_EQ(Card(), nullptr);
	Seconds(2);  // the coins' flight
	EXPECT_EQ(GeneralDataManager::CoinCount(), 228);
	EXPECT_FALSE(LoaderPanelUp());
}

}  // namespace
}  // namespace quillrow
