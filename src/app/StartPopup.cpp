/*
 * Puts the game in the state a popup needs and then opens it, stepping the World by hand until the
 * board is live for the two level-end popups.
 */
#include "app/StartPopup.h"

#include "board/GamePlay3D.h"
#include "engine/World.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

// Long enough for any shipped level's construction, which takes a few ticks.
constexpr int MaxBuildFrames = 240;

}  // namespace

void OpenStartPopup(World& world, const GeneralDataManager::Popup popup, const double frameSeconds) {
	using Popup = GeneralDataManager::Popup;
	GameManager* manager = GameManager::Inst();
	if (!manager)
		return;
	if (popup == Popup::GameOver || popup == Popup::LevelComplete) {
		manager->Show_Screen(GeneralDataManager::Screens::GamePlay);
		for (int i = 0; i < MaxBuildFrames; ++i) {
			const GamePlay3D* board = GamePlay3D::Inst();
			// No board, or 240 frames gone, also ends the wait; at 1/60 s a frame that is four
			// seconds.
			if (!board || board->IsLive())
				break;
			world.Step(frameSeconds);
		}
		if (popup == Popup::LevelComplete)
			if (GamePlay3D* board = GamePlay3D::Inst())
				board->ShowAsWon();
	}
	manager->Show_Popup(popup, false);
}

}  // namespace quillrow
