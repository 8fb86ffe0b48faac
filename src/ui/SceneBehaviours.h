#pragma once
// Where the scene puts the small interface behaviours: which popups close on a
// tap on their backdrop, which panels keep to the safe area, which pictures spin
// and which objects outlive a change of scene.

#include "engine/World.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

class GameManager;

// The popups a player expects to close with a tap beside them: every popup the
// back key closes. The level-end popups, the daily reward and the rating offer
// wait for their own buttons.
bool ClosesOnBackdropTap(GeneralDataManager::Popup kind);

// `popup`, with a PopUpClickClose on its root (the backdrop) for the popups above.
Template WithBackdropClose(GeneralDataManager::Popup kind, Template popup);

// Attaches the safe-area panels (the home screen, the in-game controls and the
// coin counter), the ad loader's spinner and the keeping of the long-lived
// managers to a built scene.
void AttachSceneBehaviours(GameManager& manager, Node& managers);

}  // namespace quillrow
