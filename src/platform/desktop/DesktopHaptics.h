#pragma once
// Haptic pulses on the desktop. A desktop has no motor, so the pulses are only
// kept, for a debug overlay or a test to look at.

#include <vector>

#include "platform/haptics.h"

namespace quillrow {

class DesktopHaptics final : public Haptics {
public:
	struct Pulse {
		float amplitude = 0;
		float frequency = 0;
	};

	void PlayEmphasis(float amplitude, float frequency) override;

	// The pulses played since the last call.
	std::vector<Pulse> TakePulses();

private:
	std::vector<Pulse> _pulses;
};

}  // namespace quillrow
