#pragma once
// The small synthesiser the game's sounds are made with: envelopes, a few
// oscillators and filters, a plucked string, and a room to give dry tones a body.
// Everything is plain arithmetic on samples at the clip's rate, seeded where it
// needs noise, so every run writes the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "Clip.h"
#include "engine/Random.h"

namespace quillrow::assets {

inline constexpr double TwoPi = 2.0 * std::numbers::pi;

// Whether our rate carries a tone of `hz`. One above it folds back as a harsh
// whine at a pitch of its own (the top partials of a high chime would), so the
// notes leave such partials out, as the oscillators leave out such harmonics.
inline bool Carries(double hz) { return hz < SampleRate * 0.45; }

// White noise from the game's own seeded source: the same hiss on every run.
class Noise {
public:
	explicit Noise(std::uint64_t seed) : _random(seed) {}
	double Next() { return _random.Next01() * 2.0 - 1.0; }

private:
	Random _random;
};

// Attack, decay to a sustain level, release: the shape of a note, 0 to 1. The
// attack rises along a quarter sine and the decay and release fall
// exponentially, so nothing starts or stops with a corner (which is heard as a
// click). `length` is where the release starts.
inline double Adsr(double t, double attack, double decay, double sustain, double length, double release) {
	if (t < 0)
		return 0;
	double level = 0;
	if (t < attack)
		level = std::sin(0.5 * std::numbers::pi * t / attack);
	else
		level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / std::max(decay, 1e-4));
	if (t > length) {
		const double r = (t - length) / std::max(release, 1e-4);
		level *= r >= 1 ? 0.0 : std::pow(1.0 - r, 2.0);
	}
	return level;
}

// A struck sound: a short smooth rise, then an exponential fall.
inline double Hit(double t, double attack, double decay) {
	if (t < 0)
		return 0;
	const double rise = t < attack ? std::sin(0.5 * std::numbers::pi * t / attack) : 1.0;
	return rise * std::exp(-t / decay);
}

// One-pole low-pass and high-pass filters; the cut-off may change every sample.
class OnePole {
public:
	double LowPass(double in, double hz) {
		_state += Coefficient(hz) * (in - _state);
		return _state;
	}
	double HighPass(double in, double hz) { return in - LowPass(in, hz); }

private:
	static double Coefficient(double hz) { return 1.0 - std::exp(-TwoPi * std::max(hz, 1.0) / SampleRate); }
	double _state = 0;
};

// A two-pole resonant filter (state variable): low, band and high pass at once.
// `q` above 1 rings at the cut-off, as a hollow pipe or a plucked body does.
class Resonant {
public:
	struct Out {
		double low = 0, band = 0, high = 0;
	};
	Out Step(double in, double hz, double q) {
		const double f = 2.0 * std::sin(std::numbers::pi * std::min(hz, SampleRate / 6.0) / SampleRate);
		const double damping = 1.0 / std::max(q, 0.5);
		Out out;
		_low += f * _band;
		out.high = in - _low - damping * _band;
		_band += f * out.high;
		out.low = _low;
		out.band = _band;
		return out;
	}

private:
	double _low = 0, _band = 0;
};

// An oscillator that keeps its phase, so its pitch can glide without a jump.
class Oscillator {
public:
	// Advances by one sample at `hz` and returns the phase, 0 to 1.
	double Step(double hz) {
		_phase += hz / SampleRate;
		_phase -= std::floor(_phase);
		return _phase;
	}
	double Sine(double hz) { return std::sin(TwoPi * Step(hz)); }
	// A soft sawtooth: the first `partials` harmonics, each at 1/n, so it never
	// aliases at our rate.
	double Saw(double hz, int partials) {
		const double phase = TwoPi * Step(hz);
		double value = 0;
		for (int n = 1; n <= partials && Carries(n * hz); ++n)
			value += std::sin(n * phase) / n;
		return value * 0.6;
	}
	// A soft square: odd harmonics only, hollow like a clarinet or a buzzer.
	double Square(double hz, int partials) {
		const double phase = TwoPi * Step(hz);
		double value = 0;
		for (int n = 1; n <= partials && Carries(n * hz); n += 2)
			value += std::sin(n * phase) / n;
		return value * 0.8;
	}

private:
	double _phase = 0;
};

// One partial of a struck or plucked note: its pitch as a multiple of the note's,
// its loudness, and how fast it dies away (seconds to fall to about a third).
struct Partial {
	double Ratio = 1;
	double Level = 1;
	double Decay = 0.3;
};

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A struck note: partials that start together after a short rise and die away,
// cut off smoothly after `seconds`.
inline void Strike(Clip& clip, double at, double hz, double level, double seconds, const std::vector<Partial>& partials,
	double rise = 0.004) {
	const long start = Clip::SampleAt(at);
	const long length = Clip::SampleAt(seconds);
	const double fall = std::min(0.05, seconds * 0.5);
	for (long i = 0; i < length; ++i) {
		const double t = Clip::SecondsOf(i);
		const double edge =
			std::min(1.0, (seconds - t) / fall) * (t < rise ? std::sin(0.5 * std::numbers::pi * t / rise) : 1.0);
		double value = 0;
		for (const Partial& p : partials)
			if (Carries(hz * p.Ratio))
				value += p.Level * std::exp(-t / p.Decay) * std::sin(TwoPi * hz * p.Ratio * t);
		clip.Add(start + i, level * edge * value);
	}
}

// A held note that swells in over `rise` seconds, holds, and fades over `fall`
// seconds after `hold`.
inline void Hold(Clip& clip, double at, double hz, double level, double rise, double hold, double fall,
	const std::vector<Partial>& partials) {
	const long start = Clip::SampleAt(at);
	const long length = Clip::SampleAt(hold + fall);
	for (long i = 0; i < length; ++i) {
		const double t = Clip::SecondsOf(i);
		const double envelope = t < rise ? t / rise : (t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / fall));
		double value = 0;
		for (const Partial& p : partials)
			if (Carries(hz * p.Ratio))
				value += p.Level * std::sin(TwoPi * hz * p.Ratio * t);
		clip.Add(start + i, level * envelope * envelope * value);
	}
}

// A plucked string (a delay line of noise that a gentle average dulls on every
// pass): a ukulele or a harp depending on `brightness` (0 dull to 1 bright) and
// how long it rings. Seeded, so each pluck is the same on every run.
inline void Pluck(Clip& clip, double at, double hz, double level, double seconds, double brightness,
	std::uint64_t seed) {
	const int period = std::max(2, static_cast<int>(std::lround(SampleRate / hz)));
	std::vector<double> line(static_cast<std::size_t>(period));
	Noise noise(seed);
	OnePole soften;
	const double pickHz = 800.0 + 6000.0 * brightness;
	for (double& s : line)
		s = soften.LowPass(noise.Next(), pickHz);
	// Take the average out of the first burst, so the string rings around silence.
	double mean = 0;
	for (const double s : line)
		mean += s / period;
	for (double& s : line)
		s -= mean;
	const long start = Clip::SampleAt(at);
	const long length = Clip::SampleAt(seconds);
	const double fall = std::min(0.08, seconds * 0.4);
	// How much each pass keeps: the string rings for about `seconds`.
	const double keep = std::pow(0.001, 1.0 / (seconds * hz));
	double previous = 0;
	for (long i = 0; i < length; ++i) {
		const std::size_t slot = static_cast<std::size_t>(i % period);
		const double current = line[slot];
		const double next = 0.5 * (current + previous);
		previous = current;
		line[slot] = keep * (brightness * current + (1.0 - brightness) * next);
		const double t = Clip::SecondsOf(i);
		const double edge = std::min({1.0, t / 0.002, (seconds - t) / fall});
		clip.Add(start + i, level * edge * current);
	}
}

// A small room: four damped echo loops and two diffusers (the classic shape of a
// plate reverb), mixed in at `wet`. `room` (0 to 1) is how long the echo lasts,
// `damp` how much of its brightness each echo loses. A loop is echoed twice round
// so that the tail at its end also sounds over its start, as it will when played
// again: the seam has no hole in the echo.
inline void AddRoom(Clip& clip, double wet, double room, double damp, double size = 1.0) {
	std::vector<double>& samples = clip.Samples();
	const std::size_t n = samples.size();
	if (n == 0)
		return;
	const int combLengths[] = {558, 594, 639, 678, 711, 746, 779, 809};
	const int passLengths[] = {278, 220, 170, 112};
	struct Comb {
		std::vector<double> line;
		std::size_t at = 0;
		double low = 0;
	};
	struct Pass {
		std::vector<double> line;
		std::size_t at = 0;
	};
	std::vector<Comb> combs;
	for (const int length : combLengths)
		combs.push_back({std::vector<double>(static_cast<std::size_t>(std::max(8.0, length * size))), 0, 0});
	std::vector<Pass> passes;
	for (const int length : passLengths)
		passes.push_back({std::vector<double>(static_cast<std::size_t>(std::max(8.0, length * size))), 0});
	const double feedback = 0.7 + 0.28 * room;
	const std::vector<double> dry = samples;
	const int rounds = clip.IsLoop() ? 2 : 1;
	for (int round = 0; round < rounds; ++round) {
		for (std::size_t i = 0; i < n; ++i) {
			const double in = dry[i] * 0.1;
			double out = 0;
			for (Comb& c : combs) {
				const double echoed = c.line[c.at];
				c.low = echoed * (1.0 - damp) + c.low * damp;
				c.line[c.at] = in + c.low * feedback;
				c.at = (c.at + 1) % c.line.size();
				out += echoed;
			}
			for (Pass& p : passes) {
				const double held = p.line[p.at];
				p.line[p.at] = out + held * 0.5;
				p.at = (p.at + 1) % p.line.size();
				out = held - out;
			}
			if (round == rounds - 1)
				samples[i] = dry[i] + wet * out;
		}
	}
}

// Evens out a mix's loud moments: above `threshold` (of full scale) the level
// grows only by 1/`ratio`, with a follower that reacts within half a millisecond and
// lets go over a tenth of a second, so the drums and plucks stand out less from
// the tune and the whole can sit closer to its peak. A loop's follower is run
// round once first, so its state at the seam is the one the loop really has.
inline void Compress(Clip& clip, double threshold, double ratio) {
	std::vector<double>& samples = clip.Samples();
	const double attack = 1.0 - std::exp(-1.0 / (0.0004 * SampleRate));
	const double release = 1.0 - std::exp(-1.0 / (0.12 * SampleRate));
	double follower = 0;
	const auto follow = [&](double v) {
		const double level = std::fabs(v);
		follower += (level > follower ? attack : release) * (level - follower);
	};
	if (clip.IsLoop())
		for (const double v : samples)
			follow(v);
	for (double& v : samples) {
		follow(v);
		if (follower > threshold)
			v *= (threshold + (follower - threshold) / ratio) / follower;
	}
}

// Fades the last `seconds` of a one-shot down to silence along a smooth curve,
// for a tail (an echo, a ringing bell) that the clip's end would otherwise cut.
inline void FadeOut(Clip& clip, double seconds) {
	std::vector<double>& samples = clip.Samples();
	const std::size_t n = std::min(samples.size(), static_cast<std::size_t>(Clip::SampleAt(seconds)));
	for (std::size_t i = 0; i < n; ++i) {
		const double g = static_cast<double>(i) / static_cast<double>(n);
		samples[samples.size() - 1 - i] *= g * g;
	}
}

}  // namespace quillrow::assets
