#include "board/BoardApi.h"

// Placeholder until the board is built: an empty board that answers nothing.
namespace quillrow {

void BuildBoardScene(World&, Node&) {}
void RestartLevel() {}
nlohmann::json DumpBoard() { return nullptr; }
bool TapPassengerAt(int, int) { return false; }

}  // namespace quillrow
