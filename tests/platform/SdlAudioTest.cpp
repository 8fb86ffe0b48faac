// Desktop voices: clips found in the data folder, their lengths, the voice
// semantics when no device is open, and channels that grow on a real mixer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "TempFolder.h"
#include "platform/desktop/SdlAudio.h"

#include <SDL.h>

namespace quillrow {
namespace {

using test::TempFolder;
using test::WriteFile;
using ::testing::HasSubstr;

std::string LittleEndian(std::uint64_t value, int bytes) {
	std::string out;
	for (int i = 0; i < bytes; ++i)
		out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
	return out;
}

// A mono 8-bit WAV file of silence at 8000 samples a second.
std::string Wav(int samples) {
	const std::string data(static_cast<size_t>(samples), '\x80');
	return "RIFF" + LittleEndian(36 + data.size(), 4) + "WAVE" + "fmt " + LittleEndian(16, 4) +
		LittleEndian(1, 2) /* PCM */ + LittleEndian(1, 2) /* mono */ + LittleEndian(8000, 4) + LittleEndian(8000, 4) +
		LittleEndian(1, 2) + LittleEndian(8, 2) + "data" + LittleEndian(data.size(), 4) + data;
}

// The two Ogg pages the length is read from: the first, with the Vorbis
// identification packet and its sample rate, and a last one with the sample count.
std::string OggVorbis(std::uint32_t rate, std::uint64_t samples) {
	const auto page = [](std::uint64_t granule, const std::string& packet) {
		return "OggS" + std::string(1, '\0') + std::string(1, '\x02') + LittleEndian(granule, 8) + LittleEndian(1, 4) +
			LittleEndian(0, 4) + LittleEndian(0, 4) + std::string(1, '\x01') +
			std::string(1, static_cast<char>(packet.size())) + packet;
	};
	const std::string identification = std::string(1, '\x01') + "vorbis" + LittleEndian(0, 4) +
		std::string(1, '\x02') + LittleEndian(rate, 4) + std::string(13, '\0');
	return page(0, identification) + page(samples, "last");
}

class SilentAudio : public ::testing::Test {
protected:
	SilentAudio() : audio(folder / "assets", [this] { return now; }, SdlAudio::Device::Silent) {
		WriteFile(folder / "assets/Audio/Click.wav", Wav(2000));  // a quarter of a second
		WriteFile(folder / "assets/Audio/Music.ogg", OggVorbis(44100, 3 * 44100));
		WriteFile(folder / "assets/Audio/Broken.wav", "RIFF but nothing else");
	}

	TempFolder folder;
	double now = 0;
	SdlAudio audio;
};

TEST_F(SilentAudio, ClipsAreFoundByPathWithTheirLengths) {
	EXPECT_TRUE(audio.IsSilent());
	const ClipHandle click = audio.LoadClip("Audio/Click");
	ASSERT_NE(click, NoClip);
	EXPECT_DOUBLE_EQ(audio.ClipSeconds(click), 0.25);
	EXPECT_EQ(audio.LoadClip("Audio/Click"), click);
	const ClipHandle music = audio.LoadClip("Audio/Music");
	ASSERT_NE(music, NoClip);
	EXPECT_DOUBLE_EQ(audio.ClipSeconds(music), 3.0);
}

TEST_F(SilentAudio, MissingDamagedAndOutsideClipsAreNoClipWithOneMessageEach) {
	struct Case {
		const char* path;
		const char* message;
	};
	const Case cases[] = {
		{"Audio/Missing", "Audio/Missing: not found in "},
		{"Audio/Broken", "Audio/Broken: cannot read "},
		{"../Audio/Click", "leaves the data folder"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		::testing::internal::CaptureStderr();
		EXPECT_EQ(audio.LoadClip(c.path), NoClip);
		EXPECT_EQ(audio.LoadClip(c.path), NoClip);
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(message, HasSubstr(c.message));
		EXPECT_EQ(message.find(c.message), message.rfind(c.message)) << "reported once, not at every load";
	}
}

TEST_F(SilentAudio, SilentVoicesKeepTheTimingOfRealOnes) {
	struct Case {
		const char* name;
		bool loop;
		double delay;
		bool pump;  // whether the frame loop pumped in between
		double checkAt;
		bool playing;
	};
	const Case cases[] = {
		{"at once", false, 0, false, 0.2, true},
		{"at its end", false, 0, false, 0.25, false},
		{"delayed, pumped", false, 1, true, 1.2, true},
		{"delayed, pumped, ended", false, 1, true, 1.25, false},
		{"delayed, never pumped, before it would sound", false, 1, false, 0.5, true},
		{"delayed, never pumped, ended all the same", false, 1, false, 1.3, false},
		{"looping", true, 0, true, 50, true},
	};
	const ClipHandle click = audio.LoadClip("Audio/Click");
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		now = 0;
		const auto voice = audio.CreateVoice(click, c.loop, 0.5f);
		voice->Play(c.delay);
		now = c.checkAt;
		if (c.pump)
			audio.Pump();
		EXPECT_EQ(voice->IsPlaying(), c.playing);
		voice->Stop();
		EXPECT_FALSE(voice->IsPlaying());
	}
}

// With SDL's dummy driver a mixer opens without a sound card; voices then play on
// real mixer channels.
class MixerAudio : public ::testing::Test {
protected:
	MixerAudio() {
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		WriteFile(folder / "assets/Audio/Click.wav", Wav(2000));
	}

	TempFolder folder;
	double now = 0;
};

TEST_F(MixerAudio, MoreVoicesThanChannelsAllPlayAndStopOnlyThemselves) {
	SdlAudio audio(folder / "assets", [this] { return now; });
	if (audio.IsSilent())
		GTEST_SKIP() << "no dummy sound driver in this SDL";
	const ClipHandle click = audio.LoadClip("Audio/Click");
	ASSERT_NE(click, NoClip);
	EXPECT_NEAR(audio.ClipSeconds(click), 0.25, 0.001);

	std::vector<std::unique_ptr<Voice>> voices;
	const int count = audio.ChannelCount() + 4;
	for (int i = 0; i < count; ++i) {
		voices.push_back(audio.CreateVoice(click, true, 0.1f));
		voices.back()->Play(0);
	}
	EXPECT_GE(audio.ChannelCount(), count);
	for (const auto& voice : voices)
		EXPECT_TRUE(voice->IsPlaying());

	voices[0]->Stop();
	voices[2].reset();
	EXPECT_FALSE(voices[0]->IsPlaying());
	EXPECT_TRUE(voices[1]->IsPlaying());
	EXPECT_TRUE(voices[3]->IsPlaying());

}

TEST_F(MixerAudio, VoiceThatEndedIsNotConfusedWithTheNextOnOnItsChannel) {
	WriteFile(folder / "assets/Audio/Tick.wav", Wav(8));  // a millisecond
	SdlAudio audio(folder / "assets", [this] { return now; });
	if (audio.IsSilent())
		GTEST_SKIP() << "no dummy sound driver in this SDL";
	auto tick = audio.CreateVoice(audio.LoadClip("Audio/Tick"), false, 1);
	tick->Play(0);
	// The dummy driver plays in real time: wait (a few milliseconds) until the
	// mixer is done with the tick. This measures nothing; it only waits.
	for (int waited = 0; tick->IsPlaying() && waited < 5000; waited += 5)
		SDL_Delay(5);
	ASSERT_FALSE(tick->IsPlaying()) << "the dummy driver never played the clip";

	// The next voice takes the channel the tick ended on.
	const auto music = audio.CreateVoice(audio.LoadClip("Audio/Click"), true, 1);
	music->Play(0);
	EXPECT_FALSE(tick->IsPlaying()) << "the ended voice does not take over the new one's playing";
	tick.reset();  // destroying a voice stops it, and must stop only itself
	EXPECT_TRUE(music->IsPlaying());
}

TEST_F(MixerAudio, DelayedVoiceStartsOnTheMixerWhenPumpedAtItsTime) {
	SdlAudio audio(folder / "assets", [this] { return now; });
	if (audio.IsSilent())
		GTEST_SKIP() << "no dummy sound driver in this SDL";
	const auto voice = audio.CreateVoice(audio.LoadClip("Audio/Click"), true, 1);
	voice->Play(0.5);
	EXPECT_TRUE(voice->IsPlaying()) << "a scheduled voice counts as playing";
	now = 0.6;
	audio.Pump();
	EXPECT_TRUE(voice->IsPlaying());
	voice->Stop();
	EXPECT_FALSE(voice->IsPlaying());
}

}  // namespace
}  // namespace quillrow
