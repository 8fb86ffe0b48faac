#pragma once
// The ten popup templates. For now each is a plain panel over a dimmed backdrop
// with its title and the buttons needed to play on in the window; their real
// contents (rewards, switches, the shop) come with their own features.
//
// Every button has a stable name, "<Popup>.<Button>" ("GameOver.Retry",
// "LevelComplete.Next"), so scripts and tests can press it.

#include "engine/World.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

// The template of one popup kind.
Template PopupTemplate(GeneralDataManager::Popup kind);

}  // namespace quillrow
