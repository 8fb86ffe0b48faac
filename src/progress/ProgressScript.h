#pragma once
// Stored progress in the headless game's table: `set` and `settext` write the
// store, `dump` shows every stored value, and the coin balance can be changed.

namespace quillrow {

class ScriptTable;

void RegisterProgressScript(ScriptTable& table);

}  // namespace quillrow
