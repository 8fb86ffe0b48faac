#pragma once
// `quillrow levels`: the catalogue's own tools, linked into the game so that every
// shipped level can be checked by the same code that plays it.
//
//   quillrow levels verify [--jobs N] [--dir DIR] [--sample N | --level N]
//       reads every level file through the game's loader, checks what the board
//       relies on, solves both layouts and replays each solution through the game;
//       one line per failing layout, then the summary. --sample solves and replays
//       only N levels spread over the catalogue (every file is still read and checked);
//       --level checks that one level alone.
//   quillrow levels report [--dir DIR] [--out PREFIX] [--jobs N]
//       writes PREFIX.csv (difficulty figures per level) and PREFIX.png (the curve),
//       and prints the catalogue's figures.
//   quillrow levels generate [--seed N] [--out DIR] [--jobs N] [--level N]
//       makes Level_1.json to Level_458.json (or level N alone); the same seed gives
//       the same files.
//
// Without --dir the shipped levels are used: assets/LevelInfo in the working folder,
// else beside the binary or a few folders up from it.
//
// Exit status 0 when everything asked for succeeded, 1 when some level failed, 2 for
// a command line that cannot be understood.

#include <string>
#include <vector>

namespace quillrow::levels {

int RunLevelsCommand(const std::vector<std::string>& args);

}  // namespace quillrow::levels
