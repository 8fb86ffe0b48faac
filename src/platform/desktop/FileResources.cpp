#include "platform/desktop/FileResources.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace quillrow {
namespace {

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
	void operator()(std::FILE* file) const { std::fclose(file); }
};

// The error_code overload does not throw: a path that is missing or cannot be examined simply
// counts as no file.
bool IsFile(const std::filesystem::path& path) {
	std::error_code error;
	return std::filesystem::is_regular_file(path, error);
}

// What a path that is there but is no file is, as a message says it; empty for a
// regular file or nothing at all.
std::string WhatIsThere(const std::filesystem::path& path) {
	std::error_code error;
	switch (std::filesystem::status(path, error).type()) {
	case std::filesystem::file_type::directory: return "a folder";
	case std::filesystem::file_type::fifo: return "a named pipe";
	case std::filesystem::file_type::socket: return "a socket";
	case std::filesystem::file_type::block:
	case std::filesystem::file_type::character: return "a device";
	case std::filesystem::file_type::regular:
	case std::filesystem::file_type::not_found:
	case std::filesystem::file_type::none: return {};
	default: return "not a regular file";
	}
}

}  // namespace

FileResources::FileResources(std::filesystem::path dataDir) : _folder(std::move(dataDir)) {}

std::string FileResources::Shown(const std::filesystem::path& file) const {
	return (std::filesystem::path(_folder.DisplayName()) / file.lexically_relative(_folder.Root())).string();
}

LoadedText FileResources::Read(std::string_view name, const std::filesystem::path& file) const {
	const std::string prefix = std::string(name) + ": ";
	std::error_code error;
	const std::uintmax_t size = std::filesystem::file_size(file, error);
	// When the size cannot be taken, the value is meaningless and is ignored; fopen below then
	// gives the reason.
	if (!error && size > MaxTextBytes)
		return {{}, prefix + Shown(file) + " is too big (" + std::to_string(size) + " bytes; at most " +
			std::to_string(MaxTextBytes >> 20) + " MiB are read)"};

	const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
	if (!stream)
		return {{}, prefix + "cannot read " + Shown(file) + ": " + std::strerror(errno)};
	// Read at most one byte past the limit: a file that grew since its size was
	// taken is still caught, and never read whole.
	std::string text;
	char buffer[65536] = {};
	// After 64 full chunks text holds exactly 4194304 bytes, the limit, and <= allows one more
	// read: it adds nothing for a file of that size, while a longer one ends up over the limit.
	while (text.size() <= MaxTextBytes) {
		const size_t got = std::fread(buffer, 1, sizeof buffer, stream.get());
		text.append(buffer, got);
		if (got < sizeof buffer)
			break;
	}
	// A short read ends the loop at the end of the file and on an error alike; without this check
	// a partly read file would pass as complete.
	if (std::ferror(stream.get()))
		return {{}, prefix + "cannot read " + Shown(file) + ": " + std::strerror(errno)};
	if (text.size() > MaxTextBytes)
		return {{}, prefix + Shown(file) + " is too big (over " + std::to_string(MaxTextBytes >> 20) + " MiB)"};
	return {std::move(text), {}};
}

LoadedText FileResources::LoadText(std::string_view path) {
	std::string refused;
	const std::optional<std::filesystem::path> base = _folder.Resolve(path, refused);
	if (!base)
		return {{}, refused};
	// A name that is there but is no file (a folder, a named pipe, which would never
	// finish reading) is said as what it is, not as missing.
	std::string notAFile;
	for (const std::string_view extension : {".json", ".txt", ""}) {
		const std::filesystem::path file(base->string() + std::string(extension));
		if (IsFile(file))
			return Read(path, file);
		if (const std::string what = WhatIsThere(file); !what.empty() && notAFile.empty())
			notAFile = std::string(path) + ": " + Shown(file) + " is " + what + ", not a file";
	}
	if (!notAFile.empty())
		return {{}, notAFile};
	return {{}, std::string(path) + ": not found in " + _folder.DisplayName()};
}

void FileResources::FindAssetsWithLabel(std::string_view label,
	std::function<void(std::vector<std::string>)> done) {
	std::vector<std::string> locations;
	std::string refused;
	const std::optional<std::filesystem::path> folder = _folder.Resolve(label, refused);
	std::error_code error;
	if (!folder) {
		std::fprintf(stderr, "quillrow: no assets labelled '%.*s': %s\n", static_cast<int>(label.size()),
			label.data(), refused.c_str());
	} else if (!std::filesystem::is_directory(*folder, error)) {
		std::fprintf(stderr, "quillrow: no assets labelled '%.*s': %s is not there\n", static_cast<int>(label.size()),
			label.data(), Shown(*folder).c_str());
	} else {
		// A failed step ends the loop through error, and the locations found before it are still
		// delivered.
		for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
			 entry.increment(error)) {
			if (entry->path().extension() != ".json")
				continue;
			if (IsFile(entry->path()))
				locations.push_back(std::string(label) + "/" + entry->path().filename().string());
			else
				// A record the game would have loaded is missing from the game; say which.
				std::fprintf(stderr, "quillrow: %s is not a file and is left out of the assets labelled '%.*s'\n",
					Shown(entry->path()).c_str(), static_cast<int>(label.size()), label.data());
		}
		if (error)
			std::fprintf(stderr, "quillrow: the assets labelled '%.*s' could not all be listed: %s: %s\n",
				static_cast<int>(label.size()), label.data(), Shown(*folder).c_str(), error.message().c_str());
		std::sort(locations.begin(), locations.end());
	}
	// Reached on every path, so the caller also gets an answer, an empty list, when the folder is
	// refused or absent.
	done(std::move(locations));
}

void FileResources::LoadAsset(std::string_view location, std::function<void(LoadedText)> done) {
	// A location found above names its file exactly; other names follow the rule
	// of text resources.
	std::string refused;
	const std::optional<std::filesystem::path> file = _folder.Resolve(location, refused);
	if (!file)
		done({{}, refused});
	else if (IsFile(*file))
		done(Read(location, *file));
	else
		done(LoadText(location));
}

}  // namespace quillrow
