#pragma once
// The game's sounds, made from sines and noise: a tick for buttons, a soft whoosh
// when a passenger sets off, a ding-dong bell when a boat docks, a short rising
// jingle for a won level, a two-note sparkle for coins, and a gentle looping tune.
//
// Each is set to its own peak level well below full scale; the sound records add
// a playback volume on top.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "Clip.h"
#include "engine/Random.h"

namespace quillrow::assets {

// White noise from the game's own seeded source: the same hiss on every run.
class Noise {
public:
	explicit Noise(std::uint64_t seed) : _random(seed) {}
	double Next() { return _random.Next01() * 2.0 - 1.0; }

private:
	Random _random;
};

inline Clip MakeClick() {
	Clip clip(0.06, false);
	Noise noise(11);
	for (long i = 0; i < static_cast<long>(clip.Length()); ++i) {
		const double t = Clip::SecondsOf(i);
		const double tone = std::exp(-t / 0.009) * std::sin(2.0 * std::numbers::pi * 1500.0 * t) +
			0.4 * std::exp(-t / 0.004) * std::sin(2.0 * std::numbers::pi * 3300.0 * t);
		clip.Add(i, tone + 0.25 * std::exp(-t / 0.0015) * noise.Next());
	}
	clip.Normalise(0.5);
	clip.FadeEnds(0.002);
	return clip;
}

// Noise through a low-pass filter that opens and closes, under a swell: air
// moving past, soft enough to hear on every tap.
inline Clip MakeMove() {
	const double seconds = 0.28;
	Clip clip(seconds, false);
	Noise noise(23);
	double low = 0;
	for (long i = 0; i < static_cast<long>(clip.Length()); ++i) {
		const double t = Clip::SecondsOf(i);
		const double phase = t / seconds;
		const double cutoff = 500.0 + 2200.0 * std::sin(std::numbers::pi * phase);
		const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / SampleRate);
		low += k * (noise.Next() - low);
		const double swell = std::pow(std::sin(std::numbers::pi * phase), 2.0);
		const double step = 0.6 * std::exp(-t / 0.03) * std::sin(2.0 * std::numbers::pi * 130.0 * t);
		clip.Add(i, swell * low + step * std::min(1.0, t / 0.004));
	}
	clip.Normalise(0.45);
	clip.FadeEnds(0.004);
	return clip;
}

// Two bell strokes, high then low.
inline Clip MakeBoatArrive() {
	Clip clip(1.5, false);
	const std::vector<Partial> bell{{1.0, 1.0, 0.55}, {2.0, 0.45, 0.35}, {2.76, 0.3, 0.22}, {4.07, 0.15, 0.12}};
	Strike(clip, 0.0, MidiToHz(76), 1.0, 1.2, bell);
	Strike(clip, 0.24, MidiToHz(72), 1.0, 1.26, bell);
	clip.Normalise(0.55);
	clip.FadeEnds(0.004);
	return clip;
}

// A rising major arpeggio that lands on a ringing chord.
inline Clip MakeLevelComplete() {
	Clip clip(1.7, false);
	const std::vector<Partial> pluck{{1.0, 1.0, 0.3}, {2.0, 0.35, 0.15}, {3.0, 0.15, 0.08}};
	const std::vector<Partial> ring{{1.0, 1.0, 0.7}, {2.0, 0.3, 0.35}, {3.0, 0.1, 0.2}};
	const int run[] = {72, 76, 79, 84};
	for (int i = 0; i < 4; ++i)
		Strike(clip, 0.11 * i, MidiToHz(run[i]), 0.8, 0.4, pluck);
	for (const int note : {72, 76, 79, 84})
		Strike(clip, 0.46, MidiToHz(note), 0.6, 1.2, ring);
	Strike(clip, 0.58, MidiToHz(91), 0.25, 0.5, pluck);
	clip.Normalise(0.6);
	clip.FadeEnds(0.004);
	return clip;
}

// Two quick bright notes, a fourth apart.
inline Clip MakeCoinCollect() {
	Clip clip(0.5, false);
	const std::vector<Partial> chime{{1.0, 1.0, 0.12}, {3.0, 0.25, 0.06}, {5.0, 0.1, 0.04}};
	const std::vector<Partial> shine{{1.0, 1.0, 0.25}, {3.0, 0.2, 0.1}, {5.0, 0.08, 0.05}};
	Strike(clip, 0.0, MidiToHz(83), 0.7, 0.15, chime);
	Strike(clip, 0.07, MidiToHz(88), 1.0, 0.43, shine);
	clip.Normalise(0.5);
	clip.FadeEnds(0.003);
	return clip;
}

// Four bars at 100 beats a minute over C, A minor, F and G: a soft pad, a plucked
// bass on beats one and three, a marimba-like tune in eighths and a quiet shaker
// on the off-beats. 9.6 s, looping: the last bar leads back to the first, and the
// notes that ring past the end are wrapped onto the start.
inline Clip MakeMusic() {
	const double beat = 0.6;
	const int bars = 4;
	Clip clip(beat * 4 * bars, true);
	struct Bar {
		int Root = 0;
		int Chord[3] = {};
		int Tune[8] = {};  // one note an eighth, -1 for a rest
	};
	const Bar song[bars] = {
		{48, {60, 64, 67}, {72, -1, 76, 79, -1, 76, 74, -1}},
		{45, {57, 60, 64}, {72, -1, 69, 72, -1, 76, 74, 72}},
		{41, {57, 60, 65}, {69, -1, 72, 77, -1, 76, 72, -1}},
		{43, {59, 62, 67}, {71, -1, 74, 79, -1, 77, 74, 71}},
	};
	const std::vector<Partial> pad{{1.0, 1.0, 1.0}, {2.0, 0.2, 1.0}};
	const std::vector<Partial> bass{{1.0, 1.0, 0.35}, {2.0, 0.4, 0.2}, {3.0, 0.1, 0.1}};
	const std::vector<Partial> marimba{{1.0, 1.0, 0.3}, {4.0, 0.3, 0.03}};
	for (int b = 0; b < bars; ++b) {
		const double barStart = b * beat * 4;
		for (const int note : song[b].Chord)
			Hold(clip, barStart, MidiToHz(note), 0.12, 0.3, beat * 4, 0.6, pad);
		for (const int step : {0, 2})
			Strike(clip, barStart + step * beat, MidiToHz(song[b].Root - 12), 0.5, beat * 1.8, bass);
		for (int e = 0; e < 8; ++e)
			if (song[b].Tune[e] >= 0)
				Strike(clip, barStart + e * beat * 0.5, MidiToHz(song[b].Tune[e]), 0.35, beat * 1.5, marimba);
	}
	// The shaker: short bursts of the noise's bright part (noise less its
	// low-passed self).
	Noise noise(37);
	for (int b = 0; b < bars * 4; ++b) {
		const long start = Clip::SampleAt((b + 0.5) * beat);
		double low = 0;
		for (long i = 0; i < Clip::SampleAt(0.08); ++i) {
			const double t = Clip::SecondsOf(i);
			const double n = noise.Next();
			low += 0.3 * (n - low);
			clip.Add(start + i, 0.05 * std::min(1.0, t / 0.003) * std::exp(-t / 0.02) * (n - low));
		}
	}
	clip.Normalise(0.4);
	return clip;
}

}  // namespace quillrow::assets
