#pragma once
// The folder of the game's shipped data, and the rule for names inside it.
//
// Resource paths come from level files, sound records and the game's own code;
// none of them may reach outside the data folder. A path is accepted when it is
// relative, not empty and has no ".." step; everything else is refused
// with a reason, before any file is touched.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillrow {

class DataFolder {
public:
	explicit DataFolder(std::filesystem::path root);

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
