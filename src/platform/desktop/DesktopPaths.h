#pragma once
// Where the desktop game keeps the player's files and finds its own data.

#include <filesystem>
#include <string_view>
#include <vector>

namespace quillrow {

class DesktopPaths {
public:
	// The folder for the player's progress: `override` (--user-dir) when given,
	// else the system's per-user data folder for the game. Created when missing.
	// Empty, after a message on stderr, when neither can be had.
	static std::filesystem::path UserDir(std::string_view override = {});

	// The data folder as DataFolder::Find finds it for the running executable.
	// Empty, after a message naming every place looked at, when there is none.
	static std::filesystem::path FindDataDir(std::string_view argv0, std::string_view override = {});

	// The places FindDataDir looks at for an executable in `exeDir`, in order.
	static std::vector<std::filesystem::path> DataDirCandidates(const std::filesystem::path& exeDir);
	// The folder of the running executable (from the system, else from argv0).
	static std::filesystem::path ExecutableDir(std::string_view argv0);
};

}  // namespace quillrow
