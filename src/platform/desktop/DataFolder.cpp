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
		if (!relative.empty() && *relative.begin() != "..")
			shown = relative;
	}
	_displayName = shown.lexically_normal().string();
	if (_displayName.size() > 1 && _displayName.back() == '/')
		_displayName.pop_back();
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view path, std::string& error) const {
	if (path.empty()) {
		error = "an empty resource path";
		return std::nullopt;
	}
	if (path.find('\0') != std::string_view::npos) {
		error = "a resource path with a zero byte in it";
		return std::nullopt;
	}
	const std::filesystem::path relative(path);
	if (relative.is_absolute() || relative.has_root_path()) {
		error = std::string(path) + ": an absolute path is not a resource path";
		return std::nullopt;
	}
	for (const std::filesystem::path& step : relative) {
		if (step == "..") {
			error = std::string(path) + ": the path leaves the data folder";
			return std::nullopt;
		}
	}
	return _root / relative;
}

}  // namespace quillrow
