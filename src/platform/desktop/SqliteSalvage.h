#pragma once
// Reading the preference rows straight from the bytes of a SQLite file and its
// write-ahead log, without SQLite.
//
// A store SQLite refuses (a damaged page count in the header, a garbled table
// definition, a lost last page) often still holds every row on pages of its own.
// This reads each page that is a leaf of a table, as the log's last committed
// frames left it (a page in the log is newer than the one in the file), skips the
// pages the file lists as free (they hold stale copies), and takes every cell whose
// record has the four columns of the preference table (key, kind, integer, text)
// with values of the right kinds. A key found with two different values on two
// pages is left out: a stale copy must not pass for the player's progress.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs.h"

namespace quillrow {

struct SalvagedRows {
	std::map<std::string, PrefValue, std::less<>> values;
	// Keys found with conflicting values, left out.
	std::vector<std::string> conflicting;
};

// `file` and `log` are the bytes of the database file and of its "-wal" log
// (either may be empty).
SalvagedRows SalvageRows(std::string_view file, std::string_view log);

}  // namespace quillrow
