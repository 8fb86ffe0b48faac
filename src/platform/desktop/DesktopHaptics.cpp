#include "platform/desktop/DesktopHaptics.h"

#include <cstddef>
#include <utility>

namespace quillrow {

namespace {
// Nobody may ever take them; the list keeps no more than this many.
constexpr std::size_t MaxKeptPulses = 256;
}  // namespace

void DesktopHaptics::PlayEmphasis(float amplitude, float frequency) {
	if (_pulses.size() >= MaxKeptPulses)
		_pulses.erase(_pulses.begin());
	_pulses.push_back({amplitude, frequency});
}

std::vector<DesktopHaptics::Pulse> DesktopHaptics::TakePulses() {
	return std::exchange(_pulses, {});
}

}  // namespace quillrow
