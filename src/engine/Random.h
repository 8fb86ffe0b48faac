#pragma once
// The game's random source: a seeded PCG32 with its own mapping to ranges, so the
// same seed gives the same numbers on every platform and standard library.

#include <cstdint>

namespace quillrow {

class Random {
public:
	explicit Random(std::uint64_t seed = 1) { Seed(seed); }
	void Seed(std::uint64_t seed);

	std::uint32_t NextU32();
	// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
	int Range(int minInclusive, int maxExclusive);
	// A number in [0, 1).
	double Next01();

private:
	std::uint64_t _state = 0;
	std::uint64_t _inc = 0;
};

}  // namespace quillrow
