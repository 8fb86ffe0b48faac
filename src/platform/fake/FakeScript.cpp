#include "platform/fake/FakeScript.h"

#include <cmath>

#include "engine/ScriptTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"

namespace quillrow {

void RegisterFakeScript(ScriptTable& table, FakePlatform& fake) {
	table.AddCommand("clock", "YYYY-MM-DDTHH:MM:SS", [&fake](ScriptDriver&, const ScriptArgs& args) {
		args.Need(1, "YYYY-MM-DDTHH:MM:SS");
		const std::optional<LocalTime> time = ParseLocalTime(args[0]);
		if (!time)
			throw ScriptError{"'" + std::string(args[0]) + "' is not a time like " + ScriptDefaultClock};
		fake.clock.SetNow(*time);
	});
	table.AddDumpField("haptics", [&fake](ScriptDriver&) {
		// Rounded so that the float pulses print the same short numbers everywhere.
		auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
		nlohmann::ordered_json haptics = nlohmann::ordered_json::array();
		for (const FakeHaptics::Pulse& pulse : fake.haptics.TakePulses())
			haptics.push_back({rounded(pulse.amplitude), rounded(pulse.frequency)});
		return haptics;
	});
}

}  // namespace quillrow
