#pragma once
// The board in the headless game's table: `board` shows it (or builds its level
// again), `tap X Y` taps a passenger by its cell, and `dump` shows the board.

namespace quillrow {

class ScriptTable;

void RegisterBoardScript(ScriptTable& table);

}  // namespace quillrow
