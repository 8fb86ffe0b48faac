// The fake voices: when they count as playing on the sim's clock, and what the
// fake remembers of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fake/FakeAudio.h"
#include "platform/fake/FakePlatform.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;

// One voice's life on the sim clock. The delay, stopAt and checkAt are seconds counted from the
// moment Play is called, not absolute times, and playing is the answer expected at checkAt.
struct VoiceCase {
	const char* name;
	double clipSeconds;
	bool loop;
	double delay;
	double stopAt;  // below 0: never stopped
	double checkAt;
	bool playing;
};

// A voice counts as playing through its delay too, and the end itself is excluded: with a 1 s
// delay and a 0.5 s clip it still plays at 1.499 and is done at 1.5. A loop ends only by being
// stopped or destroyed.
TEST(FakeAudio, VoicePlaysFromPlayUntilItsDelayAndLengthHavePassed) {
	const VoiceCase cases[] = {
		{"at once", 0.5, false, 0, -1, 0, true},
		{"just before the end", 0.5, false, 0, -1, 0.499, true},
		{"at the end", 0.5, false, 0, -1, 0.5, false},
		{"delayed, before it sounds", 0.5, false, 1, -1, 0.2, true},
		{"delayed, just before the end", 0.5, false, 1, -1, 1.499, true},
		{"delayed, at the end", 0.5, false, 1, -1, 1.5, false},
		{"negative delay is none", 0.5, false, -3, -1, 0.5, false},
		{"looping, long after", 0.5, true, 0, -1, 100, true},
		{"looping, stopped", 0.5, true, 0, 3, 3, false},
		{"one-shot, stopped early", 0.5, false, 0, 0.1, 0.2, false},
		{"delayed, stopped before it sounds", 0.5, false, 1, 0.5, 0.6, false},
	};
	for (const VoiceCase& c : cases) {
		SCOPED_TRACE(c.name);
		// The clock callback reads this variable by reference, so assigning to it moves time for
		// the voice. A start other than 0 shows that a voice measures from its own Play.
		double now = 10;  // voices start at 10 s of sim time
		FakeAudio audio([&] { return now; });
		audio.SetClip("Audio/Click", c.clipSeconds);
		const std::unique_ptr<Voice> voice = audio.CreateVoice(audio.LoadClip("Audio/Click"), c.loop, 1);
		EXPECT_FALSE(voice->IsPlaying()) << "a voice plays only once told to";
		voice->Play(c.delay);
		// The stop has to happen at its own time, before the clock moves on to the check.
		if (c.stopAt >= 0) {
			now = 10 + c.stopAt;
			voice->Stop();
		}
		now = 10 + c.checkAt;
		EXPECT_EQ(voice->IsPlaying(), c.playing);
		EXPECT_EQ(audio.PlayingCount(), c.playing ? 1 : 0);
	}
}

// An unknown clip yields NoClip until any clip is accepted, and the same name then gets a handle
// of its own.
TEST(FakeAudio, ClipsLoadOnlyWhenKnownUnlessAnyClipIsAccepted) {
	FakeAudio audio([] { return 0.0; });
	audio.SetClip("Audio/Move", 0.2);
	const ClipHandle move = audio.LoadClip("Audio/Move");
	EXPECT_NE(move, NoClip);
	EXPECT_EQ(audio.LoadClip("Audio/Move"), move) << "a clip is loaded once";
	EXPECT_EQ(audio.LoadClip("Audio/Missing"), NoClip);

	audio.SetAcceptAnyClip(true);
	const ClipHandle any = audio.LoadClip("Audio/Missing");
	EXPECT_NE(any, NoClip);
	EXPECT_NE(any, move);
	// Repeated and failed loads are logged too, so four calls leave four entries.
	EXPECT_THAT(audio.LoadRequests(), ElementsAre("Audio/Move", "Audio/Move", "Audio/Missing", "Audio/Missing"));
}

TEST(FakeAudio, RemembersEveryVoiceAndLogsItsStarts) {
	double now = 0;
	FakeAudio audio([&] { return now; });
	audio.SetAcceptAnyClip(true);
	auto music = audio.CreateVoice(audio.LoadClip("Audio/Music"), true, 0.4f);
	auto click = audio.CreateVoice(audio.LoadClip("Audio/Click"), false, 1);
	music->Play(0);
	now = 2;
	click->Play(0.25);
	// Exactly the click's end: played at 2, delayed by 0.25, then one clip length. The looping
	// music is still going.
	now = 2.25 + FakeAudio::AnyClipSeconds;
	EXPECT_EQ(audio.PlayingCount("Audio/Music"), 1);
	EXPECT_EQ(audio.PlayingCount("Audio/Click"), 0);

	// Destroying a voice lowers the live count but keeps its record, so index 1 still refers to
	// the click.
	click.reset();
	EXPECT_EQ(audio.LiveVoiceCount(), 1);
	ASSERT_EQ(audio.Voices().size(), 2u);
	EXPECT_TRUE(audio.Voices()[1].destroyed);
	EXPECT_FLOAT_EQ(audio.Voices()[0].volume, 0.4f);

	// A start is logged at the time of the Play call, 2 and not 2.25, with the delay as its last
	// field. Taking the starts empties the log.
	EXPECT_THAT(audio.TakeStarts(), ElementsAre(FakeAudio::Start{0, "Audio/Music", true, 0.4f, 0},
										FakeAudio::Start{2, "Audio/Click", false, 1, 0.25}));
	EXPECT_TRUE(audio.Starts().empty());

	// A destroyed voice stops, even a looping one.
	music.reset();
	EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST(FakePlatform, AudioRunsOnTheFakeClockUnlessGivenATime) {
	FakePlatform fake;
	const Platform platform = fake.GetPlatform();
	ASSERT_EQ(platform.audio, &fake.audio);
	ASSERT_EQ(platform.clock, &fake.clock);
	fake.audio.SetClip("Audio/Click", 0.5);
	const auto voice = platform.audio->CreateVoice(platform.audio->LoadClip("Audio/Click"), false, 1);
	voice->Play(0);
	// 29 frames make about 0.483 s, just short of the 0.5 s clip; the thirtieth reaches its end.
	for (int frame = 0; frame < 29; ++frame)
		fake.clock.AdvanceSeconds(1.0 / 60);
	EXPECT_TRUE(voice->IsPlaying());
	fake.clock.AdvanceSeconds(1.0 / 60);
	EXPECT_FALSE(voice->IsPlaying());

	double simTime = 0;
	FakePlatform driven([&] { return simTime; });
	driven.audio.SetClip("Audio/Click", 0.5);
	const auto other = driven.audio.CreateVoice(driven.audio.LoadClip("Audio/Click"), false, 1);
	other->Play(0);
	// Ten clip lengths pass on the fake clock, yet the voice plays on because only simTime counts
	// here.
	driven.clock.AdvanceSeconds(5);
	EXPECT_TRUE(other->IsPlaying());
	simTime = 0.5;
	EXPECT_FALSE(other->IsPlaying());
}

}  // namespace
}  // namespace quillrow
