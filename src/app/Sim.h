#pragma once
// The headless driver: `quillrow sim` runs the whole game against the fake
// platform and a simulated clock, one command a line from `in`, JSON lines to `out`.
//
//   quillrow sim [--levels DIR] [--seed N] [--prefs FILE] [--data-dir DIR] < script
//
// The game's data comes from the assets folder (level files from --levels DIR
// when given, which may number them past the game's 458: "LoadingLevel" then reads
// as sound up to the highest file there); the preferences live in memory, or in
// the SQLite file FILE. Every
// other service is a fake; sounds are silent and every clip lasts 0.5 s. A
// simulated second is 60 frames and 50 fixed ticks, and the fake local clock
// (2026-06-01T10:00:00 unless `clock` says otherwise) moves with it.
//
// The commands, calls and dump fields are registered by each subsystem beside its
// own code (engine/ScriptTable.h); the README's sim section lists them all. This
// driver answers the few that steer the run: start, wait, back, pause, resume,
// quit, press, click, call and dump. '#' at the start of a line or after a blank starts a
// comment. A line that cannot be carried out prints {"error": "line N: ..."} and the
// script goes on. Output is flushed after every line, and the same script prints
// the same bytes on every run; bytes that are not UTF-8 print as U+FFFD.
//
// The ad networks are fakes a script steers (platform/fake/FakeScript.cpp):
//   ads primary|fallback banner|interstitial|rewarded fill|nofill|hang [SECONDS]
//   ads fallback init ok|fail            (before start)
//   ad close|earn|complete|skip|showfail (the full-screen ad on screen)
//   net on|off                           (network reachability)
// and the advertising adds (ads/AdsScript.cpp) the calls
//   AdsManager.RequestAndLoadRewardedAd TYPE, AdsManager.ShowInterstitialAd TYPE,
//   AdsManager.RequestAndLoadInterstitialAd true|false, AdsManager.RequestBannerAd
// and the dump field `ads`; the level-end popups (ui/LevelEndScript.cpp) add `levelEnd`.

#include <iosfwd>

#include "app/CommandLine.h"

namespace quillrow {

int RunSim(const CommandLine& commandLine, std::istream& in, std::ostream& out);

}  // namespace quillrow
