// How the sound maker lays notes into a clip: a loop wraps what rings past its end
// onto its start, which is what lets the music loop without a seam; a one-shot
// simply ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A partial above what the clip's rate carries would fold back as a whine at a
// pitch of its own (a high chime's top partials once did): a note leaves it out
// and keeps the ones below.
TEST(Clip, ANoteLeavesOutThePartialsItsRateCannotCarry) {
	struct Case {
		double ratio;
		bool heard;
	};
	for (const Case c : {Case{1.0, true}, Case{3.5, true}, Case{5.4, false}, Case{9.0, false}}) {
		for (const bool held : {false, true}) {
			Clip clip(0.2, false);
			const std::vector<Partial> partial{{c.ratio, 1.0, 0.1}};
			if (held)
				Hold(clip, 0.0, 2637.0, 0.5, 0.01, 0.1, 0.05, partial);
			else
				Strike(clip, 0.0, 2637.0, 0.5, 0.2, partial);
			double loudest = 0;
			for (std::size_t i = 0; i < clip.Length(); ++i)
				loudest = std::max(loudest, std::fabs(clip.Sample(i)));
			EXPECT_EQ(loudest > 0.01, c.heard) << "partial " << c.ratio << (held ? " held" : " struck");
		}
	}
}

// The room's echo of a loop wraps round as the notes do: a click of sound just
// before a loop's end echoes over its start, where the player hears it when the
// loop plays again; in a one-shot the same start stays silent. And the echo rings
// the same way however often the loop has gone round: its start carries the
// tail of its own end.
TEST(Clip, ARoomsEchoOfALoopSoundsOverItsStartAsItWillWhenPlayedAgain) {
	Clip loop(1.0, true);
	Clip once(1.0, false);
	for (Clip* clip : {&loop, &once})
		Strike(*clip, 0.95, 880.0, 0.5, 0.04, {{1.0, 1.0, 0.01}});
	AddRoom(loop, 0.5, 0.6, 0.3);
	AddRoom(once, 0.5, 0.6, 0.3);
	double loopStart = 0;
	double onceStart = 0;
	for (std::size_t i = 0; i < loop.Length() / 5; ++i) {
		loopStart = std::max(loopStart, std::fabs(loop.Sample(i)));
		onceStart = std::max(onceStart, std::fabs(once.Sample(i)));
	}
	EXPECT_GT(loopStart, 0.002) << "the echo of the loop's end is missing at its start";
	EXPECT_EQ(onceStart, 0.0) << "a one-shot echoes only what comes before";
}

}  // namespace
}  // namespace quillrow::assets
