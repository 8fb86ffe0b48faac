#include "ui/PopupTemplates.h"

#include <string>
#include <vector>

#include "board/BoardApi.h"
#include "links/SettingPopUp.h"
#include "progress/AddLifePopUp.h"
#include "ui/DailyRewardPopUp.h"
#include "ui/FreeCoinPopUp.h"
#include "ui/GameManager.h"
#include "ui/GameOverPopUp.h"
#include "ui/LevelCompletePopUp.h"
#include "ui/PausePopUp.h"
#include "ui/QuitPopUp.h"
#include "ui/RateUsPopUp.h"
#include "ui/ThemePopUp.h"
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

const char* TitleOf(Popup kind) {
	switch (kind) {
		case Popup::Setting: return "Settings";
		case Popup::AddLife: return "Lives";
		case Popup::Theme: return "Themes";
		default: return "";
	}
}

// What the popup says under its title.
std::string LineOf(Popup kind) {
	switch (kind) {
		default: return "Coming soon";
	}
}

std::vector<PopupButton> ButtonsOf(Popup kind) {
	switch (kind) {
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
	switch (kind) {
		case Popup::AddLife: return AddLifePopUp::Build;
		case Popup::Setting: return SettingPopUp::Build;
		case Popup::Quit: return QuitPopUp::Build;
		case Popup::RateUs: return RateUsPopUp::Build;
		case Popup::Pause: return PausePopUp::Build;
		case Popup::FreeCoin: return FreeCoinPopUp::Build;
		case Popup::DailyReward: return DailyRewardPopUp::Build;
		case Popup::LevelComplete: return LevelCompletePopUp::Build;
		case Popup::GameOver: return GameOverPopUp::Build;
		case Popup::Theme: return ThemePopUp::Build;
		default: break;
	}
	return [kind](Node& root) { BuildPopup(root, kind); };
}

}  // namespace quillrow
