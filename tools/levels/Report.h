#pragma once
// The difficulty report of the catalogue: per level the board's size, its colours
// and features, the fewest waiting slots that still win, the slack the level's own
// slots leave over that, and how often a sensible player wins it (one who boards
// whoever the boat takes, waits otherwise, and now and then taps at random). Written
// as PREFIX.csv and plotted as PREFIX.png.

#include <string>

namespace quillrow::levels {

// Returns 0 on success, 1 when a file could not be read or written.
int WriteReport(const std::string& levelDir, const std::string& prefix, int jobs);

}  // namespace quillrow::levels
