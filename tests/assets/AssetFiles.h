#pragma once
// Where the shipped assets are in the source tree, and small file helpers shared
// by the asset tests.

#include <filesystem>
#include <map>
#include <string>

namespace quillrow::test {

// The source tree's assets/ folder, the one a fresh clone ships.
std::filesystem::path SourceAssets();

// The whole file, or nothing when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

// Every regular file below `root`, by its path relative to it ("UI/Coin.png"),
// with its bytes.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root);

}  // namespace quillrow::test
