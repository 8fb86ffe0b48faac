#pragma once
// A fresh folder under the system's temporary folder, removed with everything in
// it when the test ends.

#include <filesystem>
#include <string>
#include <string_view>

namespace quillrow::test {

class TempFolder {
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	const std::filesystem::path& Path() const { return _path; }
	std::filesystem::path operator/(std::string_view name) const { return _path / name; }

private:
	std::filesystem::path _path;
};

// Small file helpers for fixtures.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);

}  // namespace quillrow::test
