#pragma once
// The in-game controls in the headless game's table: `dump hud` shows the level
// caption and what each booster control offers ("lock", "coin" or "ad").

namespace quillrow {

class ScriptTable;

void RegisterBoostersScript(ScriptTable& table);

}  // namespace quillrow
