// The sound manager: records found by label and loaded one by one, playback by id
// under the three settings, the reaping of finished voices, stopping, the button
// click and the vibration gate.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "platform/fake/FakePlatform.h"

namespace quillrow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using SoundType = SoundManager::SoundType;

bool Every(const std::string&) { return true; }

// Pastes the id and the clip into the JSON unescaped, so neither may hold a quote or a backslash.
// The defaults describe a plain effect at full volume that waits to be played.
std::string Record(const std::string& id, const std::string& clip, int type = 0, bool loop = false,
	double volume = 1) {
	// std::to_string writes six decimals, so a volume of 0.8 goes in as 0.800000, precise enough
	// to be read back as exactly 0.8f.
	return "{\"id\":\"" + id + "\",\"audioClip\":\"" + clip + "\",\"type\":" + std::to_string(type) +
	       ",\"playAndLoopOnStart\":" + (loop ? "true" : "false") + ",\"clipVolume\":" + std::to_string(volume) + "}";
}

// The tests drive a real SoundManager in a real World over fake platform services. The constructor
// lays out three clips and their records, Start brings the manager up, Step moves time on, and the
// tests then compare the manager's own lists with the voices that reached the fake audio.
class SoundManagerTest : public ::testing::Test {
protected:
	// Only the fakes are filled here and no manager exists yet, so a test can still replace a
	// record, set a label or defer the answers before it calls Start. Theme is the only record
	// that loops by itself, so after a plain Start one voice is already running.
	SoundManagerTest() {
		fake.audio.SetClip("Audio/Click", 0.5);
		fake.audio.SetClip("Audio/Move", 0.25);
		fake.audio.SetClip("Audio/Theme", 30);
		fake.resources.SetText("AudioInfo/Click.json", Record("Click", "Audio/Click", 0, false, 0.8));
		fake.resources.SetText("AudioInfo/Move.json", Record("Move", "Audio/Move"));
		fake.resources.SetText("AudioInfo/Theme.json", Record("Theme", "Audio/Theme", 1, true, 0.4));
	}

	// Makes the manager and runs two frames: in the first it asks for the records,
	// in the second (the fake answers at once) they have loaded.
	SoundManager& Start() {
		SoundManager& manager = world.CreateNode("SoundManager").AddComponent<SoundManager>();
		Step(2);
		return manager;
	}
	// The clock moves before the world does, so whatever reads the clock during a frame sees that
	// frame's time.
	void Step(int frames = 1) {
		for (int i = 0; i < frames; ++i) {
			fake.clock.AdvanceSeconds(1.0 / 60);
			world.Step(1.0 / 60);
		}
	}
	// Reducing the entries to their ids lets a test check order and duplicates without spelling
	// out every field.
	static std::vector<std::string> Ids(const std::vector<SoundManager::SoundInfo>& infos) {
		std::vector<std::string> ids;
		for (const auto& info : infos)
			ids.push_back(info.id);
		return ids;
	}
	static std::vector<std::string> Ids(const std::vector<SoundManager::PlayingSound>& sounds) {
		std::vector<std::string> ids;
		for (const auto& sound : sounds)
			ids.push_back(sound.info.id);
		return ids;
	}

	// Must stay declared before the world: the world is built from this platform, and members are
	// destroyed in reverse order, so the fakes outlive everything in the world that uses them.
	FakePlatform fake;
	World world{fake.GetPlatform()};
};

TEST_F(SoundManagerTest, LoadsEveryLabelledRecordAndStartsTheMusicLooping) {
	SoundManager& manager = Start();
	EXPECT_EQ(Ids(manager.soundInfos()), (std::vector<std::string>{"Click", "Move", "Theme"}));
	EXPECT_EQ(manager.soundInfos()[0].clipVolume, 0.8f);
	EXPECT_EQ(manager.soundInfos()[2].type, SoundType::Music);
	// Looping and one-shot sounds sit in separate lists, so the music must show up in the first
	// and leave the second empty.
	EXPECT_THAT(Ids(manager.loopingAudioSources()), ElementsAre("Theme"));
	EXPECT_THAT(manager.playingAudioSources(), IsEmpty());
	ASSERT_EQ(fake.audio.Voices().size(), 1u);
	EXPECT_TRUE(fake.audio.Voices()[0].loop);
	EXPECT_EQ(fake.audio.Voices()[0].volume, 0.4f);
	EXPECT_THAT(fake.resources.LabelRequests(), ElementsAre("AudioInfo"));
}

TEST_F(SoundManagerTest, PlayBeforeTheRecordsHaveLoadedIsSkippedNotQueued) {
	// Has to come before Start, whose two frames would otherwise load everything.
	fake.resources.SetDeferred(true);
	SoundManager& manager = Start();
	manager.Play("Click", false, 0);
	EXPECT_THAT(manager.playingAudioSources(), IsEmpty());
	// Two rounds of delivery are needed, because the records' locations are known only once the
	// label query has been answered.
	fake.resources.DeliverPending();  // the label query
	Step();
	fake.resources.DeliverPending();  // the three records
	EXPECT_THAT(manager.playingAudioSources(), IsEmpty()) << "the early request was not kept";
	manager.Play("Click", false, 0);
	EXPECT_THAT(Ids(manager.playingAudioSources()), ElementsAre("Click"));
}

TEST_F(SoundManagerTest, SettingsGateOnlyTheirOwnKindAndOnlyAtTheStart) {
	struct Case {
		bool soundOn, musicOn;
		bool clickPlays, musicPlays;
	};
	const std::vector<Case> cases = {
		{true, true, true, true},
		{false, true, false, true},
		{true, false, true, false},
		{false, false, false, false},
	};
	// Takes away the loop-on-start flag, so that Theme sounds only when the loop below plays it.
	fake.resources.SetText("AudioInfo/Theme.json", Record("Theme", "Audio/Theme", 1, false));
	SoundManager& manager = Start();
	for (const Case& c : cases) {
		// Clears what the previous case left running, so each size below counts this case alone.
		// Click is played once and Theme looping, hence the different list for each kind.
		manager.StopAllSounds(SoundType::SoundEffect, manager.playingAudioSources());
		manager.StopAllSounds(SoundType::Music, manager.loopingAudioSources());
		// The settings must be written before Play, since they are looked at when a sound starts.
		// With sound on and music off, for example, Click gives one playing voice and Theme gives
		// none.
		SoundManager::SetIsSoundOn(c.soundOn);
		SoundManager::SetIsMusicOn(c.musicOn);
		manager.Play("Click", false, 0);
		manager.Play("Theme", true, 0);
		EXPECT_EQ(manager.playingAudioSources().size(), c.clickPlays ? 1u : 0u) << c.soundOn << c.musicOn;
		EXPECT_EQ(manager.loopingAudioSources().size(), c.musicPlays ? 1u : 0u) << c.soundOn << c.musicOn;
	}
}

TEST_F(SoundManagerTest, TurningSoundsOffLeavesTheRunningMusicPlaying) {
	SoundManager& manager = Start();
	SoundManager::SetIsSoundOn(false);
	// Two seconds, far less than the theme's 30, so the music could not have run out by itself.
	Step(120);
	EXPECT_THAT(Ids(manager.loopingAudioSources()), ElementsAre("Theme"));
	EXPECT_EQ(fake.audio.PlayingCount("Audio/Theme"), 1);
}

TEST_F(SoundManagerTest, AOneShotVoiceIsReapedInTheFirstFrameAfterItEnds) {
	SoundManager& manager = Start();
	manager.Play("Move", false, 0);  // 0.25 s long
	// 14 frames are 0.233 s, just short of the clip's 0.25 s; the two further frames make 0.267 s.
	// Frame 15 would land on the very end, where rounding decides, so it is not checked.
	Step(14);
	EXPECT_THAT(Ids(manager.playingAudioSources()), ElementsAre("Move"));
	Step(2);
	EXPECT_THAT(manager.playingAudioSources(), IsEmpty());
	EXPECT_EQ(fake.audio.LiveVoiceCount(), 1) << "only the music is left";
}

TEST_F(SoundManagerTest, ADelayedVoiceCountsAsPlayingFromTheMomentItIsScheduled) {
	SoundManager& manager = Start();
	manager.Play("Move", false, 1.0f);
	EXPECT_EQ(fake.audio.Voices().back().delay, 1.0);
	// After 60 frames the delay of one second has only just run out, yet the voice is listed. It
	// ends at 1.25 s, and the next 20 frames reach 1.33 s.
	Step(60);
	EXPECT_THAT(Ids(manager.playingAudioSources()), ElementsAre("Move"));
	Step(20);
	EXPECT_THAT(manager.playingAudioSources(), IsEmpty());
}

TEST_F(SoundManagerTest, EmptyAndUnknownIdsPlayNothing) {
	SoundManager& manager = Start();
	// Counted after Start, because the music already has a voice.
	const size_t voices = fake.audio.Voices().size();
	manager.Play("", false, 0);
	manager.Play("Fanfare", false, 0);
	EXPECT_EQ(fake.audio.Voices().size(), voices);
}

TEST_F(SoundManagerTest, OfTwoRecordsWithOneIdTheFirstLoadedIsUsed) {
	fake.resources.SetText("AudioInfo/ClickLoud.json", Record("Click", "Audio/Click", 0, false, 1.0));
	// The label's order is the loading order. The loud record comes first, so a volume of 1.0
	// rather than 0.8 shows which one was used.
	fake.resources.SetLabel("AudioInfo", {"AudioInfo/ClickLoud.json", "AudioInfo/Click.json"});
	SoundManager& manager = Start();
	manager.Play("Click", false, 0);
	EXPECT_EQ(fake.audio.Voices().back().volume, 1.0f);
}

TEST_F(SoundManagerTest, StopEndsEveryVoiceOfAnIdLoopingOrNot) {
	SoundManager& manager = Start();
	manager.Play("Click", false, 0);
	// Puts a second Click in the looping list, so Stop has to search both lists.
	manager.Play("Click", true, 0);
	manager.Play("Move", false, 0);
	manager.Stop("Click");
	EXPECT_THAT(Ids(manager.playingAudioSources()), ElementsAre("Move"));
	EXPECT_THAT(Ids(manager.loopingAudioSources()), ElementsAre("Theme"));
	manager.StopAllSounds(SoundType::Music, manager.loopingAudioSources());
	EXPECT_THAT(manager.loopingAudioSources(), IsEmpty());
	EXPECT_EQ(fake.audio.PlayingCount("Audio/Click"), 0);
	EXPECT_EQ(fake.audio.PlayingCount("Audio/Theme"), 0);
}

TEST_F(SoundManagerTest, UnusableRecordsAreLeftOutWithAMessageNamingThem) {
	struct Case {
		const char* location;
		std::string text;  // empty: the load itself fails
		const char* says;
	};
	// Each record is unusable for one reason, and the message must name both the file and that
	// reason. 1e400 is beyond the range of a double (about 1.8e308), and the message quotes it as
	// written, sign included.
	const std::vector<Case> cases = {
		{"AudioInfo/Broken.json", "{\"id\":", "not valid JSON"},
		{"AudioInfo/List.json", "[]", "not a JSON object"},
		{"AudioInfo/Huge.json", "{\"id\":\"D\",\"audioClip\":\"Audio/Click\",\"clipVolume\":1e400}",
			"clipVolume: number too large to read (1e400)"},
		{"AudioInfo/HugeType.json", "{\"id\":\"E\",\"audioClip\":\"Audio/Click\",\"type\":-1e400}",
			"type: number too large to read (-1e400)"},
		{"AudioInfo/Deep.json", "{\"id\":\"F\",\"audioClip\":\"Audio/Click\",\"type\":" + std::string(5000, '[') +
			std::string(5000, ']') + "}", "nested deeper than 64 levels"},
		{"AudioInfo/NoId.json", "{\"audioClip\":\"Audio/Click\"}", "\"id\""},
		{"AudioInfo/BadType.json", "{\"id\":\"A\",\"audioClip\":\"Audio/Click\",\"type\":7}", "\"type\""},
		{"AudioInfo/Loud.json", "{\"id\":\"B\",\"audioClip\":\"Audio/Click\",\"clipVolume\":2}", "\"clipVolume\""},
		{"AudioInfo/NoClip.json", "{\"id\":\"C\",\"audioClip\":\"Audio/Missing\"}", "Audio/Missing"},
		{"AudioInfo/Gone.json", "", "disk on fire"},
	};
	for (const Case& c : cases) {
		// A fresh platform and world for each case keep one case's records and messages out of the
		// next.
		FakePlatform platform;
		platform.audio.SetClip("Audio/Click", 0.5);
		platform.resources.SetText("AudioInfo/Click.json", Record("Click", "Audio/Click"));
		if (c.text.empty())
			platform.resources.SetFailure(c.location, std::string(c.location) + ": disk on fire");
		else
			platform.resources.SetText(c.location, c.text);
		// The bad record is listed before the good one, so Click is found only if loading goes on
		// after a failure.
		platform.resources.SetLabel("AudioInfo", {c.location, "AudioInfo/Click.json"});
		World w(platform.GetPlatform());
		SoundManager& manager = w.CreateNode("SoundManager").AddComponent<SoundManager>();
		::testing::internal::CaptureStderr();
		w.Step(1.0 / 60);
		w.Step(1.0 / 60);
		const std::string err = ::testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, HasSubstr(c.location));
		EXPECT_THAT(err, HasSubstr(c.says));
		EXPECT_EQ(Ids(manager.soundInfos()), std::vector<std::string>{"Click"}) << c.location;
	}
}

TEST_F(SoundManagerTest, RecordsMayNameTheirKindByWordAndLeaveOutTheOptionalFields) {
	// The kind is given as a word instead of the number 1, and the volume and the loop flag are
	// missing, so they must come out as 1 and false.
	fake.resources.SetText("AudioInfo/Theme.json", "{\"id\":\"Theme\",\"audioClip\":\"Audio/Theme\",\"type\":\"Music\"}");
	SoundManager& manager = Start();
	ASSERT_EQ(manager.soundInfos().size(), 3u);
	EXPECT_EQ(manager.soundInfos()[2].type, SoundType::Music);
	EXPECT_EQ(manager.soundInfos()[2].clipVolume, 1.0f);
	EXPECT_FALSE(manager.soundInfos()[2].playAndLoopOnStart);
}

TEST_F(SoundManagerTest, StartedIdsAreHandedOutOnceInOrder) {
	SoundManager& manager = Start();
	manager.Play("Move", false, 0);
	manager.Play("Click", false, 0);
	// Theme comes first because the manager started it by itself during Start.
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Theme", "Move", "Click"));
	EXPECT_THAT(manager.TakeStartedIds(Every), IsEmpty());
}

// The sim's two fields take their own ids: taking one kind leaves the other
// waiting, in order, for its own dump.
TEST_F(SoundManagerTest, TakingSomeStartedIdsKeepsTheOthersForLater) {
	SoundManager& manager = Start();
	manager.Play("Move", false, 0);
	manager.Play("Click", false, 0);
	manager.Play("Move", false, 0);
	const auto moves = [](const std::string& id) { return id == "Move"; };
	// The started ids are Theme, Move, Click, Move. Taking the moves leaves Theme and Click, and
	// the Move played next queues up behind them.
	EXPECT_THAT(manager.TakeStartedIds(moves), ElementsAre("Move", "Move"));
	manager.Play("Move", false, 0);
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Theme", "Click", "Move"));
}

// In a window nobody takes the started ids: a long session keeps only the newest
// few thousand instead of every sound it ever played.
TEST_F(SoundManagerTest, StartedIdsNobodyTakesAreBounded) {
	SoundManager& manager = Start();
	// With the theme from Start and the one played last, 10002 sounds start. The range checked
	// below leaves the exact cut open, and the closing Theme, unlike the alternating ids before
	// it, proves that the newest are kept.
	for (int i = 0; i < 10000; ++i)
		manager.Play(i % 2 ? "Move" : "Click", false, 0);
	manager.Play("Theme", false, 0);
	const std::vector<std::string> kept = manager.TakeStartedIds(Every);
	EXPECT_LE(kept.size(), 4096u);
	EXPECT_GE(kept.size(), 2048u);
	EXPECT_EQ(kept.back(), "Theme");
}

// Several chains coming off after one tap sound as one; the next frame's may
// sound again, and a plain Play is never held back by it.
TEST_F(SoundManagerTest, PlayOncePerFrameStartsAnIdOnceInAFrame) {
	SoundManager& manager = Start();
	// Throws away the Theme that Start left in the list, so the checks below see only their own
	// sounds.
	manager.TakeStartedIds(Every);
	manager.PlayOncePerFrame("Click");
	manager.PlayOncePerFrame("Click");
	manager.PlayOncePerFrame("Move");
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Click", "Move"));
	manager.Play("Click", false, 0);
	// Click has already started in this frame, so this call adds nothing and the one Click taken
	// is the plain Play's.
	manager.PlayOncePerFrame("Click");
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Click"));
	Step();
	manager.PlayOncePerFrame("Click");
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Click"));
	// A sound that is off does not start, and so does not hold back a later one.
	SoundManager::SetIsSoundOn(false);
	// Begins a new frame, which the refused Move and the one that plays after the setting is back
	// on then share.
	Step();
	manager.PlayOncePerFrame("Move");
	EXPECT_THAT(manager.TakeStartedIds(Every), IsEmpty());
	SoundManager::SetIsSoundOn(true);
	manager.PlayOncePerFrame("Move");
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Move"));
}

TEST_F(SoundManagerTest, AButtonWithTheSoundClicksAndStillDoesItsJob) {
	SoundManager& manager = Start();
	Node& button = world.CreateNode("button");
	bool pressed = false;
	button.button = UiButton{};
	button.button->onPress.push_back([&] { pressed = true; });
	// Added after the button's own handler, which must be kept: one press has to run both.
	AddButtonSound(button);
	manager.TakeStartedIds(Every);
	button.Press();
	EXPECT_TRUE(pressed);
	EXPECT_THAT(manager.TakeStartedIds(Every), ElementsAre("Click"));
}

TEST_F(SoundManagerTest, SettingsReadTrueExactlyWhenStoredAsOne) {
	struct Case {
		const char* key;
		// Plain function pointers to the static accessors let one loop check all three settings;
		// no manager is needed for them.
		bool (*read)();
		void (*write)(bool);
	};
	const std::vector<Case> cases = {
		{"IsMusicOn", SoundManager::IsMusicOn, SoundManager::SetIsMusicOn},
		{"IsSoundOn", SoundManager::IsSoundOn, SoundManager::SetIsSoundOn},
		{"IsVibrationOn", SoundManager::IsVibrationOn, SoundManager::SetIsVibrationOn},
	};
	for (const Case& c : cases) {
		EXPECT_TRUE(c.read()) << c.key << " is on by default";
		// 2 is stored to show that not just any nonzero value counts as on.
		fake.prefs.SetInt(c.key, 2);
		EXPECT_FALSE(c.read()) << c.key;
		c.write(true);
		// The fallback of -1 is neither on nor off, so a setting that was never written would fail
		// the check.
		EXPECT_EQ(fake.prefs.GetInt(c.key, -1), 1) << c.key;
		c.write(false);
		EXPECT_EQ(fake.prefs.GetInt(c.key, -1), 0) << c.key;
	}
}

TEST_F(SoundManagerTest, PulsesPlayOnlyWhileVibrationIsOn) {
	SoundManager::Vibrate(1.0f, 1.0f);
	SoundManager::SetIsVibrationOn(false);
	SoundManager::Vibrate(0.5f, 1.0f);
	SoundManager::SetIsVibrationOn(true);
	SoundManager::Vibrate(0.5f, 1.0f);
	// The second and third pulses are alike, so the count matters: the one asked for while
	// vibration was off is dropped, not saved up for later.
	EXPECT_THAT(fake.haptics.Pulses(),
		ElementsAre(FakeHaptics::Pulse{1.0f, 1.0f}, FakeHaptics::Pulse{0.5f, 1.0f}));
}

TEST_F(SoundManagerTest, AnswersArrivingAfterTheManagerIsGoneAreDropped) {
	fake.resources.SetDeferred(true);
	SoundManager& manager = Start();
	fake.resources.DeliverPending();
	Step();
	// The three record requests are still open at this point. Their answers are delivered all the
	// same, and even Theme, which would loop from the start, must not make a voice. The manager
	// reference is dead from here on.
	world.DestroyNow(manager.GetNode());
	EXPECT_EQ(fake.resources.DeliverPending(), 3);
	EXPECT_TRUE(fake.audio.Voices().empty());
}

}  // namespace
}  // namespace quillrow
