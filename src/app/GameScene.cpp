#include "app/GameScene.h"

namespace quillrow {

void BuildGameScene(World&) {}

}  // namespace quillrow
