#pragma once
// The folder of the game's shipped data, where to find it, and the rule for
// names inside it.
//
// The window and the headless game look for it the same way (Find): the folder
// named with --data-dir; else beside the executable (<exe dir>/assets); else the
// installed place (<exe dir>/../share/quillrow, as `make install` lays it out);
// else the source tree of a build folder build/<preset>/, and for development
// builds the source tree the build was made from.
//
// Resource paths come from level files, sound records and the game's own code;
// none of them may reach outside the data folder. A path is accepted when it is
// relative, not empty and has no ".." step; everything else is refused
// with a reason, before any file is touched.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow {

class DataFolder {
public:
	explicit DataFolder(std::filesystem::path root);

	// The data folder for an executable in `exeDir`, or `override` when given.
	// Nothing when there is none, with `error` saying which folders were tried.
	static std::optional<std::filesystem::path> Find(const std::filesystem::path& exeDir, std::string_view override,
		std::string& error);
	// The places Find looks at, in order.
	static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exeDir);

	const std::filesystem::path& Root() const { return _root; }
	// The folder as messages name it: relative to the working folder when it lies
	// inside it ("assets"), else as it was given.
	const std::string& DisplayName() const { return _displayName; }

	// The file or folder of a resource path inside the data folder, or nothing
	// with `error` saying why the path is refused.
	std::optional<std::filesystem::path> Resolve(std::string_view path, std::string& error) const;

private:
	std::filesystem::path _root;
	std::string _displayName;
};

}  // namespace quillrow
