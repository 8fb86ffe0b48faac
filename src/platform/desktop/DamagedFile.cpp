/*
 * Moves an unreadable file and its companions to a free name by renaming, so their contents are
 * never rewritten.
 */
#include "platform/desktop/DamagedFile.h"

#include <system_error>

namespace quillrow {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
	return std::filesystem::path(path.string() + std::string(suffix));
}

// True when something (even a dangling link) is at the path.
bool Occupied(const std::filesystem::path& path) {
	// Looks at a link itself; following it would report a dangling link as not found.
	std::error_code error;
	return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::optional<std::filesystem::path> KeepDamagedAside(const std::filesystem::path& file,
	std::initializer_list<std::string_view> companions, std::string& error) {
	error.clear();
	std::filesystem::path aside;
	// A number is free only if the whole set of names is: a leftover "save.db.damaged-1-wal" alone
	// moves the search on to 2.
	for (int n = 1;; ++n) {
		aside = WithSuffix(file, ".damaged-" + std::to_string(n));
		bool taken = Occupied(aside);
		for (const std::string_view companion : companions)
			taken = taken || Occupied(WithSuffix(aside, companion));
		if (!taken)
			break;
	}

	std::error_code failure;
	// The main file goes first; if that fails, the companions stay beside it.
	std::filesystem::rename(file, aside, failure);
	if (failure) {
		error = "it could not be renamed to " + aside.string() + " (" + failure.message() + ")";
		return std::nullopt;
	}
	for (const std::string_view companion : companions) {
		const std::filesystem::path from = WithSuffix(file, companion);
		if (!Occupied(from))
			continue;
		std::filesystem::rename(from, WithSuffix(aside, companion), failure);
		// Later companions are still tried after a failure, but only the first failure is kept.
		if (failure && error.empty())
			error = from.string() + " could not be moved beside it (" + failure.message() + ")";
	}
	return aside;
}

}  // namespace quillrow
