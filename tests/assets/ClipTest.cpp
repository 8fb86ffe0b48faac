// How the sound maker lays notes into a clip: a loop wraps what rings past its end
// onto its start, which is what lets the music loop without a seam; a one-shot
// simply ends.

#include <gtest/gtest.h>

#include <cstddef>

#include "../../tools/assets/Synth.h"

namespace quillrow::assets {
namespace {

TEST(Clip, ALoopWrapsANoteRingingPastItsEndOntoItsStartAndAOneShotDropsIt) {
	const std::vector<Partial> tone{{1.0, 1.0, 0.1}};
	// The same note, struck 0.1 s before the end of one second, into a loop, a
	// one-shot of the same length and a one-shot long enough to hold all of it.
	Clip loop(1.0, true);
	Clip cut(1.0, false);
	Clip whole(1.4, false);
	for (Clip* clip : {&loop, &cut, &whole})
		Strike(*clip, 0.9, 440.0, 0.5, 0.4, tone);

	const std::size_t n = loop.Length();
	ASSERT_EQ(cut.Length(), n);
	double heardAtStart = 0;
	for (std::size_t i = 0; i < n; ++i) {
		const double tail = i + n < whole.Length() ? whole.Sample(i + n) : 0.0;
		ASSERT_NEAR(loop.Sample(i), whole.Sample(i) + tail, 1e-12) << "sample " << i;
		ASSERT_NEAR(cut.Sample(i), whole.Sample(i), 1e-12) << "sample " << i;
		if (i < n / 4)
			heardAtStart = std::max(heardAtStart, std::fabs(loop.Sample(i)));
	}
	EXPECT_GT(heardAtStart, 0.01) << "the loop's start carries the note's tail";
}

}  // namespace
}  // namespace quillrow::assets
