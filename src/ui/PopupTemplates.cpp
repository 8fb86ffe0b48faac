#include "ui/PopupTemplates.h"

#include <string>
#include <vector>

#include "board/BoardApi.h"
#include "progress/AddLifePopUp.h"
#include "ui/GameManager.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

using Popup = GeneralDataManager::Popup;
using Screens = GeneralDataManager::Screens;

struct PopupButton {
	const char* Label;
	glm::vec4 Color;
	void (*Action)();
};

void Close() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

// Leaves whatever is open for the home screen.
void GoHome() {
	if (GameManager* manager = GameManager::Inst()) {
		manager->HideAllPopUp();
		manager->Show_Screen(Screens::Home);
	}
}

// Plays the board again: the next level after a win (the counters have moved on),
// the same one after a loss. The new build refreshes the in-game controls itself.
void PlayAgain() {
	Close();
	RestartLevel();
}

void Quit() { GameManager::QuitApp(); }

const char* TitleOf(Popup kind) {
	switch (kind) {
		case Popup::Setting: return "Settings";
		case Popup::Quit: return "Quit Game?";
		case Popup::RateUs: return "Rate Us";
		case Popup::LevelComplete: return "Level Complete!";
		case Popup::GameOver: return "Game Over";
		case Popup::Pause: return "Paused";
		case Popup::FreeCoin: return "Free Coins";
		case Popup::AddLife: return "Lives";
		case Popup::Theme: return "Themes";
		case Popup::DailyReward: return "Daily Reward";
	}
	return "";
}

// What the popup says under its title.
std::string LineOf(Popup kind) {
	switch (kind) {
		case Popup::LevelComplete: return "Level " + std::to_string(GeneralDataManager::CurrentLevel() - 1);
		case Popup::GameOver: return "Level " + std::to_string(GeneralDataManager::CurrentLevel());
		case Popup::Pause: return "Level " + std::to_string(GeneralDataManager::CurrentLevel());
		case Popup::Quit: return "Leave the game for now?";
		default: return "Coming soon";
	}
}

std::vector<PopupButton> ButtonsOf(Popup kind) {
	switch (kind) {
		case Popup::LevelComplete: return {{"Next", palette::Go, PlayAgain}, {"Home", palette::Calm, GoHome}};
		case Popup::GameOver: return {{"Retry", palette::Go, PlayAgain}, {"Home", palette::Calm, GoHome}};
		case Popup::Pause: return {{"Resume", palette::Go, Close}, {"Home", palette::Calm, GoHome}};
		case Popup::Quit: return {{"Yes", palette::Warn, Quit}, {"No", palette::Calm, Close}};
		default: return {{"Close", palette::Calm, Close}};
	}
}

void BuildPopup(Node& root, Popup kind) {
	// The backdrop dims the game and keeps taps from reaching it.
	root.rect = StretchedRect();
	UiImage backdrop;
	backdrop.color = palette::Backdrop;
	root.image = backdrop;

	const std::vector<PopupButton> buttons = ButtonsOf(kind);
	const float buttonHeight = 150;
	const float panelHeight = 520 + static_cast<float>(buttons.size()) * (buttonHeight + 40);
	Node& panel = MakePanel(root, "panel", {0, 0}, {880, panelHeight}, palette::Panel, 60);
	MakePanel(panel, "band", {0, panelHeight / 2 - 90}, {880, 180}, palette::PanelEdge, 60);
	MakeText(panel, "title", TitleOf(kind), {0, panelHeight / 2 - 90}, {820, 150}, 80, palette::White);
	MakeText(panel, "line", LineOf(kind), {0, panelHeight / 2 - 290}, {820, 120}, 60, palette::Body);

	const std::string prefix = std::string(GeneralDataManager::PopupName(kind)) + ".";
	float y = panelHeight / 2 - 460 - buttonHeight / 2;
	for (const PopupButton& entry : buttons) {
		MakeButton(panel, prefix + entry.Label, entry.Label, {0, y}, {560, buttonHeight}, entry.Color, entry.Action);
		y -= buttonHeight + 40;
	}
}

}  // namespace

Template PopupTemplate(Popup kind) {
	if (kind == Popup::AddLife)
		return AddLifePopUp::Build;
	return [kind](Node& root) { BuildPopup(root, kind); };
}

}  // namespace quillrow
