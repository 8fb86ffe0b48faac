#include "platform/fake/FakeAudio.h"

#include <map>
#include <utility>

namespace quillrow {

namespace {
constexpr double RoundingSlack = 1e-9;
}  // namespace

struct FakeAudio::State {
	struct Clip {
		std::string path;
		double seconds = 0;
	};

	std::function<double()> now;
	std::map<std::string, double, std::less<>> lengths;  // clips the test made known
	bool acceptAny = false;
	std::vector<Clip> clips;  // loaded clips; a handle is an index
	std::vector<std::string> loadRequests;
	std::vector<VoiceRecord> voices;
	std::vector<Start> starts;

	double Length(const VoiceRecord& voice) const {
		if (voice.clip < 0 || static_cast<size_t>(voice.clip) >= clips.size())
			return 0;
		return clips[static_cast<size_t>(voice.clip)].seconds;
	}

	bool IsPlaying(const VoiceRecord& voice) const {
		if (voice.destroyed || voice.stopped || voice.playedAt < 0)
			return false;
		if (voice.loop)
			return true;
		// Frame times summed (sixty times 1/60 s) fall short of the exact value by
		// a rounding error; a voice within that of its end has ended.
		return now() < voice.playedAt + voice.delay + Length(voice) - RoundingSlack;
	}
};

namespace {

// A voice is a view of its record in the fake's shared state.
class FakeVoice final : public Voice {
public:
	FakeVoice(std::shared_ptr<FakeAudio::State> state, size_t index) : _state(std::move(state)), _index(index) {}
	~FakeVoice() override { _state->voices[_index].destroyed = true; }

	void Play(double delay) override {
		FakeAudio::VoiceRecord& voice = _state->voices[_index];
		voice.delay = delay > 0 ? delay : 0;
		voice.playedAt = _state->now();
		voice.stopped = false;
		_state->starts.push_back({voice.playedAt, voice.path, voice.loop, voice.volume, voice.delay});
	}
	void Stop() override { _state->voices[_index].stopped = true; }
	bool IsPlaying() const override { return _state->IsPlaying(_state->voices[_index]); }

private:
	std::shared_ptr<FakeAudio::State> _state;
	size_t _index = 0;
};

}  // namespace

FakeAudio::FakeAudio(std::function<double()> now) : _state(std::make_shared<State>()) {
	// Without a time source every voice lives at time 0: only looping ones and
	// those with a delay or a length count as playing.
	_state->now = now ? std::move(now) : std::function<double()>([] { return 0.0; });
}

void FakeAudio::SetClip(std::string path, double seconds) {
	// A clip loaded earlier takes the new length too: voices made from it later,
	// and those playing now, run for the new length.
	for (State::Clip& clip : _state->clips)
		if (clip.path == path)
			clip.seconds = seconds;
	_state->lengths.insert_or_assign(std::move(path), seconds);
}

void FakeAudio::SetAcceptAnyClip(bool accept) {
	_state->acceptAny = accept;
}

ClipHandle FakeAudio::LoadClip(std::string_view path) {
	_state->loadRequests.emplace_back(path);
	for (size_t i = 0; i < _state->clips.size(); ++i)
		if (_state->clips[i].path == path)
			return static_cast<ClipHandle>(i);
	double seconds = AnyClipSeconds;
	if (const auto known = _state->lengths.find(path); known != _state->lengths.end())
		seconds = known->second;
	else if (!_state->acceptAny)
		return NoClip;
	_state->clips.push_back({std::string(path), seconds});
	return static_cast<ClipHandle>(_state->clips.size() - 1);
}

std::unique_ptr<Voice> FakeAudio::CreateVoice(ClipHandle clip, bool loop, float volume) {
	VoiceRecord record;
	record.loop = loop;
	record.volume = volume;
	// A voice of no clip (or of a handle this fake never gave) plays nothing: it
	// ends as soon as its delay has passed.
	if (clip >= 0 && static_cast<size_t>(clip) < _state->clips.size()) {
		record.clip = clip;
		record.path = _state->clips[static_cast<size_t>(clip)].path;
	}
	_state->voices.push_back(std::move(record));
	return std::make_unique<FakeVoice>(_state, _state->voices.size() - 1);
}

const std::vector<std::string>& FakeAudio::LoadRequests() const {
	return _state->loadRequests;
}

const std::vector<FakeAudio::VoiceRecord>& FakeAudio::Voices() const {
	return _state->voices;
}

bool FakeAudio::IsVoicePlaying(size_t index) const {
	return index < _state->voices.size() && _state->IsPlaying(_state->voices[index]);
}

int FakeAudio::PlayingCount() const {
	int count = 0;
	for (const VoiceRecord& voice : _state->voices)
		count += _state->IsPlaying(voice) ? 1 : 0;
	return count;
}

int FakeAudio::PlayingCount(std::string_view path) const {
	int count = 0;
	for (const VoiceRecord& voice : _state->voices)
		count += voice.path == path && _state->IsPlaying(voice) ? 1 : 0;
	return count;
}

int FakeAudio::LiveVoiceCount() const {
	int count = 0;
	for (const VoiceRecord& voice : _state->voices)
		count += voice.destroyed ? 0 : 1;
	return count;
}

const std::vector<FakeAudio::Start>& FakeAudio::Starts() const {
	return _state->starts;
}

std::vector<FakeAudio::Start> FakeAudio::TakeStarts() {
	return std::exchange(_state->starts, {});
}

}  // namespace quillrow
