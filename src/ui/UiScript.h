#pragma once
// The screens' and popups' entries in the headless game's table: which screen and
// popups are up, the toast, and the screen manager's operations.

namespace quillrow {

class ScriptTable;

void RegisterUiScript(ScriptTable& table);

}  // namespace quillrow
