#pragma once
// The ten popup templates, one per popup kind. Each popup builds itself in its
// own file beside its component (the level-end, reward, pause, quit, rate and
// theme popups here in ui/, the add-life popup with the lives, the settings with
// the outside links); this is only the table the screen manager opens them from.
//
// Every button's node is named after the class that owns its handler and the
// handler ("GameOverPopUp.Retry_Btn_Click"), so scripts and tests can press it.

#include "engine/World.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

// The template of one popup kind.
Template PopupTemplate(GeneralDataManager::Popup kind);

}  // namespace quillrow
