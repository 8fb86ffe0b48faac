// Desktop links: which links are opened, and that a link reaches the opener as
// one untouched argument, never through a shell.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/desktop/DesktopLinks.h"

namespace quillrow {
namespace {

using test::ReadFile;
using test::TempFolder;
using ::testing::HasSubstr;

TEST(DesktopLinks, OnlyWebAndMailLinksAreOpened) {
	struct Case {
		const char* url;
		bool opened;
	};
	const Case cases[] = {
		{"https://quillrow.example/privacy", true},
		{"http://quillrow.example/", true},
		{"HTTPS://QUILLROW.EXAMPLE/", true},
		{"mailto:help@quillrow.example?subject=Quillrow%20LinuxPlayer%20Support%20V0.1.0&body=", true},
		{"file:notes.txt", false},
		{"javascript:alert(1)", false},
		{"ftp://quillrow.example/", false},
		{"quillrow.example", false},
		{" https://quillrow.example/", false},
		{"https://quillrow.example/\nsecond line", false},
		{"", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(DesktopLinks::IsOpenableUrl(c.url), c.opened) << c.url;
	EXPECT_FALSE(DesktopLinks::IsOpenableUrl("https://" + std::string(9000, 'a')));
}

// The opener is a shell that writes its argument count and its one argument to
// a file; the link is passed as a separate word, so the shell does not read it.
TEST(DesktopLinks, LinkReachesTheOpenerAsOneUntouchedArgument) {
	TempFolder folder;
	const std::filesystem::path record = folder / "opened.txt";
	const std::filesystem::path marker = folder / "injected";
	DesktopLinks links({"sh", "-c", "printf '%s\\n' \"$#\" \"$1\" > \"$0\"", record.string()});

	const std::string url = "https://quillrow.example/?a=1&b='2' \"3\";touch " + marker.string() + "&c=$(touch " +
		marker.string() + ")`touch " + marker.string() + "`";
	links.OpenUrl(url);
	links.WaitForOpeners();
	EXPECT_EQ(ReadFile(record), "1\n" + url + "\n");
	EXPECT_FALSE(std::filesystem::exists(marker)) << "a part of the link was run as a command";
}

TEST(DesktopLinks, RefusedLinkAndMissingOpenerStartNothingAndSaySo) {
	TempFolder folder;
	const std::filesystem::path record = folder / "opened.txt";
	DesktopLinks links({"sh", "-c", "printf '%s\\n' \"$1\" > \"$0\"", record.string()});
	::testing::internal::CaptureStderr();
	links.OpenUrl("file:notes.txt");
	links.WaitForOpeners();
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("not opening 'file:notes.txt'"));
	EXPECT_FALSE(std::filesystem::exists(record));

	DesktopLinks missing({"quillrow-no-such-opener"});
	::testing::internal::CaptureStderr();
	missing.OpenUrl("https://quillrow.example/");
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("quillrow-no-such-opener could not be started"));
}

}  // namespace
}  // namespace quillrow
