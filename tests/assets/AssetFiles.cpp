/*
 * Finds the assets folder from a source path fixed at compile time and reads files as raw bytes;
 * ReadTree walks a folder and fills its map through ReadBytes.
 */
#include "AssetFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quillrow::test {

std::filesystem::path SourceAssets() { return std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets"; }

std::string ReadBytes(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
	std::map<std::string, std::string> files;
	std::error_code error;
	// Errors go into `error` instead of being thrown, so a missing root gives an empty map and a
	// failed step ends the walk.
	for (std::filesystem::recursive_directory_iterator entry(root, error), end; !error && entry != end;
		 entry.increment(error)) {
		if (entry->is_regular_file())
			files[entry->path().lexically_relative(root).generic_string()] = ReadBytes(entry->path());
	}
	return files;
}

}  // namespace quillrow::test
