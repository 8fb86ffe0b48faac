#pragma once
// The difficulty report of the catalogue, measured on both layouts of every level:
// the board's size, colours, features and shape; the fewest waiting slots that still
// win (a range where the solver ran out of plays, never a guess); how often a player
// who looks one tap ahead wins, and a sensible one who does not; and how many of the
// legal first taps still leave the level winnable. Written as PREFIX.csv (one row a
// level) and plotted as PREFIX.png: level number across; in red how often the
// look-ahead player loses (the higher, the harder), in black its running mean over
// eleven levels, in blue the fewest slots (right-hand scale, every tenth level
// ringed so that its peak shows); thin blue lines at levels 5, 10, 12, 75 and 150 (the
// controls and the extra slots unlock), dotted green lines at the feature levels.
// The catalogue's figures, with every unknown layout listed, go to the standard output.

#include <string>

namespace quillrow::levels {

// Returns 0 on success, 1 when a file could not be read or written.
int WriteReport(const std::string& levelDir, const std::string& prefix, int jobs);

}  // namespace quillrow::levels
