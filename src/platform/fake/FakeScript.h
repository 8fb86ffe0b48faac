#pragma once
// The fake outside services in the headless game's table: the local clock, and
// the haptic pulses played since the last dump. Scripted answers of the other
// fakes (ad networks, the network's reachability) register here too.

namespace quillrow {

class ScriptTable;
struct FakePlatform;

// The time a script's `clock` starts from when it sets none.
inline constexpr const char* ScriptDefaultClock = "2026-06-01T10:00:00";

void RegisterFakeScript(ScriptTable& table, FakePlatform& fake);

}  // namespace quillrow
