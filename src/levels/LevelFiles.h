#pragma once
// Where the level tools find a level file in a folder, and reading it whole.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace quillrow::levels {

inline std::filesystem::path LevelFilePath(const std::filesystem::path& dir, int number) {
	return dir / ("Level_" + std::to_string(number) + ".json");
}

// The file's bytes; nothing when it cannot be opened.
inline std::optional<std::string> ReadLevelFile(const std::filesystem::path& dir, int number) {
	std::ifstream file(LevelFilePath(dir, number), std::ios::binary);
	if (!file)
		return std::nullopt;
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

}  // namespace quillrow::levels
