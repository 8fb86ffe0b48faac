/*
 * Gives a test a uniquely named folder that lives as long as its object, plus whole-file read and
 * write helpers that keep bytes unchanged and throw on failure.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace quillrow::test {

TempFolder::TempFolder() {
	std::string pattern = (std::filesystem::temp_directory_path() / "quillrow-test-XXXXXX").string();
	// mkdtemp replaces the six X characters in place, so the real folder name is in pattern only
	// after this call.
	if (!mkdtemp(pattern.data()))
		throw std::runtime_error("cannot make a temporary folder from " + pattern);
	_path = pattern;
}

TempFolder::~TempFolder() {
	// The error_code overload keeps a failed removal from throwing out of the destructor.
	std::error_code error;
	std::filesystem::remove_all(_path, error);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
	std::filesystem::create_directories(file.parent_path());
	std::ofstream out(file, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	if (!out)
		throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary);
	if (!in)
		throw std::runtime_error("cannot read " + file.string());
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quillrow::test
