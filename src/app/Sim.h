#pragma once
// The headless driver: `quillrow sim` runs the whole game against the fake
// platform and a simulated clock, one command a line from `in`, JSON lines to `out`.
//
//   quillrow sim [--levels DIR] [--seed N] [--prefs FILE] [--data-dir DIR] < script
//
// The game's data comes from the assets folder (level files from --levels DIR
// when given); the preferences live in memory, or in the SQLite file FILE. Every
// other service is a fake; sounds are silent and every clip lasts 0.5 s. A
// simulated second is 60 frames and 50 fixed ticks, and the fake local clock
// (2026-06-01T10:00:00 unless `clock` says otherwise) moves with it.
//
// Commands ('#' at the start of a line or after a blank starts a comment):
//   clock YYYY-MM-DDTHH:MM:SS   set the local clock
//   set KEY INT | settext KEY TEXT   write a stored value
//   start                        build the first scene and run its first frame
//   wait SECONDS                 run frames of 1/60 s (fractions allowed)
//   back                         the back key, then one frame
//   pause | resume | quit        the app's lifecycle notices (after start); the app
//                                quits once: by `quit`, the quit popup's yes, or at the
//                                end of the script when neither came first
//   call NAME ARGS...            GameManager.Show_Screen Launch|Home|GamePlay,
//                                GameManager.Show_Popup POPUP true|false,
//                                GameManager.HidePopUp, GameManager.HideAllPopUp,
//                                GameManager.Show_Toast TEXT..., GameManager.Show_Rate_Popup,
//                                GeneralDataManager.UpdateCoins N,
//                                SoundManager.Play ID true|false DELAY
//   board                        show the board, or build its level again when shown
//   tap X Y                      tap the passenger on cell (x, y), then one frame
//                                (an error when no passenger stands there)
//   press NAME                   press the button named NAME ("Pause.Resume"), then one frame
//                                (an error when it is hidden or covered, by a popup say)
//   dump                         one JSON object: time, screen, popups, toast, prefs,
//                                sounds and haptics since the last dump, board
// A line that cannot be carried out prints {"error": "line N: ..."} and the script
// goes on. Output is flushed after every line, and the same script prints the same
// bytes on every run; bytes that are not UTF-8 print as U+FFFD.

#include <iosfwd>

#include "app/CommandLine.h"

namespace quillrow {

int RunSim(const CommandLine& commandLine, std::istream& in, std::ostream& out);

}  // namespace quillrow
