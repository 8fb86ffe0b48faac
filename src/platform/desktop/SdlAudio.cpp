#include "platform/desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/DataFolder.h"

namespace quillrow {
namespace {

constexpr int FirstChannelCount = 16;
constexpr int ClipRate = 22050;  // what every clip in assets/Audio is made at
constexpr int ClipChannels = 1;
// A silent voice within this of its end has ended: frame times summed (sixty
// times 1/60 s) fall short of the exact value by a rounding error.
constexpr double RoundingSlack = 1e-9;
// A sound file bigger than this is not one of ours; it is not read whole just to
// learn its length.
constexpr std::uintmax_t MaxOggBytes = 64u << 20;

void Say(const std::string& text) {
	std::fprintf(stderr, "quillrow: %s\n", text.c_str());
}

std::uint64_t ReadLittleEndian(const std::string& bytes, size_t at, size_t count) {
	std::uint64_t value = 0;
	for (size_t i = 0; i < count; ++i)
		value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
	return value;
}

// The length of an Ogg Vorbis file without decoding it: the last page's granule
// position counts the samples, the first packet gives the sample rate. Used only
// when there is no mixer to decode the file.
std::optional<double> OggVorbisSeconds(const std::filesystem::path& file) {
	std::error_code error;
	if (std::filesystem::file_size(file, error) > MaxOggBytes || error)
		return std::nullopt;
	std::ifstream in(file, std::ios::binary);
	const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
	if (bytes.size() < 27 || bytes.compare(0, 4, "OggS") != 0)
		return std::nullopt;
	const size_t packet = 27 + static_cast<unsigned char>(bytes[26]);
	if (bytes.size() < packet + 16 || bytes[packet] != 1 || bytes.compare(packet + 1, 6, "vorbis") != 0)
		return std::nullopt;
	const std::uint64_t rate = ReadLittleEndian(bytes, packet + 12, 4);
	const size_t last = bytes.rfind("OggS");
	if (rate == 0 || last == std::string::npos || last + 14 > bytes.size())
		return std::nullopt;
	return static_cast<double>(ReadLittleEndian(bytes, last + 6, 8)) / static_cast<double>(rate);
}

std::optional<double> WavSeconds(const std::filesystem::path& file) {
	SDL_AudioSpec wavFormat{};
	Uint8* buffer = nullptr;
	Uint32 length = 0;
	if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buffer, &length))
		return std::nullopt;
	SDL_FreeWAV(buffer);
	const double bytesPerSecond =
		static_cast<double>(wavFormat.freq) * wavFormat.channels * (SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
	if (bytesPerSecond <= 0)
		return std::nullopt;
	return length / bytesPerSecond;
}

class SdlVoice;

}  // namespace

struct SdlAudio::State {
	struct ChunkFree {
		void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
	};
	struct Clip {
		std::string path;
		std::unique_ptr<Mix_Chunk, ChunkFree> chunk;  // null when silent
		double seconds = 0;
	};

	explicit State(std::filesystem::path dataDir) : folder(std::move(dataDir)) {}

	DataFolder folder;
	std::function<double()> now;
	bool audioStarted = false;  // SDL's audio subsystem was started by us
	bool mixerOpen = false;     // a device is open: voices play on the mixer
	bool playFailureReported = false;
	int frequency = 0;
	int channelsPerFrame = 0;
	Uint16 format = 0;
	std::vector<Clip> clips;  // a handle is an index
	std::map<std::string, ClipHandle, std::less<>> byPath;  // NoClip for paths that failed
	// The voice that last started on each mixer channel. A channel that a voice
	// finished on may be taken by another; the older voice must then neither
	// count as playing nor halt it.
	std::vector<std::uint64_t> channelOwner;
	std::vector<SdlVoice*> voices;  // live voices, for Pump
	std::uint64_t nextSerial = 1;

	// Starts a chunk on a free channel; the channel, or -1.
	int PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t serial);
};

namespace {

class SdlVoice final : public Voice {
public:
	SdlVoice(std::shared_ptr<SdlAudio::State> state, ClipHandle clip, bool loop, float volume)
		: _state(std::move(state)), _clip(clip), _loop(loop), _volume(volume), _serial(_state->nextSerial++) {
		if (clip >= 0 && static_cast<size_t>(clip) < _state->clips.size())
			_seconds = _state->clips[static_cast<size_t>(clip)].seconds;
		else
			_clip = NoClip;
		_state->voices.push_back(this);
	}

	~SdlVoice() override {
		Stop();
		std::erase(_state->voices, this);
	}

	void Play(double delay) override {
		Stop();
		_startAt = _state->now() + std::max(delay, 0.0);
		_phase = Phase::Scheduled;
		if (delay <= 0)
			Start();
	}

	void Stop() override {
		if (_phase == Phase::Started && OwnsChannel())
			Mix_HaltChannel(_channel);
		if (_channel >= 0 && OwnsChannel())
			_state->channelOwner[static_cast<size_t>(_channel)] = 0;
		_channel = -1;
		if (_phase != Phase::Idle)
			_phase = Phase::Stopped;
	}

	bool IsPlaying() const override {
		switch (_phase) {
		case Phase::Idle:
		case Phase::Stopped:
			return false;
		case Phase::Scheduled:
			// On the mixer a scheduled voice plays once Pump starts it; a silent
			// one runs on the time source whether or not Pump is called.
			return !IsTimed() || _loop || _state->now() < _startAt + _seconds - RoundingSlack;
		case Phase::Started:
			if (_channel >= 0)
				return OwnsChannel() && Mix_Playing(_channel) != 0;
			return _loop || _state->now() < _startAt + _seconds - RoundingSlack;
		}
		return false;
	}

	void StartIfDue(double now) {
		if (_phase == Phase::Scheduled && now >= _startAt)
			Start();
	}

private:
	enum class Phase { Idle, Scheduled, Started, Stopped };

	bool IsTimed() const { return !_state->mixerOpen || _clip == NoClip; }

	bool OwnsChannel() const {
		return _state->mixerOpen && _channel >= 0 && static_cast<size_t>(_channel) < _state->channelOwner.size() &&
			_state->channelOwner[static_cast<size_t>(_channel)] == _serial;
	}

	void Start() {
		_phase = Phase::Started;
		_channel = -1;
		if (!IsTimed())
			_channel = _state->PlayOnFreeChannel(_state->clips[static_cast<size_t>(_clip)].chunk.get(), _loop, _volume,
				_serial);
		// A voice the mixer refused plays on in silence, so the game's view of it
		// stays the same.
	}

	std::shared_ptr<SdlAudio::State> _state;
	ClipHandle _clip = NoClip;
	bool _loop = false;
	float _volume = 1;
	std::uint64_t _serial = 0;
	double _seconds = 0;
	Phase _phase = Phase::Idle;
	double _startAt = 0;
	int _channel = -1;
};

}  // namespace

int SdlAudio::State::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t serial) {
	if (!mixerOpen || !chunk)
		return -1;
	const int count = Mix_AllocateChannels(-1);
	int channel = -1;
	for (int i = 0; i < count && channel < 0; ++i)
		if (!Mix_Playing(i))
			channel = i;
	if (channel < 0) {
		// All busy: twice as many. The old channels keep playing.
		if (Mix_AllocateChannels(count * 2) > count)
			channel = count;
	}
	channelOwner.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), 0);
	if (channel >= 0) {
		// The volume is set before the start so that no sample plays louder.
		// Clamped as a fraction first: a volume out of range (or not a number) would not
		// fit the integer it is turned into.
		const float fraction = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
		Mix_Volume(channel, static_cast<int>(fraction * MIX_MAX_VOLUME + 0.5f));
		if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
			channel = -1;
	}
	if (channel < 0) {
		if (!playFailureReported)
			Say(std::string("a sound could not be started on the mixer (") + Mix_GetError() +
				"); such sounds stay silent");
		playFailureReported = true;
		return -1;
	}
	channelOwner[static_cast<size_t>(channel)] = serial;
	return channel;
}

SdlAudio::SdlAudio(std::filesystem::path dataDir, std::function<double()> now, Device device)
	: _state(std::make_shared<State>(std::move(dataDir))) {
	_state->now = now ? std::move(now) : std::function<double()>([] { return 0.0; });
	if (device == Device::Silent)
		return;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
		Say(std::string("no sound device could be opened (") + SDL_GetError() + "); the game plays without sound");
		return;
	}
	_state->audioStarted = true;
	Mix_Init(MIX_INIT_OGG);  // without it .ogg clips fail to load, each with a message
	// Every clip is made at 22 kHz mono: opening the mixer at that rate and width keeps
	// it from widening each clip to 44 kHz stereo as it loads (four times the memory,
	// about 50 MB for the minute of music) for no sound the clips hold. 512 frames are
	// the same 23 ms of buffer as before.
	if (Mix_OpenAudio(ClipRate, MIX_DEFAULT_FORMAT, ClipChannels, 512) != 0) {
		Say(std::string("no sound device could be opened (") + Mix_GetError() + "); the game plays without sound");
		return;
	}
	_state->mixerOpen = true;
	Mix_QuerySpec(&_state->frequency, &_state->format, &_state->channelsPerFrame);
	Mix_AllocateChannels(FirstChannelCount);
	_state->channelOwner.assign(FirstChannelCount, 0);
}

SdlAudio::~SdlAudio() {
	// Chunks are freed while the mixer is still open; voices that outlive this
	// object then find no mixer and report what their clock says.
	if (_state->mixerOpen)
		Mix_HaltChannel(-1);
	_state->clips.clear();
	if (_state->mixerOpen) {
		Mix_CloseAudio();
		Mix_Quit();
		_state->mixerOpen = false;
	}
	if (_state->audioStarted)
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipHandle SdlAudio::LoadClip(std::string_view path) {
	State& state = *_state;
	if (const auto known = state.byPath.find(path); known != state.byPath.end())
		return known->second;
	// Remembered also when it fails, so a missing sound is reported once.
	ClipHandle& handle = state.byPath[std::string(path)];
	handle = NoClip;

	std::string refused;
	const std::optional<std::filesystem::path> base = state.folder.Resolve(path, refused);
	if (!base) {
		Say("sound " + refused);
		return NoClip;
	}
	std::filesystem::path file;
	for (const char* extension : {".wav", ".ogg"}) {
		std::error_code error;
		const std::filesystem::path candidate(base->string() + extension);
		if (std::filesystem::is_regular_file(candidate, error)) {
			file = candidate;
			break;
		}
	}
	const std::string shown =
		(std::filesystem::path(state.folder.DisplayName()) / std::filesystem::path(std::string(path))).string();
	if (file.empty()) {
		Say("sound " + std::string(path) + ": not found in " + state.folder.DisplayName() + " (no " + shown +
			".wav or .ogg)");
		return NoClip;
	}

	State::Clip clip;
	clip.path = std::string(path);
	if (state.mixerOpen) {
		clip.chunk.reset(Mix_LoadWAV(file.c_str()));
		if (!clip.chunk) {
			Say("sound " + std::string(path) + ": cannot load " + shown + file.extension().string() + " (" +
				Mix_GetError() + ")");
			return NoClip;
		}
		const double bytesPerSecond =
			static_cast<double>(state.frequency) * state.channelsPerFrame * (SDL_AUDIO_BITSIZE(state.format) / 8);
		clip.seconds = bytesPerSecond > 0 ? clip.chunk->alen / bytesPerSecond : 0;
	} else {
		const std::optional<double> seconds = file.extension() == ".wav" ? WavSeconds(file) : OggVorbisSeconds(file);
		if (!seconds) {
			Say("sound " + std::string(path) + ": cannot read " + shown + file.extension().string() +
				" (not a sound file this game can play)");
			return NoClip;
		}
		clip.seconds = *seconds;
	}
	state.clips.push_back(std::move(clip));
	handle = static_cast<ClipHandle>(state.clips.size() - 1);
	return handle;
}

std::unique_ptr<Voice> SdlAudio::CreateVoice(ClipHandle clip, bool loop, float volume) {
	return std::make_unique<SdlVoice>(_state, clip, loop, volume);
}

void SdlAudio::Pump() {
	const double now = _state->now();
	// A voice started here never adds or removes voices, so the list is stable.
	for (SdlVoice* voice : _state->voices)
		voice->StartIfDue(now);
}

bool SdlAudio::IsSilent() const {
	return !_state->mixerOpen;
}

double SdlAudio::ClipSeconds(ClipHandle clip) const {
	if (clip < 0 || static_cast<size_t>(clip) >= _state->clips.size())
		return 0;
	return _state->clips[static_cast<size_t>(clip)].seconds;
}

int SdlAudio::ChannelCount() const {
	return _state->mixerOpen ? Mix_AllocateChannels(-1) : 0;
}

}  // namespace quillrow
