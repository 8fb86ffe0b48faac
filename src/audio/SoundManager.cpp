/*
 * Loads the game's sound records and plays each started sound on a voice of its own. Start asks
 * for the locations of the labelled records, LoadRecords waits for them and requests each text,
 * and AddRecord parses it, loads the clip and makes the id playable. Play finds the id, checks the
 * player's switch for its type and files the voice under looping or one-shot sounds; Stop and
 * StopAllSounds end voices early, and Update drops one-shots that have finished. The switches and
 * the vibration go through the running World's platform and need no manager.
 */
#include "audio/SoundManager.h"

#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/resources.h"

namespace quillrow {
namespace {

constexpr const char* AudioInfoLabel = "AudioInfo";

bool ReadFlag(std::string_view key) {
	// On is the default: no running World, no preferences or no stored value all read as on. Of
	// the stored values only 1 means on.
	const Prefs* prefs = World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr;
	return prefs ? prefs->GetInt(key, 1) == 1 : true;
}

void WriteFlag(std::string_view key, bool on) {
	if (Prefs* prefs = World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr)
		prefs->SetInt(key, on ? 1 : 0);
}

// One sound record: {"id", "audioClip", "type", "playAndLoopOnStart", "clipVolume"}.
// "type" is 0 / "SoundEffect" or 1 / "Music"; only "id" and "audioClip" must be there.
// Returns the fault in `why` when the record cannot be used.
std::optional<SoundManager::SoundInfo> ParseRecord(const std::string& text, std::string& clipPath, std::string& why) {
	const JsonRead parsed = ReadJson(text);
	if (!parsed.Ok()) {
		why = parsed.error;
		return std::nullopt;
	}
	const nlohmann::json& record = parsed.value;
	if (!record.is_object()) {
		why = "not a JSON object";
		return std::nullopt;
	}
	SoundManager::SoundInfo info;
	const auto id = record.find("id");
	if (id == record.end() || !id->is_string() || id->get<std::string>().empty()) {
		why = "\"id\" must be a text that is not empty";
		return std::nullopt;
	}
	info.id = id->get<std::string>();
	const auto clip = record.find("audioClip");
	if (clip == record.end() || !clip->is_string()) {
		why = "\"audioClip\" must be the clip's resource path";
		return std::nullopt;
	}
	clipPath = clip->get<std::string>();
	// An optional field that is absent leaves SoundInfo's own default; one that is present but
	// wrong rejects the whole record.
	if (const auto type = record.find("type"); type != record.end()) {
		if (*type == 0 || *type == "SoundEffect")
			info.type = SoundManager::SoundType::SoundEffect;
		else if (*type == 1 || *type == "Music")
			info.type = SoundManager::SoundType::Music;
		else {
			why = "\"type\" must be 0 (\"SoundEffect\") or 1 (\"Music\"), not " + type->dump();
			return std::nullopt;
		}
	}
	if (const auto loop = record.find("playAndLoopOnStart"); loop != record.end()) {
		if (!loop->is_boolean()) {
			why = "\"playAndLoopOnStart\" must be true or false";
			return std::nullopt;
		}
		info.playAndLoopOnStart = loop->get<bool>();
	}
	if (const auto volume = record.find("clipVolume"); volume != record.end()) {
		// The type test must come first: get<double> throws on a value that is not a number.
		if (!volume->is_number() || volume->get<double>() < 0 || volume->get<double>() > 1) {
			why = "\"clipVolume\" must be a number from 0 to 1";
			return std::nullopt;
		}
		info.clipVolume = volume->get<float>();
	}
	return info;
}

}  // namespace

bool SoundManager::IsMusicOn() { return ReadFlag("IsMusicOn"); }
void SoundManager::SetIsMusicOn(bool on) { WriteFlag("IsMusicOn", on); }
bool SoundManager::IsSoundOn() { return ReadFlag("IsSoundOn"); }
void SoundManager::SetIsSoundOn(bool on) { WriteFlag("IsSoundOn", on); }
bool SoundManager::IsVibrationOn() { return ReadFlag("IsVibrationOn"); }
void SoundManager::SetIsVibrationOn(bool on) { WriteFlag("IsVibrationOn", on); }

void SoundManager::Awake() { RegisterSingleton(); }

void SoundManager::Start() {
	Resources* resources = GetWorld().GetPlatform().resources;
	if (!resources)
		return;
	// Answers may come on a later frame, when the manager may be gone: each one
	// checks it first.
	const Ref<SoundManager> self(this);
	resources->FindAssetsWithLabel(AudioInfoLabel, [self](std::vector<std::string> locations) {
		if (SoundManager* manager = self.Get())
			manager->_recordLocations = std::move(locations);
	});
	StartRoutine(LoadRecords());
}

Routine SoundManager::LoadRecords() {
	// The optional tells "no answer yet" from "no records": an empty list ends the wait and loads
	// nothing.
	co_await Until([this] { return _recordLocations.has_value(); });
	Resources* resources = GetWorld().GetPlatform().resources;
	const Ref<SoundManager> self(this);
	// Each record completes on its own, in whatever order the loads finish.
	for (const std::string& location : *_recordLocations) {
		// The callback holds copies of `self` and `location`, since it may run after this routine
		// or even the manager is gone.
		resources->LoadAsset(location, [self, location](LoadedText loaded) {
			if (SoundManager* manager = self.Get())
				manager->AddRecord(location, loaded);
		});
	}
}

void SoundManager::AddRecord(const std::string& location, const LoadedText& loaded) {
	if (!loaded.Ok()) {
		std::cerr << loaded.error << "; the sound is left out\n";
		return;
	}
	std::string clipPath;
	std::string why;
	std::optional<SoundInfo> info = ParseRecord(loaded.text, clipPath, why);
	if (!info) {
		std::cerr << location << ": " << why << "; the sound is left out\n";
		return;
	}
	Audio* audio = GetWorld().GetPlatform().audio;
	// Without an audio service every record ends as NoClip and is left out, so Play finds no ids
	// at all.
	info->audioClip = audio ? audio->LoadClip(clipPath) : NoClip;
	if (info->audioClip == NoClip) {
		std::cerr << location << ": the clip \"" << clipPath << "\" cannot be loaded; the sound is left out\n";
		return;
	}
	// Must come before Play, which looks the id up in this list. Play still obeys the switches, so
	// a start-up loop is not begun while its type is off.
	_soundInfos.push_back(*info);
	if (info->playAndLoopOnStart)
		Play(info->id, true, 0);
}

void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
	if (id.empty())
		return;
	const SoundInfo* entry = nullptr;
	for (const SoundInfo& info : _soundInfos)
		if (info.id == id) {
			entry = &info;
			break;
		}
	if (!entry)
		return;  // not loaded yet, or no such record: skipped, not queued
	if (entry->type == SoundType::Music && !IsMusicOn())
		return;
	if (entry->type == SoundType::SoundEffect && !IsSoundOn())
		return;
	Audio* audio = GetWorld().GetPlatform().audio;
	if (!audio)
		return;
	PlayingSound playing{*entry, audio->CreateVoice(entry->audioClip, loop, entry->clipVolume)};
	// A sound that gets no voice is neither listed nor counted as started.
	if (!playing.voice)
		return;
	playing.voice->Play(playDelay > 0 ? playDelay : 0);
	// Only the headless game takes these; in a window nobody does, so the oldest are
	// let go rather than kept for the whole run.
	if (_startedIds.size() >= MaxStartedIds)
		_startedIds.erase(_startedIds.begin(), _startedIds.begin() + MaxStartedIds / 2);
	// Reached only past every early return, so a sound that is switched off or not yet loaded
	// never shows up as started.
	_startedIds.push_back(id);
	_startFrames.insert_or_assign(id, GetWorld().FrameCount());
	(loop ? _loopingAudioSources : _playingAudioSources).push_back(std::move(playing));
}

void SoundManager::PlayOncePerFrame(const std::string& id) {
	// Compares with the last real start, by whichever caller: a start in frame 120 blocks another
	// in frame 120 but not in 121. A Play that was skipped leaves no mark here.
	if (const auto started = _startFrames.find(id);
		started != _startFrames.end() && started->second == GetWorld().FrameCount())
		return;
	Play(id, false, 0);
}

void SoundManager::Stop(const std::string& id) {
	for (std::vector<PlayingSound>* list : {&_playingAudioSources, &_loopingAudioSources})
		std::erase_if(*list, [&id](PlayingSound& sound) {
			if (sound.info.id != id)
				return false;
			sound.voice->Stop();
			return true;  // the voice is destroyed with its entry
		});
}

// Works on the one list it is given; to silence a type altogether it has to be called for both the
// one-shot and the looping list.
void SoundManager::StopAllSounds(SoundType type, std::vector<PlayingSound>& list) {
	std::erase_if(list, [type](PlayingSound& sound) {
		if (sound.info.type != type)
			return false;
		sound.voice->Stop();
		return true;
	});
}

void SoundManager::Vibrate(float amplitude, float frequency) {
	if (!IsVibrationOn() || !World::HasRunning())
		return;
	if (Haptics* haptics = World::Running().GetPlatform().haptics)
		haptics->PlayEmphasis(amplitude, frequency);
}

std::vector<std::string> SoundManager::TakeStartedIds(const std::function<bool(const std::string&)>& which) {
	std::vector<std::string> taken;
	// Each id is handed out once, and those `which` refuses stay for a later call. The `sounds`
	// and `effects` dump fields rely on this to share the list without losing each other's ids.
	std::erase_if(_startedIds, [&](const std::string& id) {
		if (!which(id))
			return false;
		taken.push_back(id);
		return true;
	});
	return taken;
}

void SoundManager::Update() {
	// One-shot voices go in the first frame after they finish; looping ones play on.
	std::erase_if(_playingAudioSources, [](const PlayingSound& sound) { return !sound.voice->IsPlaying(); });
}

void PlaySound(const std::string& id) {
	if (SoundManager* manager = SoundManager::Inst())
		manager->Play(id, false, 0);
}

void AddButtonSound(Node& button) {
	// A node without a button is given one; an existing one keeps its handlers. Calling this twice
	// on a node adds a second click handler.
	if (!button.button)
		button.button = UiButton{};
	// The manager is looked up at the press, not now, so a button may be built before the manager
	// exists or outlive it.
	button.button->onPress.push_back([] {
		if (SoundManager* manager = SoundManager::Inst())
			manager->Play("Click", false, 0);
	});
}

}  // namespace quillrow
