#pragma once
// The fake outside services in the headless game's table: the local clock, the
// haptic pulses played since the last dump, how the two ad networks answer
// (`ads ...`) and how the ad on screen ends (`ad ...`), and whether the network
// can be reached (`net on|off`).

namespace quillrow {

class ScriptTable;
struct FakePlatform;

// The time a script's `clock` starts from when it sets none.
inline constexpr const char* ScriptDefaultClock = "2026-06-01T10:00:00";

void RegisterFakeScript(ScriptTable& table, FakePlatform& fake);

}  // namespace quillrow
