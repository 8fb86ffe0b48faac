#pragma once
// The outside links' entries in the sim's table: the dump fields `opened` and
// `shared` (what was opened and shared since the last dump) and `settings` (the
// open settings popup's switches), the call
// `GameManager.Rate_Link_Open`, and the command `appinfo`, which sets what the
// platform reports of the app (product name, version, platform name).

namespace quillrow {

class FakeLinks;
class ScriptTable;

void RegisterLinksScript(ScriptTable& table, FakeLinks& links);

}  // namespace quillrow
