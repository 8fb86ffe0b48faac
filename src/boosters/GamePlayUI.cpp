#include "boosters/GamePlayUI.h"

namespace quillrow {

void GamePlayUI::SetUIText() {}

}  // namespace quillrow
