// Where the desktop game looks for its data and keeps the player's files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/desktop/DesktopPaths.h"

namespace quillrow {
namespace {

using test::TempFolder;
using test::WriteFile;
using ::testing::HasSubstr;

// A user folder that is missing gets created, while a data folder must already exist. Failure in
// either case is an empty path plus a message on stderr naming the folder, so callers have to
// check for empty before using the result.
TEST(DesktopPaths, GivenFoldersWinAndMissingOnesAreNamed) {
	TempFolder folder;
	// Neither "saves" nor "player one" exists yet, so UserDir has to create the parent as well,
	// and the blank in the name must survive.
	const std::filesystem::path user = folder / "saves/player one";
	EXPECT_EQ(DesktopPaths::UserDir(user.string()), user);
	EXPECT_TRUE(std::filesystem::is_directory(user)) << "the user folder is created";

	EXPECT_EQ(DesktopPaths::FindDataDir("quillrow", folder.Path().string()), folder.Path());
	::testing::internal::CaptureStderr();
	EXPECT_TRUE(DesktopPaths::FindDataDir("quillrow", (folder / "nowhere").string()).empty());
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("nowhere"));

	// A plain file holding the name fails both lookups: no folder can be created there, and
	// existing is not enough for a data folder.
	WriteFile(folder / "occupied", "a file");
	::testing::internal::CaptureStderr();
	EXPECT_TRUE(DesktopPaths::UserDir((folder / "occupied").string()).empty());
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("occupied"));
	::testing::internal::CaptureStderr();
	EXPECT_TRUE(DesktopPaths::FindDataDir("quillrow", (folder / "occupied").string()).empty());
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("occupied given with --data-dir is not a folder"));
}

TEST(DesktopPaths, DataIsLookedForBesideTheProgramThenWhereItIsInstalledThenAtTheSourceTreeOfABuildFolder) {
	const std::vector<std::filesystem::path> candidates = DesktopPaths::DataDirCandidates("top/build/release");
	// Later candidates may be added, but these three must keep their order.
	ASSERT_GE(candidates.size(), 3u);
	EXPECT_EQ(candidates[0], std::filesystem::path("top/build/release/assets"));
	// One level above the program's folder, so top/build/release gives top/build/share/quillrow
	// and prefix/bin gives prefix/share/quillrow. The source tree's assets lie two levels up.
	EXPECT_EQ(candidates[1], std::filesystem::path("top/build/share/quillrow"));
	EXPECT_EQ(candidates[2], std::filesystem::path("top/assets"));
	const std::vector<std::filesystem::path> installed = DesktopPaths::DataDirCandidates("prefix/bin");
	EXPECT_EQ(installed[1], std::filesystem::path("prefix/share/quillrow"));
}

}  // namespace
}  // namespace quillrow
