#pragma once
// Short vibration pulses. A desktop has no motor; its implementation only records them.

namespace quillrow {

class Haptics {
public:
	virtual ~Haptics() = default;
	// An emphasis pulse; amplitude and frequency on a 0 to 1 scale.
	virtual void PlayEmphasis(float amplitude, float frequency) = 0;
};

}  // namespace quillrow
