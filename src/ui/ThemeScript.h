#pragma once
// The theme shop's entries in the sim's table: the dump field `themes`.

namespace quillrow {

class ScriptTable;

void RegisterThemeScript(ScriptTable& table);

}  // namespace quillrow
