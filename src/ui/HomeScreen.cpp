#include "ui/HomeScreen.h"

#include <functional>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "platform/clock.h"
#include "progress/CoinPanel.h"
#include "progress/LifePanel.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

int Today(World& world) {
	const Clock* clock = world.GetPlatform().clock;
	return clock ? GeneralDataManager::DayOfYear(clock->Now()) : GeneralDataManager::LastRewardDay();
}

}  // namespace

HomeScreen& HomeScreen::Build(Node& root) {
	// Between the counters at the top and the boats of the harbour (their masts
	// too), above the quay that shows over the card.
	MakeText(root, "title", "Quillrow", {0, 695}, {1000, 150}, 140, palette::White);
	Node& card = MakePanel(root, "levelCard", {0, -75}, {760, 530}, palette::Panel, 70);
	MakePanel(card, "star", {0, 130}, {200, 200}, palette::White, 0, "UI/Star");
	Node& level = MakeText(card, "levelTxt", "Level 1", {0, -60}, {700, 130}, 96, palette::Title);
	HomeScreen& home = root.AddComponent<HomeScreen>();
	home.levelTxt = Ref<Node>(&level);
	MakeButton(root, "HomeScreen.Play_Btn_Click", "Play", {0, -480}, {620, 190}, palette::Go,
		BindHandler(home, &HomeScreen::Play_Btn_Click));
	MakeIconButton(root, "HomeScreen.Setting_Btn_Click", "Settings", {-420, -760}, 150, palette::Calm,
		BindHandler(home, &HomeScreen::Setting_Btn_Click));
	MakeIconButton(root, "HomeScreen.Theme_Btn_Click", "Theme", {420, -760}, 150, palette::Calm,
		BindHandler(home, &HomeScreen::Theme_Btn_Click));
	return home;
}

void HomeScreen::OnEnable() {
	if (Node* level = levelTxt.Get(); level && level->text)
		level->text->text = "Level " + std::to_string(GeneralDataManager::CurrentLevel());
	StartRoutine(Activate());
}

Routine HomeScreen::Activate() {
	co_await Until([] { return GeneralDataManager::ActiveScreen() == GeneralDataManager::Screens::Home; });
	GameManager* manager = GameManager::Inst();
	if (!manager)
		co_return;
	if (Node* panel = manager->coinPanel.Get()) {
		panel->SetShown(true);
		panel->layer = CoinPanel::BehindPopupsLayer;
	}
	// Only the day of the year is kept, not the year.
	if (GeneralDataManager::LastRewardDay() == Today(GetWorld()))
		co_return;
	// The launch screen may hand over while its interstitial is still up: the day's
	// coins are offered once the player is back, so that they are seen flying in.
	co_await Until([] { return !AdsManager::IsFullScreenAdUp(); });
	co_await Seconds(DailyRewardDelay);
	// The routine stops with the screen, so reaching here means it is still shown;
	// the day counts as offered only now that the popup really opens.
	GeneralDataManager::SetLastRewardDay(Today(GetWorld()));
	if (GameManager* m = GameManager::Inst())
		m->Show_Popup(GameManager::Popup::DailyReward, true);
}

void HomeScreen::Play_Btn_Click() {
	GameManager* manager = GameManager::Inst();
	if (!manager)
		return;
	if (LifePanel::LifeCount() <= 0) {
		manager->Show_Toast("Not Enough Life!");
		PlaySound("Denied");
		return;
	}
	// The board spends a life only when the attempt is lost or left.
	// The ads get their chance at an interstitial between screens, then it acts.
	AdsManager::AfterInterstitial("Loaded", [] {
		if (GameManager* m = GameManager::Inst())
			m->Show_Screen(GameManager::Screens::GamePlay);
	});
}

void HomeScreen::Setting_Btn_Click() {
	AdsManager::AfterInterstitial("Loaded", [] {
		if (GameManager* m = GameManager::Inst())
			m->Show_Popup(GameManager::Popup::Setting, true);
	});
}

void HomeScreen::Theme_Btn_Click() {
	AdsManager::AfterInterstitial("Loaded", [] {
		if (GameManager* m = GameManager::Inst())
			m->Show_Popup(GameManager::Popup::Theme, true);
	});
}

}  // namespace quillrow
