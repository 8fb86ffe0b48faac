#include "boosters/GamePlayUI.h"

#include <string>

#include "ui/GameManager.h"
#include "ui/Widgets.h"

namespace quillrow {

GamePlayUI& GamePlayUI::Build(Node& root) {
	// A bar under the coin panel's row; the board is framed below it.
	Node& bar = MakePanel(root, "gamePlayBar", {0, -290}, {1000, 150}, palette::Bar, 75);
	bar.rect->anchorMin = bar.rect->anchorMax = {0.5f, 1};
	bar.image->catchesTaps = true;
	Node& level = MakeText(bar, "levelTxt", "Level 1", {60, 0}, {600, 120}, 68, palette::White);
	GamePlayUI& ui = root.AddComponent<GamePlayUI>();
	ui.levelTxt = Ref<Node>(&level);
	const Ref<GamePlayUI> self(&ui);
	Node& pause = MakeButton(bar, "GamePlay.Pause", "", {-410, 0}, {130, 120}, palette::Calm, [self] {
		if (GamePlayUI* controls = self.Get())
			controls->Pause_Btn_Click();
	});
	MakePanel(pause, "icon", {0, 0}, {90, 90}, palette::White, 0, "UI/Pause").image->catchesTaps = false;
	return ui;
}

void GamePlayUI::SetUIText() {
	if (Node* level = levelTxt.Get(); level && level->text)
		level->text->text = "Level " + std::to_string(GeneralDataManager::CurrentLevel());
}

void GamePlayUI::Pause_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::Pause, true);
}

// Shown each time the board is: the level may have moved on since.
void GamePlayUI::OnEnable() { SetUIText(); }

void GamePlayUI::DoUndo() {}

void GamePlayUI::DoMove(bool) {}

}  // namespace quillrow
