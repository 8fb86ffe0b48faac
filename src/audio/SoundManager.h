#pragma once
// SoundManager: plays the game's short sound effects and its looping music by
// id, from the sound records labelled "AudioInfo" that it loads at start, and
// owns the player's music, sound and vibration settings.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Singleton.h"
#include "platform/audio.h"
#include "platform/resources.h"

namespace quillrow {

class SoundManager : public SingletonComponent<SoundManager> {
public:
	enum class SoundType { SoundEffect = 0, Music = 1 };

	struct SoundInfo {
		std::string id;
		ClipHandle audioClip = NoClip;
		SoundType type = SoundType::SoundEffect;
		bool playAndLoopOnStart = false;
		float clipVolume = 1;
	};
	struct PlayingSound {
		SoundInfo info;
		std::unique_ptr<Voice> voice;
	};

	static bool IsMusicOn();
	static void SetIsMusicOn(bool on);
	static bool IsSoundOn();
	static void SetIsSoundOn(bool on);
	static bool IsVibrationOn();
	static void SetIsVibrationOn(bool on);

	void Play(const std::string& id, bool loop = false, float playDelay = 0);
	// Plays a one-shot unless a voice of this id has already started in this frame:
	// for a moment that can come to several passengers at once (chains coming
	// off, hidden colours showing after one tap), heard once and not piled up.
	void PlayOncePerFrame(const std::string& id);
	void Stop(const std::string& id);
	void StopAllSounds(SoundType type, std::vector<PlayingSound>& list);

	// An emphasis pulse through the haptics service, when vibration is on.
	static void Vibrate(float amplitude, float frequency);

	const std::vector<SoundInfo>& soundInfos() const { return _soundInfos; }
	std::vector<PlayingSound>& playingAudioSources() { return _playingAudioSources; }
	std::vector<PlayingSound>& loopingAudioSources() { return _loopingAudioSources; }
	// Ids of the voices started since they were last taken, for the sim's dump:
	// those `which` accepts are handed over and forgotten, the others kept for a
	// later call.
	std::vector<std::string> TakeStartedIds(const std::function<bool(const std::string&)>& which);

protected:
	void Awake() override;
	void Start() override;
	void Update() override;

private:
	// Waits for the label query, then starts every record's load.
	Routine LoadRecords();
	// A record's load has completed: parse it, load its clip, keep it, and start it
	// looping when it asks to. A record that cannot be used is left out with a message.
	void AddRecord(const std::string& location, const LoadedText& loaded);

	std::vector<SoundInfo> _soundInfos;
	std::vector<PlayingSound> _playingAudioSources;
	std::vector<PlayingSound> _loopingAudioSources;
	// Ids started and not yet taken, oldest first; at most this many are kept.
	static constexpr std::size_t MaxStartedIds = 4096;
	std::vector<std::string> _startedIds;
	std::map<std::string, std::uint64_t, std::less<>> _startFrames;  // the frame each id last started in
	std::optional<std::vector<std::string>> _recordLocations;  // set when the label query answers
};

// Plays a sound by id, once and at once, on the single SoundManager (nothing when
// there is none): the one line every moment of the game with a sound calls.
void PlaySound(const std::string& id);

// Gives a button its click sound: adds one press handler that plays "Click".
void AddButtonSound(Node& button);

}  // namespace quillrow
