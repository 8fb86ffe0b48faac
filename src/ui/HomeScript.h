#pragma once
// The headless game's view of the screens and popups around the board: what the
// daily reward pays and shows, and what the pause popup's switches and home
// button show.

namespace quillrow {

class ScriptTable;

void RegisterHomeScript(ScriptTable& table);

}  // namespace quillrow
