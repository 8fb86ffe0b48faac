#include "ui/HomeScreen.h"

#include <string>

#include "platform/clock.h"
#include "progress/CoinPanel.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

int Today(World& world) {
	const Clock* clock = world.GetPlatform().clock;
	return clock ? GeneralDataManager::DayOfYear(clock->Now()) : GeneralDataManager::LastRewardDay();
}

}  // namespace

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
	if (GeneralDataManager::LastRewardDay() == Today(GetWorld()))
		co_return;
	co_await Seconds(1.0);
	// The routine stops with the screen, so reaching here means it is still shown.
	GeneralDataManager::SetLastRewardDay(Today(GetWorld()));
	if (GameManager* m = GameManager::Inst())
		m->Show_Popup(GameManager::Popup::DailyReward, true);
}

void HomeScreen::Play_Btn_Click() {
	// Lives and the interstitial join here with their features.
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Screen(GameManager::Screens::GamePlay);
}

void HomeScreen::Setting_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::Setting, true);
}

void HomeScreen::Theme_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::Theme, true);
}

}  // namespace quillrow
