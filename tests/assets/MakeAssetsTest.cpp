// The asset generator: the same bytes on every run, so regenerating the assets
// after a change shows only what that change touched, and nothing it makes is
// missing from what the repository ships.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "AssetFiles.h"

extern char** environ;

namespace quillrow {
namespace {

using test::ReadTree;
using test::SourceAssets;

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
public:
	ScratchFolder() {
		std::string pattern = (std::filesystem::temp_directory_path() / "quillrow-assets-XXXXXX").string();
		if (mkdtemp(pattern.data()))
			_path = pattern;
	}
	~ScratchFolder() {
		std::error_code error;
		if (!_path.empty())
			std::filesystem::remove_all(_path, error);
	}
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;
	const std::filesystem::path& Path() const { return _path; }

private:
	std::filesystem::path _path;
};

// The generator is built beside the game.
std::filesystem::path GeneratorPath() { return std::filesystem::path(QUILLROW_BINARY).parent_path() / "make_assets"; }

// Runs the generator into `folder` with the shipped fonts; its exit status, or -1
// when it could not be started.
int RunGenerator(const std::filesystem::path& folder) {
	const std::string tool = GeneratorPath().string();
	const std::string out = folder.string();
	const std::string fonts = (SourceAssets() / "Fonts").string();
	std::vector<char*> argv{const_cast<char*>(tool.c_str()), const_cast<char*>(out.c_str()),
		const_cast<char*>("--fonts"), const_cast<char*>(fonts.c_str()), nullptr};
	pid_t child = 0;
	if (posix_spawn(&child, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	int status = 0;
	if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
		return -1;
	return WEXITSTATUS(status);
}

TEST(MakeAssets, WritesTheSameBytesEveryRunAndOnlyFilesTheRepositoryShips) {
	if (!std::filesystem::is_regular_file(GeneratorPath()))
		GTEST_SKIP() << "the generator is not built at " << GeneratorPath().string()
					 << " (build the target make_assets to run this check)";
	const ScratchFolder first;
	const ScratchFolder second;
	ASSERT_FALSE(first.Path().empty());
	ASSERT_FALSE(second.Path().empty());
	ASSERT_EQ(RunGenerator(first.Path()), 0);
	ASSERT_EQ(RunGenerator(second.Path()), 0);

	const std::map<std::string, std::string> a = ReadTree(first.Path());
	const std::map<std::string, std::string> b = ReadTree(second.Path());
	ASSERT_FALSE(a.empty());
	for (const auto& [name, bytes] : a) {
		const auto other = b.find(name);
		if (other == b.end())
			ADD_FAILURE() << name << " was written by the first run only";
		else if (other->second != bytes)
			ADD_FAILURE() << name << " differs between two runs";
	}
	for (const auto& [name, bytes] : b)
		if (!a.contains(name))
			ADD_FAILURE() << name << " was written by the second run only";

	// Names only: another machine's PNG encoder may pack the same pixels
	// differently, but a generated file that is not committed at all means a
	// fresh clone lacks it.
	for (const auto& [name, bytes] : a)
		EXPECT_TRUE(std::filesystem::is_regular_file(SourceAssets() / name)) << name << " is not committed under assets/";
}

}  // namespace
}  // namespace quillrow
