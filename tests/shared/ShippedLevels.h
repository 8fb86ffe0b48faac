#pragma once
// The shipped level files as the tests and benchmarks read them: straight from the
// source tree's assets, numbered Level_<n>.json.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quillrow {

inline const std::filesystem::path ShippedLevelFolder =
	std::filesystem::path(QUILLROW_SOURCE_DIR) / "assets" / "LevelInfo";

// The numbers of the shipped level files, lowest first; none when the folder is missing.
inline std::vector<int> ShippedLevelNumbers() {
	std::vector<int> numbers;
	const std::regex name("Level_([1-9][0-9]*)\\.json");
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(ShippedLevelFolder, error)) {
		std::smatch match;
		const std::string file = entry.path().filename().string();
		if (std::regex_match(file, match, name))
			numbers.push_back(std::stoi(match[1].str()));
	}
	std::sort(numbers.begin(), numbers.end());
	return numbers;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

inline std::string ShippedLevelText(int number) {
	return ReadWholeFile(ShippedLevelFolder / ("Level_" + std::to_string(number) + ".json"));
}

}  // namespace quillrow
