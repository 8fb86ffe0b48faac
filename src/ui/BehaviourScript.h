#pragma once
// The small interface behaviours' entries in the sim's table: the command
// `screen`, which says what screen and safe area the platform reports, and the
// dump field `safeArea`, where the safe-area panels stand.

namespace quillrow {

class ScriptTable;

void RegisterBehaviourScript(ScriptTable& table);

}  // namespace quillrow
