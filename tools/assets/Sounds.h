#pragma once
// The game's sounds, all made here from sines, plucked strings and noise: the
// taps and buttons, the boats, the coins, the boosters, the win, and a minute of
// harbour music that loops.
//
// Levels: every effect is set so that its loudest sample is near full scale
// (-1.5 dBFS for those that come alone, -3.5 for those that meet others in play),
// and the music sits well under them, about 11 dB quieter on average. The records
// play them all at volume 1, so what a file measures is what the player hears.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "Clip.h"
#include "Synth.h"

namespace quillrow::assets {

// Where the effects peak. The ones that come on their own (the fanfare, a booster,
// a purchase) at -1.5 dBFS; the ones that land on top of each other in play (taps,
// seats, the boats, coin ticks) at -3.5 dBFS, so that a boat filling up or a coin
// flight, added together over the music, still stays below full scale.
inline constexpr double EffectPeakDb = -1.5;
inline constexpr double StackingPeakDb = -3.5;
// The one bed of sound under the others: the water churning behind a boat that
// sails off, while the next tap and the next boat's bell sound over it.
inline constexpr double BedPeakDb = -6.0;

// Finishes a one-shot: its level, and a smooth start and end.
inline Clip Finish(Clip clip, double peakDb, double fadeOut = 0.01) {
	FadeOut(clip, fadeOut);
	clip.FadeEnds(0.002);
	clip.NormaliseDb(peakDb);
	return clip;
}

// A small struck wooden block: a tone that drops a little in pitch as it dies,
// with a breath of noise on the hit.
inline void Knock(Clip& clip, double at, double hz, double level, double decay, std::uint64_t seed) {
	Oscillator tone;
	Noise noise(seed);
	Resonant body;
	const long start = Clip::SampleAt(at);
	const long length = Clip::SampleAt(decay * 7);
	for (long i = 0; i < length; ++i) {
		const double t = Clip::SecondsOf(i);
		const double pitch = hz * (1.0 + 0.25 * std::exp(-t / 0.006));
		const double ring = Hit(t, 0.0015, decay) * tone.Sine(pitch);
		const double tap = Hit(t, 0.0005, 0.004) * body.Step(noise.Next(), hz * 2.2, 3).band;
		clip.Add(start + i, level * (ring + 0.6 * tap));
	}
}

// A bell: inharmonic partials that ring, the higher ones dying first.
inline const std::vector<Partial>& BellPartials() {
	static const std::vector<Partial> bell{
		{1.0, 1.0, 0.9}, {2.0, 0.5, 0.55}, {2.76, 0.32, 0.35}, {4.07, 0.16, 0.2}, {5.4, 0.08, 0.12}};
	return bell;
}

// A bright small chime, as of a coin or a glass.
inline const std::vector<Partial>& ChimePartials() {
	static const std::vector<Partial> chime{{1.0, 1.0, 0.25}, {2.76, 0.35, 0.1}, {5.4, 0.15, 0.05}};
	return chime;
}

// Button: a short, soft wooden tick with a little room around it.
inline Clip MakeClick() {
	Clip clip(0.12, false);
	Knock(clip, 0.0, 1250.0, 1.0, 0.012, 11);
	Knock(clip, 0.0, 2600.0, 0.25, 0.006, 12);
	AddRoom(clip, 0.25, 0.2, 0.5, 0.5);
	return Finish(clip, StackingPeakDb, 0.03);
}

// A passenger sets off: a quick rising "hup" with the brush of a first step.
inline Clip MakeMove() {
	const double seconds = 0.26;
	Clip clip(seconds, false);
	Oscillator voice;
	Noise noise(23);
	Resonant brush;
	for (long i = 0; i < static_cast<long>(clip.Length()); ++i) {
		const double t = Clip::SecondsOf(i);
		const double hz = 420.0 + 380.0 * (1.0 - std::exp(-t / 0.05));
		const double tone = Hit(t, 0.006, 0.06) * (voice.Sine(hz) + 0.2 * std::sin(TwoPi * 2 * hz * t));
		const double step = Hit(t, 0.01, 0.05) * brush.Step(noise.Next(), 1800.0 + 2500.0 * t, 1.2).band;
		clip.Add(static_cast<long>(i), 0.8 * tone + 0.35 * step);
	}
	AddRoom(clip, 0.2, 0.3, 0.4, 0.6);
	return Finish(clip, StackingPeakDb, 0.05);
}

// A boat reaches the dock: two strokes of a ship's bell, high then low, in the
// open air of the harbour.
inline Clip MakeBoatArrive() {
	Clip clip(1.8, false);
	Strike(clip, 0.0, MidiToHz(76), 1.0, 1.5, BellPartials(), 0.002);
	Strike(clip, 0.26, MidiToHz(72), 0.95, 1.5, BellPartials(), 0.002);
	AddRoom(clip, 0.35, 0.6, 0.4);
	return Finish(clip, StackingPeakDb, 0.3);
}

// The last boat has sailed: a short brass fanfare (da-da-da-daa) that lands on a
// bright major chord over a soft drum roll, with a glittering run on top.
inline Clip MakeLevelComplete() {
	Clip clip(2.6, false);
	// A brass voice: a soft sawtooth whose brightness opens on the attack.
	const auto brass = [&clip](double at, double note, double level, double length, std::uint64_t seed) {
		Oscillator a, b;
		Resonant tone;
		Noise breath(seed);
		const double hz = MidiToHz(note);
		const long start = Clip::SampleAt(at);
		const long n = Clip::SampleAt(length + 0.25);
		for (long i = 0; i < n; ++i) {
			const double t = Clip::SecondsOf(i);
			const double env = Adsr(t, 0.025, 0.12, 0.7, length, 0.2);
			const double vibrato = 1.0 + 0.004 * std::sin(TwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
			const double raw = a.Saw(hz * vibrato, 12) + 0.5 * b.Saw(hz * 1.003 * vibrato, 12) + 0.03 * breath.Next();
			const double cutoff = 600.0 + 3200.0 * env;
			clip.Add(start + i, level * env * tone.Step(raw, cutoff, 0.9).low);
		}
	};
	const double notes[] = {67, 72, 76};
	for (int i = 0; i < 3; ++i)
		brass(0.13 * i, notes[i], 0.55, 0.09, 40 + static_cast<std::uint64_t>(i));
	// The landing chord, held just long enough: the level-complete popup opens
	// under it, and its prize twinkles in as the chord lets go.
	for (const double note : {72.0, 76.0, 79.0, 84.0})
		brass(0.42, note, 0.42, 0.4, 50 + static_cast<std::uint64_t>(note));
	// A soft timpani roll under the chord: low thumps close together.
	for (int i = 0; i < 7; ++i) {
		Oscillator drum;
		const long start = Clip::SampleAt(0.42 + 0.05 * i);
		for (long s = 0; s < Clip::SampleAt(0.6); ++s) {
			const double t = Clip::SecondsOf(s);
			clip.Add(start + s,
				(i == 6 ? 0.4 : 0.1) * Hit(t, 0.003, 0.15) * drum.Sine(65.0 * (1.0 + 0.3 * std::exp(-t / 0.03))));
		}
	}
	// The glitter: a quick run of bells up high.
	const int run[] = {84, 88, 91, 96, 100};
	for (int i = 0; i < 5; ++i)
		Strike(clip, 0.5 + 0.06 * i, MidiToHz(run[i]), 0.18, 0.45, ChimePartials(), 0.002);
	AddRoom(clip, 0.4, 0.65, 0.35);
	return Finish(clip, EffectPeakDb, 0.5);
}

// A coin flight has landed: the two-note "ka-ching" of a coin and its shine.
inline Clip MakeCoinCollect() {
	Clip clip(0.8, false);
	Strike(clip, 0.0, MidiToHz(88), 0.6, 0.3, ChimePartials(), 0.001);
	Strike(clip, 0.075, MidiToHz(95), 1.0, 0.65, ChimePartials(), 0.001);
	Strike(clip, 0.075, MidiToHz(100), 0.25, 0.5, ChimePartials(), 0.001);
	AddRoom(clip, 0.3, 0.5, 0.3, 0.7);
	return Finish(clip, StackingPeakDb, 0.15);
}

// One coin reaches the counter: a tiny bright tick, quiet enough to come twenty
// times in a row.
inline Clip MakeCoinTick() {
	Clip clip(0.18, false);
	Strike(clip, 0.0, MidiToHz(100), 1.0, 0.16, {{1.0, 1.0, 0.04}, {2.4, 0.5, 0.02}, {3.9, 0.25, 0.012}}, 0.0008);
	AddRoom(clip, 0.2, 0.3, 0.3, 0.5);
	return Finish(clip, StackingPeakDb, 0.04);
}

// A passenger sits down in a boat: a round wooden "plop" whose pitch climbs with
// each seat taken, so filling a boat plays a little rising tune.
inline Clip MakeSeat(int seat) {
	Clip clip(0.35, false);
	const double notes[] = {72, 76, 79};
	const double hz = MidiToHz(notes[seat]);
	Oscillator bubble;
	// Rung out to the clip's end (its tail fades with the clip): stopped short, the
	// bubble would end on a click.
	for (long i = 0; i < static_cast<long>(clip.Length()); ++i) {
		const double t = Clip::SecondsOf(i);
		const double pitch = hz * (0.7 + 0.3 * (1.0 - std::exp(-t / 0.015)));
		clip.Add(i, 0.8 * Hit(t, 0.003, 0.07) * bubble.Sine(pitch));
	}
	Strike(clip, 0.0, hz * 2, 0.25, 0.25, {{1.0, 1.0, 0.08}, {3.0, 0.2, 0.03}}, 0.002);
	Knock(clip, 0.0, 380.0, 0.35, 0.02, 60 + static_cast<std::uint64_t>(seat));
	AddRoom(clip, 0.25, 0.35, 0.4, 0.6);
	return Finish(clip, StackingPeakDb, 0.06);
}

// A full boat says goodbye: two friendly toots of a small ship's horn.
inline Clip MakeBoatHorn() {
	Clip clip(1.7, false);
	const auto toot = [&clip](double at, double length) {
		Oscillator low, high;
		Resonant pipe;
		const long start = Clip::SampleAt(at);
		for (long i = 0; i < Clip::SampleAt(length + 0.3); ++i) {
			const double t = Clip::SecondsOf(i);
			const double env = Adsr(t, 0.05, 0.2, 0.85, length, 0.18);
			const double bend = 1.0 - 0.015 * std::exp(-t / 0.06);
			const double raw = low.Saw(146.8 * bend, 20) + 0.8 * high.Saw(185.0 * bend, 20);
			clip.Add(start + i, env * pipe.Step(raw, 700.0 + 500.0 * env, 1.4).low);
		}
	};
	toot(0.0, 0.2);
	toot(0.36, 0.42);
	AddRoom(clip, 0.45, 0.75, 0.45);
	return Finish(clip, StackingPeakDb, 0.3);
}

// The full boat sails off: water churning at the stern and a small engine's
// putter that fade away into the distance.
inline Clip MakeBoatLeave() {
	const double seconds = 1.9;
	Clip clip(seconds, false);
	Noise noise(71);
	Resonant water;
	OnePole soft;
	OnePole rumble;
	Oscillator putter;
	for (long i = 0; i < static_cast<long>(clip.Length()); ++i) {
		const double t = Clip::SecondsOf(i);
		const double away = Adsr(t, 0.25, 0.6, 0.5, 0.9, 0.9);
		// Churning water, not hiss: the band's top is rounded off.
		const double swash = soft.LowPass(
			water.Step(noise.Next(), 500.0 + 700.0 * away + 200.0 * std::sin(TwoPi * 1.7 * t), 0.9).band, 3000.0);
		const double beat = std::pow(0.5 + 0.5 * std::sin(TwoPi * putter.Step(11.0 - 3.0 * t / seconds)), 3.0);
		const double engine = rumble.LowPass(noise.Next(), 240.0) * beat;
		clip.Add(i, away * (0.8 * swash + 2.2 * engine));
	}
	AddRoom(clip, 0.3, 0.6, 0.5);
	return Finish(clip, BedPeakDb, 0.4);
}

// A popup opens: a soft airy rise that ends on a light pop.
inline Clip MakePopupOpen() {
	Clip clip(0.4, false);
	Noise noise(81);
	Resonant air;
	Oscillator tone;
	for (long i = 0; i < Clip::SampleAt(0.22); ++i) {
		const double t = Clip::SecondsOf(i);
		const double env = Adsr(t, 0.12, 0.1, 0.0, 0.12, 0.08);
		clip.Add(i, 0.5 * env * air.Step(noise.Next(), 900.0 + 9000.0 * t, 2).band);
		clip.Add(i, 0.6 * env * tone.Sine(MidiToHz(67) * (1.0 + 1.2 * t)));
	}
	Strike(clip, 0.12, MidiToHz(84), 0.6, 0.25, {{1.0, 1.0, 0.06}, {2.0, 0.3, 0.03}}, 0.002);
	AddRoom(clip, 0.25, 0.4, 0.4, 0.6);
	return Finish(clip, StackingPeakDb, 0.06);
}

// A popup closes: the same air falling away.
inline Clip MakePopupClose() {
	Clip clip(0.35, false);
	Noise noise(83);
	Resonant air;
	OnePole soft;  // rounds off the hiss, as in the whoosh
	Oscillator tone;
	for (long i = 0; i < Clip::SampleAt(0.2); ++i) {
		const double t = Clip::SecondsOf(i);
		const double env = Adsr(t, 0.02, 0.06, 0.0, 0.12, 0.08);
		clip.Add(i, 0.5 * env * soft.LowPass(air.Step(noise.Next(), 4000.0 - 14000.0 * t, 2).band, 4500.0));
		clip.Add(i, 0.6 * env * tone.Sine(MidiToHz(79) * (1.0 - 1.5 * t)));
	}
	AddRoom(clip, 0.25, 0.4, 0.4, 0.6);
	return Finish(clip, StackingPeakDb, 0.06);
}

// A tap that cannot go anywhere: a soft, low double "bonk", friendly rather than
// scolding.
inline Clip MakeBlocked() {
	Clip clip(0.4, false);
	const auto bonk = [&clip](double at, double hz) {
		Oscillator o;
		Resonant muffle;
		const long start = Clip::SampleAt(at);
		// Rung out until it is silent (stopped at 0.16 s it ended on a click); the
		// pitch stops falling there.
		for (long i = 0; i < Clip::SampleAt(0.29); ++i) {
			const double t = Clip::SecondsOf(i);
			const double env = Hit(t, 0.004, 0.045);
			const double fall = 1.0 - 0.1 * std::min(t, 0.16) / 0.16;
			clip.Add(start + i, env * muffle.Step(o.Square(hz * fall, 9), 900.0, 1.5).low);
		}
	};
	bonk(0.0, 196.0);
	bonk(0.11, 165.0);
	AddRoom(clip, 0.2, 0.3, 0.5, 0.6);
	return Finish(clip, EffectPeakDb, 0.05);
}

// Undo: a quick backwards sweep, a tape winding back, landing on a soft note.
inline Clip MakeUndo() {
	Clip clip(0.6, false);
	Oscillator o;
	Noise noise(91);
	Resonant sweep;
	for (long i = 0; i < Clip::SampleAt(0.3); ++i) {
		const double t = Clip::SecondsOf(i);
		const double env = Adsr(t, 0.15, 0.1, 0.0, 0.22, 0.08);
		const double hz = 1400.0 - 3000.0 * t;
		clip.Add(i, env * (0.5 * o.Sine(hz * (1.0 + 0.05 * std::sin(TwoPi * 30 * t))) +
			0.4 * sweep.Step(noise.Next(), hz * 2, 3).band));
	}
	Strike(clip, 0.26, MidiToHz(67), 0.8, 0.3, {{1.0, 1.0, 0.12}, {2.0, 0.3, 0.05}}, 0.003);
	AddRoom(clip, 0.3, 0.45, 0.4, 0.7);
	return Finish(clip, EffectPeakDb, 0.08);
}

// An extra waiting place opens: a quick rising harp and a solid wooden knock as
// the new slot lands.
inline Clip MakeAddPlace() {
	Clip clip(0.9, false);
	const int run[] = {67, 72, 76, 79};
	for (int i = 0; i < 4; ++i)
		Pluck(clip, 0.05 * i, MidiToHz(run[i]), 0.5, 0.6, 0.6, 100 + static_cast<std::uint64_t>(i));
	Knock(clip, 0.22, 300.0, 0.9, 0.03, 105);
	Strike(clip, 0.22, MidiToHz(84), 0.35, 0.5, ChimePartials(), 0.002);
	AddRoom(clip, 0.35, 0.55, 0.4);
	return Finish(clip, EffectPeakDb, 0.15);
}

// The move booster lifts a passenger straight into the boat: a magic swish that
// rises and sparkles.
inline Clip MakeMoveBooster() {
	Clip clip(0.9, false);
	Noise noise(111);
	Resonant swish;
	Oscillator o;
	for (long i = 0; i < Clip::SampleAt(0.45); ++i) {
		const double t = Clip::SecondsOf(i);
		const double env = Adsr(t, 0.2, 0.1, 0.0, 0.3, 0.12);
		clip.Add(i, env * (0.6 * swish.Step(noise.Next(), 600.0 + 7000.0 * t, 4).band + 0.3 * o.Sine(500.0 + 1800.0 * t)));
	}
	const int sparkle[] = {88, 91, 95, 100};
	for (int i = 0; i < 4; ++i)
		Strike(clip, 0.25 + 0.045 * i, MidiToHz(sparkle[i]), 0.4, 0.4, ChimePartials(), 0.001);
	AddRoom(clip, 0.4, 0.6, 0.35);
	return Finish(clip, EffectPeakDb, 0.15);
}

// A tunnel lets its next passenger out: a small round cork pop.
inline Clip MakeTunnelPop() {
	Clip clip(0.25, false);
	Oscillator o;
	Noise noise(121);
	Resonant mouth;
	for (long i = 0; i < Clip::SampleAt(0.12); ++i) {
		const double t = Clip::SecondsOf(i);
		clip.Add(i, Hit(t, 0.001, 0.025) * o.Sine(380.0 + 900.0 * (1.0 - std::exp(-t / 0.01))) +
			0.5 * Hit(t, 0.0005, 0.006) * mouth.Step(noise.Next(), 1500.0, 2).band);
	}
	AddRoom(clip, 0.2, 0.3, 0.4, 0.5);
	return Finish(clip, StackingPeakDb, 0.05);
}

// A chained passenger is freed: a light clink of chain links falling loose.
inline Clip MakeChainBreak() {
	Clip clip(0.6, false);
	const std::vector<Partial> link{{1.0, 1.0, 0.06}, {2.32, 0.6, 0.04}, {4.25, 0.4, 0.025}, {6.8, 0.2, 0.015}};
	const double hits[][2] = {{0.0, 1900.0}, {0.05, 2300.0}, {0.11, 1700.0}, {0.16, 2100.0}};
	for (const auto& hit : hits)
		Strike(clip, hit[0], hit[1], hit[0] == 0 ? 1.0 : 0.6, 0.2, link, 0.0008);
	AddRoom(clip, 0.25, 0.4, 0.3, 0.6);
	return Finish(clip, StackingPeakDb, 0.1);
}

// A hidden passenger shows its colour: a glassy shimmer going up.
inline Clip MakeSecretReveal() {
	Clip clip(0.8, false);
	const int run[] = {79, 83, 86, 91};
	for (int i = 0; i < 4; ++i)
		Strike(clip, 0.04 * i, MidiToHz(run[i]), 0.5, 0.5, {{1.0, 1.0, 0.2}, {2.0, 0.2, 0.1}, {3.01, 0.1, 0.06}}, 0.01);
	AddRoom(clip, 0.45, 0.6, 0.3);
	return Finish(clip, StackingPeakDb, 0.2);
}

// A purchase goes through (a theme, a refill): the till's bell and coins.
inline Clip MakePurchase() {
	Clip clip(1.0, false);
	Knock(clip, 0.0, 700.0, 0.6, 0.02, 131);
	Strike(clip, 0.05, MidiToHz(93), 1.0, 0.8, BellPartials(), 0.001);
	for (int i = 0; i < 5; ++i)
		Strike(clip, 0.12 + 0.035 * i, MidiToHz(96 + (i % 2) * 3), 0.25, 0.2, ChimePartials(), 0.001);
	AddRoom(clip, 0.3, 0.5, 0.35);
	return Finish(clip, EffectPeakDb, 0.2);
}

// Not enough coins or lives: two soft falling notes, "uh-oh".
inline Clip MakeDenied() {
	Clip clip(0.5, false);
	const auto note = [&clip](double at, double hz, double length) {
		Oscillator o;
		Resonant soft;
		const long start = Clip::SampleAt(at);
		for (long i = 0; i < Clip::SampleAt(length + 0.1); ++i) {
			const double t = Clip::SecondsOf(i);
			clip.Add(start + i, Adsr(t, 0.01, 0.08, 0.6, length, 0.08) * soft.Step(o.Square(hz, 7), 1400.0, 1).low);
		}
	};
	note(0.0, MidiToHz(64), 0.1);
	note(0.14, MidiToHz(60), 0.18);
	AddRoom(clip, 0.2, 0.35, 0.5, 0.6);
	return Finish(clip, EffectPeakDb, 0.06);
}

// The level's prize comes up on its popup: a warm bright chord that blooms. It
// lands on the end of the win's fanfare, so it sits at the level of the sounds
// that meet others.
inline Clip MakeRewardReveal() {
	Clip clip(1.3, false);
	const int chord[] = {72, 76, 79, 84, 88};
	for (int i = 0; i < 5; ++i)
		Pluck(clip, 0.025 * i, MidiToHz(chord[i]), 0.45, 1.1, 0.5, 140 + static_cast<std::uint64_t>(i));
	Strike(clip, 0.1, MidiToHz(96), 0.3, 0.9, ChimePartials(), 0.002);
	AddRoom(clip, 0.4, 0.65, 0.35);
	return Finish(clip, StackingPeakDb, 0.3);
}

// A life comes back: a warm two-note rise with a soft glow behind it.
inline Clip MakeLifeGain() {
	Clip clip(0.9, false);
	const std::vector<Partial> warm{{1.0, 1.0, 0.35}, {2.0, 0.35, 0.2}, {3.0, 0.12, 0.12}};
	Strike(clip, 0.0, MidiToHz(76), 0.7, 0.5, warm, 0.006);
	Strike(clip, 0.11, MidiToHz(83), 0.9, 0.7, warm, 0.006);
	Hold(clip, 0.11, MidiToHz(71), 0.15, 0.15, 0.3, 0.3, {{1.0, 1.0, 1.0}});
	AddRoom(clip, 0.35, 0.55, 0.35);
	return Finish(clip, EffectPeakDb, 0.2);
}

// The picture over the level's prize pops up on its popup: a small twinkle, just
// before the prize's chord, over the end of the fanfare.
inline Clip MakeStar() {
	Clip clip(0.45, false);
	Strike(clip, 0.0, MidiToHz(91), 0.7, 0.35, ChimePartials(), 0.001);
	Strike(clip, 0.04, MidiToHz(98), 0.5, 0.3, ChimePartials(), 0.001);
	AddRoom(clip, 0.35, 0.5, 0.3, 0.6);
	return Finish(clip, StackingPeakDb, 0.1);
}

// A screen changes: a soft whoosh of air going past.
inline Clip MakeSwoosh() {
	const double seconds = 0.45;
	Clip clip(seconds, false);
	Noise noise(151);
	Resonant air;
	OnePole soft, softer;
	for (long i = 0; i < static_cast<long>(clip.Length()); ++i) {
		const double t = Clip::SecondsOf(i);
		const double shape = std::pow(std::sin(std::numbers::pi * t / seconds), 2.0);
		// The air's hiss is rounded off above the whoosh, or it sizzles on small speakers.
		const double whoosh = air.Step(noise.Next(), 400.0 + 2400.0 * shape, 1.5).band;
		clip.Add(i, shape * softer.LowPass(soft.LowPass(whoosh, 3500.0), 3500.0));
	}
	return Finish(clip, StackingPeakDb, 0.02);
}

// Something new opens (a booster, a feature shown for the first time): a
// padlock's clack and a rising chime.
inline Clip MakeUnlock() {
	Clip clip(1.0, false);
	Knock(clip, 0.0, 900.0, 0.8, 0.01, 161);
	Knock(clip, 0.06, 1300.0, 0.6, 0.01, 162);
	Strike(clip, 0.14, MidiToHz(84), 0.6, 0.7, BellPartials(), 0.002);
	Strike(clip, 0.22, MidiToHz(91), 0.5, 0.6, BellPartials(), 0.002);
	AddRoom(clip, 0.35, 0.55, 0.35);
	return Finish(clip, EffectPeakDb, 0.2);
}

// The win's burst: a party popper's pop and a crackle of falling confetti.
inline Clip MakeBurst() {
	Clip clip(1.0, false);
	Noise noise(171);
	Resonant pop;
	Oscillator thump;
	for (long i = 0; i < Clip::SampleAt(0.15); ++i) {
		const double t = Clip::SecondsOf(i);
		clip.Add(i, Hit(t, 0.001, 0.02) *
				(pop.Step(noise.Next(), 1200.0, 1.2).band + 0.8 * thump.Sine(150.0 * (1 + std::exp(-t / 0.01)))));
	}
	Noise scatter(172);
	for (int i = 0; i < 28; ++i) {
		const double at = 0.08 + 0.7 * std::pow((scatter.Next() + 1.0) * 0.5, 1.5);
		const double hz = 2500.0 + 3500.0 * (scatter.Next() + 1.0) * 0.5;
		Strike(clip, at, hz, 0.05 + 0.06 * (scatter.Next() + 1.0) * 0.5, 0.05, {{1.0, 1.0, 0.01}}, 0.0005);
	}
	AddRoom(clip, 0.35, 0.5, 0.3);
	return Finish(clip, StackingPeakDb, 0.2);
}

// A passenger steps onto a waiting slot: a light wooden footstep on the pier.
inline Clip MakeWaitLand() {
	Clip clip(0.2, false);
	Knock(clip, 0.0, 240.0, 1.0, 0.025, 181);
	Knock(clip, 0.0, 520.0, 0.3, 0.012, 182);
	AddRoom(clip, 0.2, 0.3, 0.5, 0.5);
	return Finish(clip, StackingPeakDb, 0.04);
}

// The music: a cheerful harbour tune in 6/8, a minute long, that loops without a
// seam. Ukulele and a plucked bass keep a rocking "oom-pah-pah", a marimba sings
// the tune, an accordion breathes under the middle part, and soft waves wash
// every four bars. Every note is laid into a loop, so whatever rings past the
// last bar sounds at the first, and the room's echo wraps round the same way.
//
// 48 bars of 1.3 s (six eighths of 0.2167 s): intro 4, tune 8, tune again with a
// new ending 8, middle 8, tune with a bell above it 8, a gentler part with the
// accordion 8, and 4 that lead back to the start.
inline Clip MakeMusic() {
	constexpr double Bar = 1.3;
	constexpr double Eighth = Bar / 6;
	constexpr int Bars = 48;
	Clip music(Bar * Bars, true);

	struct Chord {
		int root = 0;    // midi, the bass's octave
		int notes[3] = {};  // the ukulele's triad
	};
	const Chord C{36, {60, 64, 67}}, F{41, {60, 65, 69}}, G{43, {59, 62, 67}}, Am{45, {57, 60, 64}},
		Em{40, {59, 64, 67}}, Dm{38, {57, 62, 65}}, G7{43, {59, 65, 67}};
	const Chord chords[Bars] = {
		C, Am, F, G,                  // intro
		C, F, C, G, C, F, G, C,       // tune
		C, F, C, G, Am, F, G7, G,     // tune, new ending
		F, C, F, G, Am, Em, F, G,     // middle
		C, F, C, G, C, F, G, C,       // tune with a bell
		Am, F, C, G, Am, F, Dm, G,    // gentler part
		C, F, G, G7,                  // back to the start
	};
	// The tune, as (note, eighths) per bar; -1 is a rest.
	using Line = std::vector<std::pair<int, int>>;
	const std::vector<Line> tune = {
		{{76, 3}, {79, 2}, {76, 1}}, {{77, 2}, {81, 1}, {84, 2}, {81, 1}}, {{79, 3}, {76, 2}, {72, 1}},
		{{74, 2}, {76, 1}, {77, 2}, {74, 1}}, {{76, 3}, {79, 2}, {84, 1}}, {{81, 2}, {79, 1}, {77, 2}, {81, 1}},
		{{79, 2}, {77, 1}, {74, 2}, {71, 1}}, {{72, 5}, {-1, 1}}};
	const std::vector<Line> newEnding = {
		{{76, 2}, {81, 1}, {84, 2}, {81, 1}}, {{77, 2}, {81, 1}, {84, 3}}, {{83, 2}, {81, 1}, {79, 2}, {77, 1}},
		{{74, 3}, {67, 3}}};
	const std::vector<Line> middle = {
		{{84, 2}, {81, 1}, {77, 3}}, {{79, 2}, {76, 1}, {72, 3}}, {{81, 2}, {84, 1}, {86, 2}, {84, 1}},
		{{83, 3}, {79, 3}}, {{84, 2}, {83, 1}, {81, 2}, {76, 1}}, {{79, 2}, {76, 1}, {71, 3}},
		{{81, 2}, {79, 1}, {77, 2}, {76, 1}}, {{74, 2}, {77, 1}, {83, 3}}};
	const std::vector<Line> gentle = {
		{{76, 3}, {72, 3}}, {{77, 3}, {81, 3}}, {{79, 6}}, {{74, 3}, {71, 3}},
		{{72, 3}, {76, 3}}, {{77, 3}, {74, 3}}, {{77, 3}, {81, 3}}, {{79, 6}}};
	const std::vector<Line> lead = {
		{{72, 2}, {76, 1}, {79, 3}}, {{81, 3}, {77, 3}}, {{79, 2}, {74, 1}, {71, 3}}, {{74, 2}, {77, 1}, {79, 2}, {71, 1}}};

	std::uint64_t seed = 1000;
	const std::vector<Partial> marimba{{1.0, 1.0, 0.45}, {4.0, 0.25, 0.04}, {10.0, 0.05, 0.01}};
	const std::vector<Partial> glock{{1.0, 1.0, 0.5}, {2.76, 0.25, 0.15}, {5.4, 0.1, 0.05}};
	// Plays one line of bars from bar `first`, on the marimba, a bell above it or
	// the accordion.
	enum class Voice { Marimba, MarimbaAndBell, Accordion };
	const auto play = [&](const std::vector<Line>& lines, int first, Voice voice) {
		for (std::size_t b = 0; b < lines.size(); ++b) {
			int eighth = 0;
			for (const auto& [note, length] : lines[b]) {
				const double at = (first + static_cast<double>(b)) * Bar + eighth * Eighth;
				eighth += length;
				if (note < 0)
					continue;
				const double ring = std::max(0.5, length * Eighth * 1.6);
				if (voice == Voice::Accordion) {
					// Two reeds a little apart, breathing (a slow swell and a gentle
					// tremolo), through a soft filter.
					Oscillator reedA, reedB;
					OnePole soften;
					const double hz = MidiToHz(note);
					const double held = length * Eighth;
					const long start = Clip::SampleAt(at);
					for (long i = 0; i < Clip::SampleAt(held + 0.2); ++i) {
						const double t = Clip::SecondsOf(i);
						const double env = Adsr(t, 0.06, 0.3, 0.8, held - 0.02, 0.15) * (1.0 + 0.12 * std::sin(TwoPi * 5.0 * t));
						const double reeds = reedA.Saw(hz, 10) + reedB.Saw(hz * 1.004, 10);
						music.Add(start + i, 0.16 * env * soften.LowPass(reeds, 2200.0));
					}
					continue;
				}
				Strike(music, at, MidiToHz(note), 0.34, ring, marimba, 0.003);
				if (voice == Voice::MarimbaAndBell)
					Strike(music, at, MidiToHz(note + 12), 0.1, ring * 1.2, glock, 0.002);
			}
		}
	};
	play(tune, 4, Voice::Marimba);
	play(std::vector<Line>(tune.begin(), tune.begin() + 4), 12, Voice::Marimba);
	play(newEnding, 16, Voice::Marimba);
	play(middle, 20, Voice::Marimba);
	play(tune, 28, Voice::MarimbaAndBell);
	play(gentle, 36, Voice::Accordion);
	play(lead, 44, Voice::Marimba);

	for (int b = 0; b < Bars; ++b) {
		const double start = b * Bar;
		const Chord& chord = chords[b];
		const bool gentlePart = b >= 36 && b < 44;
		// The bass: the root on the first beat, the fifth on the second.
		Pluck(music, start, MidiToHz(chord.root), 0.55, Bar * 0.55, 0.25, ++seed);
		Pluck(music, start + 3 * Eighth, MidiToHz(chord.root + 7), 0.45, Bar * 0.45, 0.25, ++seed);
		// The ukulele: "pah-pah" after each bass note, the notes of a strum a few
		// milliseconds apart.
		for (const int e : {1, 2, 4, 5}) {
			if (gentlePart && (e == 2 || e == 5))
				continue;
			for (int n = 0; n < 3; ++n)
				Pluck(music, start + e * Eighth + 0.006 * n, MidiToHz(chord.notes[n]), e % 3 == 1 ? 0.15 : 0.11,
					Eighth * 1.3, 0.55, ++seed);
		}
		// Under the intro and the middle, the accordion holds the chord softly.
		if (b < 4 || (b >= 20 && b < 28)) {
			for (const int note : chord.notes)
				Hold(music, start, MidiToHz(note), 0.03, 0.2, Bar - 0.1, 0.25,
					{{1.0, 1.0, 1.0}, {2.0, 0.25, 1.0}, {3.0, 0.1, 1.0}});
		}
	}
	// Percussion: a soft low drum on each bar's first beat, a brush on the second,
	// a shaker on every eighth, louder on the beats.
	Noise noise(1777);
	for (int b = 0; b < Bars; ++b) {
		for (int e = 0; e < 6; ++e) {
			const long start = Clip::SampleAt(b * Bar + e * Eighth);
			OnePole shakerLow;
			const double accent = e == 0 || e == 3 ? 1.0 : 0.55;
			for (long i = 0; i < Clip::SampleAt(0.07); ++i) {
				const double t = Clip::SecondsOf(i);
				const double n = noise.Next();
				music.Add(start + i, 0.045 * accent * Hit(t, 0.006, 0.018) * (n - shakerLow.LowPass(n, 5000.0)));
			}
			if (e == 0) {
				Oscillator drum;
				for (long i = 0; i < Clip::SampleAt(0.4); ++i) {
					const double t = Clip::SecondsOf(i);
					music.Add(start + i, 0.32 * Hit(t, 0.003, 0.12) * drum.Sine(58.0 * (1.0 + 0.6 * std::exp(-t / 0.02))));
				}
			}
		}
	}
	// Waves: a slow wash of low noise every four bars, rising and falling.
	{
		Resonant sea;
		OnePole deep;
		const double swell = 4 * Bar;
		for (long i = 0; i < static_cast<long>(music.Length()); ++i) {
			const double t = Clip::SecondsOf(i);
			const double phase = std::fmod(t, swell) / swell;
			const double wash = std::pow(std::sin(std::numbers::pi * phase), 3.0);
			const double n = noise.Next();
			music.Add(i, 0.05 * wash * (sea.Step(n, 350.0 + 500.0 * wash, 0.7).band + 0.5 * deep.LowPass(n, 120.0)));
		}
	}
	AddRoom(music, 0.3, 0.55, 0.4);
	music.Normalise(1.0);
	Compress(music, 0.25, 4.0);
	// Well under the effects: the music's loudest moment is 9 to 11 dB below them.
	music.NormaliseDb(-13.0);
	return music;
}

}  // namespace quillrow::assets
