#pragma once
// The difficulty report of the catalogue: per level the board's size, its colours
// and features, the fewest waiting slots that still win, the slack the level's own
// slots leave over that, and how often a sensible player wins it (one who boards
// whoever the boat takes, waits otherwise, and now and then taps at random). Written
// as PREFIX.csv and plotted as PREFIX.png: level number across; in red how often the
// sensible player loses (the higher, the harder), in black its running mean over
// eleven levels, in blue the slack (slots the level has beyond the fewest that win,
// a sixth of the height each); thin blue lines at levels 5, 10, 12, 75 and 150 (the
// controls and the extra slots unlock), dotted green lines at the feature levels.

#include <string>

namespace quillrow::levels {

// Returns 0 on success, 1 when a file could not be read or written.
int WriteReport(const std::string& levelDir, const std::string& prefix, int jobs);

}  // namespace quillrow::levels
