#include "engine/Random.h"

namespace quillrow {

// PCG32 (XSH RR), with the reference seeding procedure.
void Random::Seed(std::uint64_t seed) {
	_state = 0;
	_inc = (seed << 1u) | 1u;
	NextU32();
	_state += 0x853c49e6748fea9bULL ^ seed;
	NextU32();
}

std::uint32_t Random::NextU32() {
	const std::uint64_t old = _state;
	_state = old * 6364136223846793005ULL + _inc;
	const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
	const auto rot = static_cast<std::uint32_t>(old >> 59u);
	return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
	if (maxExclusive <= minInclusive)
		return minInclusive;
	const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
	// Rejection keeps every value equally likely: draws in the incomplete top
	// block of 2^32 are thrown away.
	const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
	std::uint32_t r = NextU32();
	while (r < limit)
		r = NextU32();
	return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

double Random::Next01() { return (NextU32() >> 5) * (1.0 / 134217728.0); }

}  // namespace quillrow
