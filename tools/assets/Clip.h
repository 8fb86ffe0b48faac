#pragma once
// Clip: one sound being made, as samples at 22050 Hz, mono, written as a 16-bit
// WAV file. The game's sounds are short and simple, so this rate keeps them small
// and still clear.
//
// A clip may be a loop: then every sound laid into it wraps around its end, so a
// note that rings past the last beat is heard at the first and the loop has no
// seam.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quillrow::assets {

inline constexpr int SampleRate = 22050;

class Clip {
public:
	Clip(double seconds, bool loop) : _loop(loop),
		_samples(static_cast<std::size_t>(std::lround(seconds * SampleRate))) {}

	std::size_t Length() const { return _samples.size(); }
	bool IsLoop() const { return _loop; }
	double Sample(std::size_t index) const { return _samples[index]; }
	// The samples themselves, for effects that work on the whole clip (a room's
	// echo, a filter).
	std::vector<double>& Samples() { return _samples; }
	const std::vector<double>& Samples() const { return _samples; }
	static double SecondsOf(long sample) { return static_cast<double>(sample) / SampleRate; }
	static long SampleAt(double seconds) { return std::lround(seconds * SampleRate); }

	// Adds `value` to sample `index`; a loop wraps the index, a one-shot drops
	// what falls past its end.
	void Add(long index, double value) {
		const long n = static_cast<long>(_samples.size());
		if (_loop)
			index = ((index % n) + n) % n;
		else if (index < 0 || index >= n)
			return;
		_samples[static_cast<std::size_t>(index)] += value;
	}

	// Scales the clip so that its loudest sample is `peak` (of full scale): every
	// sound of the game is set to its own level, never near clipping.
	void Normalise(double peak) {
		double loudest = 0;
		for (const double s : _samples)
			loudest = std::max(loudest, std::fabs(s));
		if (loudest > 0)
			for (double& s : _samples)
				s *= peak / loudest;
	}

	// The same, with the peak given in decibels of full scale (-1 dBFS is 0.891).
	void NormaliseDb(double peakDb) { Normalise(std::pow(10.0, peakDb / 20.0)); }

	// Fades the first and last few milliseconds of a one-shot, so it starts and
	// stops at silence instead of with a click.
	void FadeEnds(double seconds) {
		const std::size_t n = std::min(_samples.size() / 2, static_cast<std::size_t>(SampleAt(seconds)));
		for (std::size_t i = 0; i < n; ++i) {
			const double g = static_cast<double>(i) / static_cast<double>(n);
			_samples[i] *= g;
			_samples[_samples.size() - 1 - i] *= g;
		}
	}

	// The clip as a WAV file: PCM, one channel, 16 bits.
	std::string ToWav() const {
		std::string bytes;
		const auto u32 = [&](std::uint32_t v) {
			for (int i = 0; i < 4; ++i)
				bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
		};
		const auto u16 = [&](std::uint16_t v) {
			bytes.push_back(static_cast<char>(v & 0xff));
			bytes.push_back(static_cast<char>((v >> 8) & 0xff));
		};
		const std::uint32_t dataBytes = static_cast<std::uint32_t>(_samples.size() * 2);
		bytes += "RIFF";
		u32(36 + dataBytes);
		bytes += "WAVEfmt ";
		u32(16);
		u16(1);  // PCM
		u16(1);  // mono
		u32(SampleRate);
		u32(SampleRate * 2);
		u16(2);
		u16(16);
		bytes += "data";
		u32(dataBytes);
		for (const double s : _samples)
			u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
		return bytes;
	}

private:
	bool _loop = false;
	std::vector<double> _samples;
};

}  // namespace quillrow::assets
