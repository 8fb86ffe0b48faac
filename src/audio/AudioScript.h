#pragma once
// Sound in the headless game's table: the ids started since the last dump, and
// playing a sound by id.

namespace quillrow {

class ScriptTable;

void RegisterAudioScript(ScriptTable& table);

}  // namespace quillrow
