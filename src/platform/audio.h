#pragma once
// Sound voices. A clip is loaded once by resource path; every play makes a voice of
// its own, which is destroyed with its owner.

#include <memory>
#include <string_view>

namespace quillrow {

using ClipHandle = int;
constexpr ClipHandle NoClip = -1;

class Voice {
public:
	virtual ~Voice() = default;  // destroying a voice stops it

	// Starts the voice after `delay` seconds (0: now). It counts as playing from the
	// moment it is scheduled.
	virtual void Play(double delay) = 0;
	virtual void Stop() = 0;
	virtual bool IsPlaying() const = 0;
};

class Audio {
public:
	virtual ~Audio() = default;

	// Loads a clip such as "Audio/Click"; NoClip when it cannot be loaded.
	virtual ClipHandle LoadClip(std::string_view path) = 0;
	// A new voice for a loaded clip, starting at position 0 of the clip.
	virtual std::unique_ptr<Voice> CreateVoice(ClipHandle clip, bool loop, float volume) = 0;
};

}  // namespace quillrow
