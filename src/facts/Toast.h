#pragma once
// The one way the game's rooms show a toast: the short message that floats up
// over the screen ("Not Enough Coins!", "Ad Not Available!"). It goes through the
// running GameManager, which owns the toast on screen; with none running (a test
// that builds the board alone) nothing is shown and it returns false.
//
// Declared here, below the managers, so that a room that only wants to say
// something need not include the screen manager; defined beside
// GameManager::Show_Toast in ui/GameManager.cpp.

#include <string>

namespace quillrow {

bool ShowToast(const std::string& message);

}  // namespace quillrow
