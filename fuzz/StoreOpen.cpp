#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Harnesses.h"
#include "ShimVfs.h"
#include "platform/desktop/SqlitePrefs.h"

namespace quillrow::fuzz {
namespace {

std::string Bytes(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int StoreOpen(const std::uint8_t* data, std::size_t size) {
	// One folder for the process, emptied before every input. Through the test
	// layer of SQLite only so that no sync waits for the disk.
	// The folder is removed again after each input, so a run leaves nothing behind
	// however it ends (libFuzzer may leave without running destructors).
	static const std::filesystem::path folder =
		std::filesystem::temp_directory_path() / ("quillrow-fuzz-store-" + std::to_string(getpid()));
	static const bool installed = (test::ShimVfs::Install(), true);
	(void)installed;
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder);
	const std::filesystem::path file = folder / "progress.sqlite";
	const std::string bytes(reinterpret_cast<const char*>(data), size);
	std::ofstream(file, std::ios::binary) << bytes;

	{
		SqlitePrefs prefs(file, test::ShimVfs::Name);
		if (!prefs.DamagedCopy().empty() && Bytes(prefs.DamagedCopy()) != bytes)
			Broken("the damaged file was not kept byte for byte");
		if (prefs.DamagedCopy().empty() && prefs.IsOpen() && size > 0 && !std::filesystem::exists(file))
			Broken("the file was lost without a copy");
		prefs.SetInt("CoinCount", 1234);
		if (prefs.GetInt("CoinCount", 0) != 1234)
			Broken("a value written is not read back in the session");
		if (prefs.IsOpen() && prefs.UnsavedCount() != 0)
			Broken("a saving store could not save to its own new file");
	}
	{
		SqlitePrefs reopened(file, test::ShimVfs::Name);
		if (!reopened.DamagedCopy().empty())
			Broken("the store the game wrote is damaged when opened again");
		if (reopened.IsOpen() && reopened.GetInt("CoinCount", 0) != 1234)
			Broken("the value written is not in the store opened again");
	}
	std::error_code error;
	std::filesystem::remove_all(folder, error);
	return 0;
}

}  // namespace quillrow::fuzz
