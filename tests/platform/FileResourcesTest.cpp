// The desktop data loader: which file a resource path finds, the errors it
// reports, and that no path reaches outside the data folder.

#include <sys/stat.h>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/FileResources.h"

namespace quillrow {
namespace {

using test::TempFolder;
using test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a small data folder inside a temporary one and asks the loader for texts, labels and
// assets from it. Every fixture test starts from the same tree, which holds ordinary files as well
// as folders and a pipe with record names. LoadText takes a path without its extension, while
// LoadAsset takes a full location such as FindAssetsWithLabel hands back. The tests read callback
// results right after the call, so the answer must arrive before the call returns.
class FileResourcesTest : public ::testing::Test {
protected:
	FileResourcesTest() : data(folder / "assets"), resources(data) {
		WriteFile(data / "App_Details.txt", "privacy$support$123");
		WriteFile(data / "LevelInfo/Level_1.json", "{\"level\":1}");
		// Level_2 exists with both extensions, which shows that .json is tried before .txt.
		WriteFile(data / "LevelInfo/Level_2.json", "json wins");
		WriteFile(data / "LevelInfo/Level_2.txt", "txt loses");
		WriteFile(data / "LevelInfo/Notes", "a bare name");
		// Move is written before Click, so the sorted list expected later doesn't simply follow
		// the order of creation.
		WriteFile(data / "AudioInfo/Move.json", "{\"id\":\"Move\"}");
		WriteFile(data / "AudioInfo/Click.json", "{\"id\":\"Click\"}");
		WriteFile(data / "AudioInfo/readme.txt", "not a record");
		std::filesystem::create_directories(data / "AudioInfo/Folder.json");
		std::filesystem::create_directories(data / "LevelInfo/Level_3.json");
		// A plain open for reading waits on a pipe that has no writer, so the kind of file has to
		// be checked before opening or the test would hang.
		mkfifo((data / "LevelInfo/Level_4.json").c_str(), 0644);
		// This file sits beside the data folder, so a path that climbs out would really find
		// something.
		WriteFile(folder / "secret.txt", "outside the data folder");
	}

	// Members are initialised in this order, and each of the next two is built from the one before
	// it, so the order must stay.
	TempFolder folder;
	std::filesystem::path data;
	FileResources resources;
};

// One of text and error is set in each case, and a null text means that the load must fail.
struct TextCase {
	const char* path;
	const char* text;   // expected text when the load works
	const char* error;  // expected part of the error otherwise
};

TEST_F(FileResourcesTest, LoadTextFindsTheFirstFileThatExistsOrSaysWhy) {
	const std::string shown = data.string();  // outside the working folder: named as given
	const TextCase cases[] = {
		{"App_Details", "privacy$support$123", nullptr},
		{"LevelInfo/Level_1", "{\"level\":1}", nullptr},
		{"LevelInfo/Level_2", "json wins", nullptr},
		{"LevelInfo/Notes", "a bare name", nullptr},
		{"LevelInfo/Level_9", nullptr, "LevelInfo/Level_9: not found in "},
		// Before: a level file that is a folder or a named pipe was "not found".
		{"AudioInfo/Folder", nullptr, "AudioInfo/Folder.json is a folder, not a file"},
		{"LevelInfo/Level_3", nullptr, "LevelInfo/Level_3.json is a folder, not a file"},
		{"LevelInfo/Level_4", nullptr, "LevelInfo/Level_4.json is a named pipe, not a file"},
		{"../secret", nullptr, "../secret: the path leaves the data folder"},
		{"LevelInfo/../../secret", nullptr, "leaves the data folder"},
		{"", nullptr, "empty resource path"},
	};
	for (const TextCase& c : cases) {
		SCOPED_TRACE(c.path);
		const LoadedText loaded = resources.LoadText(c.path);
		if (c.text) {
			EXPECT_TRUE(loaded.Ok()) << loaded.error;
			EXPECT_EQ(loaded.text, c.text);
		} else {
			EXPECT_FALSE(loaded.Ok());
			EXPECT_THAT(loaded.error, HasSubstr(c.error));
			EXPECT_EQ(loaded.text, "");
		}
	}
	// The table compares only parts of messages; here the whole text is fixed, including the
	// folder's name at its end.
	EXPECT_EQ(resources.LoadText("LevelInfo/Level_9").error, "LevelInfo/Level_9: not found in " + shown);
	// With .txt added this path would name a real file, so the refusal comes from the path being
	// absolute and not from a missing file.
	const std::string absolute = (folder / "secret").string();
	EXPECT_THAT(resources.LoadText(absolute).error, HasSubstr("absolute path"));
}

TEST_F(FileResourcesTest, TextsOverTheLimitAreRefusedAndTheLimitItselfLoads) {
	WriteFile(data / "Big.txt", "");
	// Growing the empty file fills it with zero bytes, which gives a text of exactly the limit
	// without writing one out.
	std::filesystem::resize_file(data / "Big.txt", FileResources::MaxTextBytes);
	EXPECT_TRUE(resources.LoadText("Big").Ok());
	EXPECT_EQ(resources.LoadText("Big").text.size(), FileResources::MaxTextBytes);

	// A single byte more is enough to be refused, so the limit itself is the last size that loads.
	std::filesystem::resize_file(data / "Big.txt", FileResources::MaxTextBytes + 1);
	const LoadedText loaded = resources.LoadText("Big");
	EXPECT_FALSE(loaded.Ok());
	EXPECT_THAT(loaded.error, HasSubstr("Big: "));
	EXPECT_THAT(loaded.error, HasSubstr("Big.txt is too big"));
}

TEST_F(FileResourcesTest, UnreadableFileNamesTheFileAndTheReason) {
	if (geteuid() == 0)
		GTEST_SKIP() << "file permissions do not stop the superuser";
	// Taking every permission from the file doesn't hinder the clean-up, since removing a file
	// needs rights on its folder.
	std::filesystem::permissions(data / "App_Details.txt", std::filesystem::perms::none);
	const LoadedText loaded = resources.LoadText("App_Details");
	EXPECT_THAT(loaded.error, HasSubstr("App_Details: cannot read "));
	EXPECT_THAT(loaded.error, HasSubstr("App_Details.txt: Permission denied"));
}

TEST_F(FileResourcesTest, LabelListsTheJsonFilesOfItsFolderInNameOrder) {
	// The starting entry must be replaced by the answer, not added to.
	std::vector<std::string> found = {"stale"};
	::testing::internal::CaptureStderr();
	resources.FindAssetsWithLabel("AudioInfo", [&](std::vector<std::string> locations) { found = locations; });
	const std::string message = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(found, ElementsAre("AudioInfo/Click.json", "AudioInfo/Move.json"));
	// A folder where a record should be is named; other kinds of file are not records.
	EXPECT_THAT(message, HasSubstr("AudioInfo/Folder.json is not a file"));
	EXPECT_THAT(message, ::testing::Not(HasSubstr("readme")));

	std::string text;
	// A location from the list is passed on as it is, extension included; in name order the second
	// one is Move.
	resources.LoadAsset(found[1], [&](LoadedText loaded) { text = loaded.text; });
	EXPECT_EQ(text, "{\"id\":\"Move\"}");
}

TEST_F(FileResourcesTest, LabelsAndLocationsOutsideTheDataFolderFindNothing) {
	::testing::internal::CaptureStderr();
	// The stale entry tells an empty answer from no answer: found becomes empty only if the
	// callback runs. It is put back before the second label for the same reason.
	std::vector<std::string> found = {"stale"};
	resources.FindAssetsWithLabel("NoSuchLabel", [&](std::vector<std::string> locations) { found = locations; });
	EXPECT_TRUE(found.empty());
	found = {"stale"};
	resources.FindAssetsWithLabel("..", [&](std::vector<std::string> locations) { found = locations; });
	EXPECT_TRUE(found.empty());
	const std::string message = ::testing::internal::GetCapturedStderr();
	EXPECT_THAT(message, HasSubstr("'NoSuchLabel'"));

	LoadedText loaded;
	resources.LoadAsset("../secret.txt", [&](LoadedText answer) { loaded = answer; });
	EXPECT_THAT(loaded.error, HasSubstr("leaves the data folder"));
	EXPECT_EQ(loaded.text, "");
}

TEST(DataFolder, IsNamedRelativeToTheWorkingFolderWhenInsideIt) {
	const std::filesystem::path here = std::filesystem::current_path();
	EXPECT_EQ(DataFolder(here / "assets").DisplayName(), "assets");
	EXPECT_EQ(DataFolder("assets").DisplayName(), "assets");
	// A sibling of the working folder is not inside it, so its full path is shown. The test
	// creates none of these folders; only the names matter.
	EXPECT_EQ(DataFolder(here.parent_path() / "elsewhere").DisplayName(), (here.parent_path() / "elsewhere").string());
}

}  // namespace
}  // namespace quillrow
