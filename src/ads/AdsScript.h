#pragma once
// The advertising's entries in the headless game's table: the AdsManager calls a
// script may make, and the dump field `ads` (the full-screen ad on screen, the
// banner, the ad-loader panel and the latest reward type).

namespace quillrow {

class ScriptTable;

void RegisterAdsScript(ScriptTable& table);

}  // namespace quillrow
