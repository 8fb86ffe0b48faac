#pragma once
// Sound voices on the desktop, through SDL_mixer.
//
// LoadClip("Audio/Click") loads <data>/Audio/Click.wav, or .ogg, once; each voice
// plays its clip on a mixer channel of its own, and more channels are allocated
// when all are busy. A voice started with a delay is scheduled against the time
// source (the game's frame time) and started by Pump(), which the app calls once
// per frame.
//
// When no audio device can be opened (a build machine, no sound card) this says
// so once on stderr and goes silent, with the same voice semantics: a silent
// voice "plays" for its clip's length on the time source, a looping one until it
// is stopped. The game cannot tell the difference, so nothing else changes.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/audio.h"

namespace quillrow {

class SdlAudio final : public Audio {
public:
	enum class Device {
		Open,    // open the system's sound device; silent only if that fails
		Silent,  // never touch a device (tests, a muted run)
	};

	SdlAudio(std::filesystem::path dataDir, std::function<double()> now, Device device = Device::Open);
	~SdlAudio() override;
	SdlAudio(const SdlAudio&) = delete;
	SdlAudio& operator=(const SdlAudio&) = delete;

	ClipHandle LoadClip(std::string_view path) override;
	std::unique_ptr<Voice> CreateVoice(ClipHandle clip, bool loop, float volume) override;

	// Starts the delayed voices whose time has come.
	void Pump();

	bool IsSilent() const;
	// The clip's length in seconds; 0 for NoClip.
	double ClipSeconds(ClipHandle clip) const;
	// Mixer channels allocated so far (0 when silent).
	int ChannelCount() const;

	// The mixer, the clips and the live voices, shared with the voices so that
	// one outliving this object is harmless (defined in the .cpp).
	struct State;

private:
	std::shared_ptr<State> _state;
};

}  // namespace quillrow
