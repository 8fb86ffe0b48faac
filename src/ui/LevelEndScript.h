#pragma once
// The level-end popups in the headless game's table: the dump field `levelEnd`,
// what the open level-complete or game-over popup shows.

namespace quillrow {

class ScriptTable;

void RegisterLevelEndScript(ScriptTable& table);

}  // namespace quillrow
