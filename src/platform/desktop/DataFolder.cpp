/*
 * Locates the game's data folder and maps resource paths to files inside it. Find picks the
 * folder, the constructor works out its display name once, and Resolve judges each path by its
 * text alone, without asking whether the file exists.
 */
#include "platform/desktop/DataFolder.h"

#include <system_error>
#include <utility>

namespace quillrow {

DataFolder::DataFolder(std::filesystem::path root) : _root(std::move(root)) {
	std::error_code error;
	const std::filesystem::path here = std::filesystem::current_path(error);
	std::filesystem::path shown = _root;
	if (!error && _root.is_absolute()) {
		const std::filesystem::path relative = _root.lexically_relative(here);
		// From /work/game, the root /work/game/assets shows as "assets", while /usr/share/quillrow
		// would begin with ".." and is shown in full.
		if (!relative.empty() && *relative.begin() != "..")
			shown = relative;
	}
	_displayName = shown.lexically_normal().string();
	// Normalising keeps a trailing slash, so "assets/" is cut to "assets"; the size test spares
	// the root "/".
	if (_displayName.size() > 1 && _displayName.back() == '/')
		_displayName.pop_back();
}

std::vector<std::filesystem::path> DataFolder::Candidates(const std::filesystem::path& exeDir) {
	std::vector<std::filesystem::path> candidates = {
		exeDir / "assets",
		(exeDir / ".." / "share" / "quillrow").lexically_normal(),
		(exeDir / ".." / ".." / "assets").lexically_normal(),
	};
#ifdef QUILLROW_SOURCE_DIR
	candidates.push_back(std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets");
#endif
	return candidates;
}

std::optional<std::filesystem::path> DataFolder::Find(const std::filesystem::path& exeDir, std::string_view override,
	std::string& error) {
	std::error_code code;
	// A folder named explicitly is the only one tried; a mistyped name is an error and does not
	// fall back to other data.
	if (!override.empty()) {
		const std::filesystem::path folder(override);
		if (std::filesystem::is_directory(folder, code))
			return folder;
		const bool there = std::filesystem::exists(folder, code);
		error = "the data folder " + folder.string() + " given with --data-dir " +
		        (there ? "is not a folder" : "does not exist");
		return std::nullopt;
	}
	const std::vector<std::filesystem::path> candidates = Candidates(exeDir);
	for (const std::filesystem::path& candidate : candidates)
		if (std::filesystem::is_directory(candidate, code))
			return candidate;
	std::string looked;
	for (const std::filesystem::path& candidate : candidates)
		looked += (looked.empty() ? "" : ", ") + candidate.string();
	error = "the game's data folder was not found (looked in " + looked + "); use --data-dir";
	return std::nullopt;
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view path, std::string& error) const {
	if (path.empty()) {
		error = "an empty resource path";
		return std::nullopt;
	}
	// System calls end a name at a zero byte, so the file opened could differ from the path
	// checked.
	if (path.find('\0') != std::string_view::npos) {
		error = "a resource path with a zero byte in it";
		return std::nullopt;
	}
	const std::filesystem::path relative(path);
	// On Windows a path such as "C:x" has a root yet is not absolute, and joining it could replace
	// the data folder, hence both tests.
	if (relative.is_absolute() || relative.has_root_path()) {
		error = std::string(path) + ": an absolute path is not a resource path";
		return std::nullopt;
	}
	// Compares whole steps: "a..b/c" passes, while "a/../b" is refused even though it would end
	// inside the folder.
	for (const std::filesystem::path& step : relative) {
		if (step == "..") {
			error = std::string(path) + ": the path leaves the data folder";
			return std::nullopt;
		}
	}
	return _root / relative;
}

}  // namespace quillrow
