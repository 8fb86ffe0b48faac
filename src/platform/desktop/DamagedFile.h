#pragma once
// Keeping a damaged save file aside instead of overwriting it.
//
// A file the game cannot read may still hold the player's progress, and a
// developer or a repair tool may get it back. So it is never written over: it is
// renamed to "<file>.damaged-<n>" with the smallest n whose name is free (for the
// file and for each of its companions, such as a database's "-wal" log, which
// move with it as "<file>.damaged-<n>-wal").

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quillrow {

// The new name of the file, or nothing with `error` saying what failed. A
// companion that could not be moved is reported in `error` while the file's new
// name is still returned.
std::optional<std::filesystem::path> KeepDamagedAside(const std::filesystem::path& file,
	std::initializer_list<std::string_view> companions, std::string& error);

}  // namespace quillrow
