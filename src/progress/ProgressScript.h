#pragma once
// Stored progress in the headless game's table: `set` and `settext` write the
// store, `dump` shows every stored value, the coin balance (`coins`), the coin
// panel's drawing order (`coinPanelOrder`) and the lives (`lives`: the count and
// the panel's timer text), and the coin balance can be changed.

namespace quillrow {

class ScriptTable;

void RegisterProgressScript(ScriptTable& table);

}  // namespace quillrow
