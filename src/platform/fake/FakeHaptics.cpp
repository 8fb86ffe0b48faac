/*
 * Appends each pulse to one list, which TakePulses moves out, leaving it empty.
 */
#include "platform/fake/FakeHaptics.h"

#include <utility>

namespace quillrow {

void FakeHaptics::PlayEmphasis(float amplitude, float frequency) {
	_pulses.push_back({amplitude, frequency});
}

std::vector<FakeHaptics::Pulse> FakeHaptics::TakePulses() {
	return std::exchange(_pulses, {});
}

}  // namespace quillrow
