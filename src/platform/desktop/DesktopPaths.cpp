/*
 * Resolves the two folders the desktop game works from: the one for saved progress and the one
 * with its own data. FindDataDir turns argv0 into the executable's folder and leaves the search to
 * DataFolder. A lookup that fails prints one line on stderr and returns an empty path, so callers
 * test for empty instead of catching an exception.
 */
#include "platform/desktop/DesktopPaths.h"

#include "platform/desktop/DataFolder.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace quillrow {
namespace {

struct SdlFree {
	void operator()(char* text) const { SDL_free(text); }
};

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool IsFolder(const std::filesystem::path& path) {
	std::error_code error;
	return std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path DesktopPaths::UserDir(std::string_view override) {
	if (!override.empty()) {
		const std::filesystem::path folder(override);
		std::error_code error;
		// A folder that already exists is no error here, so the same override works on every
		// start.
		std::filesystem::create_directories(folder, error);
		if (error || !IsFolder(folder)) {
			std::fprintf(stderr, "quillrow: cannot use %s as the folder for saved progress (%s)\n",
				folder.string().c_str(), error ? error.message().c_str() : "it is not a folder");
			return {};
		}
		return folder;
	}
	// SDL allocates this text and the caller must release it with SDL_free, hence the custom
	// deleter.
	const std::unique_ptr<char, SdlFree> path(SDL_GetPrefPath("Quillrow", "quillrow"));
	if (!path) {
		std::fprintf(stderr, "quillrow: the system names no folder for saved progress (%s); use --user-dir\n",
			SDL_GetError());
		return {};
	}
	return std::filesystem::path(path.get());
}

std::filesystem::path DesktopPaths::ExecutableDir(std::string_view argv0) {
	const std::unique_ptr<char, SdlFree> base(SDL_GetBasePath());
	if (base)
		return std::filesystem::path(base.get()).parent_path();  // the text ends in a separator
	// Without the system's answer: argv0 as the shell gave it, from the working folder.
	std::error_code error;
	return std::filesystem::absolute(std::filesystem::path(argv0), error).parent_path();
}

std::vector<std::filesystem::path> DesktopPaths::DataDirCandidates(const std::filesystem::path& exeDir) {
	return DataFolder::Candidates(exeDir);
}

std::filesystem::path DesktopPaths::FindDataDir(std::string_view argv0, std::string_view override) {
	std::string error;
	const std::optional<std::filesystem::path> found = DataFolder::Find(ExecutableDir(argv0), override, error);
	if (!found) {
		std::fprintf(stderr, "quillrow: %s\n", error.c_str());
		return {};
	}
	return *found;
}

}  // namespace quillrow
