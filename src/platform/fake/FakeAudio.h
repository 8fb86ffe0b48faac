#pragma once
// Sound voices without sound, on the sim's clock.
//
// A clip is known when the test has given it a length (SetClip); with
// SetAcceptAnyClip every path loads, half a second long. A voice is playing from
// Play() until its delay and then its clip's length have passed on the time
// source; a looping voice plays until it is stopped or destroyed. The time source
// is the sim's simulated seconds (or a test's variable), never the real clock.
//
// Everything asked is kept: the paths loaded, every voice made with its clip,
// loop flag, volume and delay, and a log of voice starts for the sim's dump.
// Voices share the fake's records, so a voice that outlives the fake is harmless.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace quillrow {

class FakeAudio final : public Audio {
public:
	// Length of every clip under SetAcceptAnyClip.
	static constexpr double AnyClipSeconds = 0.5;

	// One voice as made by CreateVoice, with what was done to it since.
	struct VoiceRecord {
		ClipHandle clip = NoClip;
		std::string path;  // the clip's path; empty for a voice made with no clip
		bool loop = false;
		float volume = 1;
		double delay = 0;      // of the latest Play
		double playedAt = -1;  // time of the latest Play; below 0 if never played
		bool stopped = false;  // Stop since the latest Play
		bool destroyed = false;
	};

	// One call of Play, for the log.
	struct Start {
		double time = 0;
		std::string path;
		bool loop = false;
		float volume = 1;
		double delay = 0;
		friend bool operator==(const Start&, const Start&) = default;
	};

	explicit FakeAudio(std::function<double()> now);

	void SetClip(std::string path, double seconds);
	void SetAcceptAnyClip(bool accept);

	ClipHandle LoadClip(std::string_view path) override;
	std::unique_ptr<Voice> CreateVoice(ClipHandle clip, bool loop, float volume) override;

	// Every path LoadClip was asked for, in order, also the failed ones.
	const std::vector<std::string>& LoadRequests() const;
	// Every voice made so far, in order of creation.
	const std::vector<VoiceRecord>& Voices() const;
	bool IsVoicePlaying(size_t index) const;
	// Voices alive and playing now; of one clip path, or of any.
	int PlayingCount() const;
	int PlayingCount(std::string_view path) const;
	int LiveVoiceCount() const;
	// The starts logged since construction or the last TakeStarts.
	const std::vector<Start>& Starts() const;
	std::vector<Start> TakeStarts();

	// The records shared by the fake and its voices (defined in the .cpp).
	struct State;

private:
	std::shared_ptr<State> _state;
};

}  // namespace quillrow
