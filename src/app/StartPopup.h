#pragma once
// The popup `--popup NAME` opens once the screen is up. The two level-end popups
// belong to a board: it is built first, as a real loss or win has one, so the
// game-over popup can offer to continue it and the level-complete popup names its
// level. Nothing of the player's progress is written for it: the board is shown
// as won, not won.

#include "progress/GeneralDataManager.h"

namespace quillrow {

class World;

// Opens `popup` over the screen shown now, building the board of the stored level
// first for the level-end popups (frames of `frameSeconds` until it is live).
void OpenStartPopup(World& world, GeneralDataManager::Popup popup, double frameSeconds);

}  // namespace quillrow
