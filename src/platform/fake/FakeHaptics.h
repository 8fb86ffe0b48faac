#pragma once
// Haptic pulses for tests and the sim: each one is kept, in order.

#include <vector>

#include "platform/haptics.h"

namespace quillrow {

class FakeHaptics final : public Haptics {
public:
	struct Pulse {
		float amplitude = 0;
		float frequency = 0;
		friend bool operator==(const Pulse&, const Pulse&) = default;
	};

	void PlayEmphasis(float amplitude, float frequency) override;

	const std::vector<Pulse>& Pulses() const { return _pulses; }
	// The pulses since the last call, which starts a new list.
	std::vector<Pulse> TakePulses();

private:
	std::vector<Pulse> _pulses;
};

}  // namespace quillrow
