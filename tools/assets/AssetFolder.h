#pragma once
// AssetFolder: the folder the generated assets go into. Files are named by their
// path inside it ("Texture/Player/3.png"); folders are made as needed, and every
// file written is counted so the run can say what it did.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "Canvas.h"

namespace quillrow::assets {

class AssetFolder {
public:
	explicit AssetFolder(std::filesystem::path root) : _root(std::move(root)) {}

	const std::filesystem::path& Root() const { return _root; }
	int FilesWritten() const { return _filesWritten; }

	void WritePng(std::string_view name, const Canvas& canvas) {
		canvas.SavePng(Prepare(name).string());
		++_filesWritten;
	}

	// Writes `bytes` exactly (no newline conversion).
	void WriteBytes(std::string_view name, std::string_view bytes) {
		const std::filesystem::path file = Prepare(name);
		std::ofstream out(file, std::ios::binary | std::ios::trunc);
		out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
		out.close();
		if (!out)
			throw std::runtime_error(file.string() + ": cannot be written");
		++_filesWritten;
	}

private:
	// The file's full path, with its folder made.
	std::filesystem::path Prepare(std::string_view name) const {
		const std::filesystem::path file = _root / std::filesystem::path(name);
		std::error_code error;
		std::filesystem::create_directories(file.parent_path(), error);
		if (error)
			throw std::runtime_error(file.parent_path().string() + ": cannot make the folder: " + error.message());
		return file;
	}

	std::filesystem::path _root;
	int _filesWritten = 0;
};

}  // namespace quillrow::assets
