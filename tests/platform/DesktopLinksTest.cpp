// Desktop links: which links are opened, that a link reaches the opener as one
// untouched argument of a program started directly (never a shell), what is said
// when nothing can open it, and what sharing answers.

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/desktop/DesktopLinks.h"

namespace quillrow {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;
using ::testing::HasSubstr;

struct LinkCase {
	const char* name;
	std::string url;
	bool opened;
};

// Hostile texts and honest links. An honest link is handed on as it is; a
// hostile one is refused, never mended.
std::vector<LinkCase> LinkCases(const std::string& marker) {
	return {
		{"web page", "https://quillrow.example/privacy", true},
		{"plain web", "http://quillrow.example/", true},
		{"scheme in capitals", "HTTPS://QUILLROW.EXAMPLE/", true},
		{"support mail", "mailto:help@quillrow.example?subject=Quillrow%20LinuxPlayer%20Support%20V0.1.0&body=", true},
		{"store page", "https://play.example/store/apps/details?id=com.quillrow.game", true},
		{"mail to an option", "mailto:--help", true},
		{"quotes and shell words stay one argument",
			"https://quillrow.example/?a=1&b='2';touch%20" + marker + "&c=$(touch%20" + marker + ")", true},
		{"longest link", "https://" + std::string(DesktopLinks::MaxUrlLength - 8, 'a'), true},
		{"one past the longest", "https://" + std::string(DesktopLinks::MaxUrlLength - 7, 'a'), false},
		{"a blank", "https://quillrow.example/a b", false},
		{"a leading blank", " https://quillrow.example/", false},
		{"a double quote", "https://quillrow.example/\"", false},
		{"backquotes", "https://quillrow.example/`touch " + marker + "`", false},
		{"a pipe", "https://quillrow.example/|touch", false},
		{"a leading dash", "-https://quillrow.example/", false},
		{"an option of the opener", "--help", false},
		{"a manual page", "--manual", false},
		{"a new line", "https://quillrow.example/\nsecond line", false},
		{"a carriage return", "https://quillrow.example/\r", false},
		{"a tab", "https://quillrow.example/\t", false},
		{"a zero byte", std::string("https://quillrow.example/\0--help", 32), false},
		{"delete", "https://quillrow.example/\x7f", false},
		{"a byte outside ASCII", "https://quillrow.example/caf\xc3\xa9", false},
		{"a broken escape", "https://quillrow.example/%zz", false},
		{"an escape cut short", "https://quillrow.example/%4", false},
		{"a local file", "file:notes.txt", false},
		{"a script", "javascript:alert(1)", false},
		{"a data text", "data:text/html,hi", false},
		{"another protocol", "ftp://quillrow.example/", false},
		{"scheme without slashes", "http:quillrow.example", false},
		{"a scheme that starts like one", "httpx://quillrow.example/", false},
		{"a bare name", "quillrow.example", false},
		{"nothing", "", false},
	};
}

TEST(DesktopLinks, OnlyWellFormedWebAndMailLinksAreOpened) {
	for (const LinkCase& c : LinkCases("m"))
		EXPECT_EQ(DesktopLinks::IsOpenableUrl(c.url), c.opened) << c.name;
}

// The opener stands in for xdg-open, found on the PATH as the game finds it: it
// writes how many arguments it got, each one, and the name of the process that
// started it, which must be the test itself and not a shell.
class FakeOpener : public ::testing::Test {
protected:
	FakeOpener() : _oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
		std::filesystem::create_directories(_folder / "bin");
		WriteOpener(0);
		setenv("PATH", ((_folder / "bin").string() + ":" + _oldPath).c_str(), 1);
		setenv("QUILLROW_OPENED", Record().c_str(), 1);
	}
	~FakeOpener() override {
		setenv("PATH", _oldPath.c_str(), 1);
		unsetenv("QUILLROW_OPENED");
	}

	void WriteOpener(int exitCode) {
		const std::filesystem::path opener = _folder / "bin" / "xdg-open";
		WriteFile(opener, "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a; do printf '<%s>\\n' \"$a\"; done; "
		                  "cat /proc/$PPID/comm; } >> \"$QUILLROW_OPENED\"\nexit " + std::to_string(exitCode) + "\n");
		chmod(opener.c_str(), 0755);
	}
	std::string Record() const { return (_folder / "opened.txt").string(); }
	std::string Opened() const {
		return std::filesystem::exists(Record()) ? ReadFile(Record()) : std::string();
	}

	TempFolder _folder;
	std::string _oldPath;
};

TEST_F(FakeOpener, HostileLinksNeverReachTheOpenerAndAllowedOnesArriveAsOneArgument) {
	const std::string marker = (_folder / "injected").string();
	const std::vector<LinkCase> cases = LinkCases(marker);
	const std::string self = ReadFile("/proc/self/comm");
	std::string expected;
	DesktopLinks links;
	::testing::internal::CaptureStderr();
	for (const LinkCase& c : cases) {
		links.OpenUrl(c.url);
		links.WaitForOpeners();
		if (c.opened)
			expected += "1\n<" + c.url + ">\n" + self;
	}
	const std::string said = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(Opened(), expected);
	EXPECT_FALSE(std::filesystem::exists(marker)) << "a part of a link was run as a command";
	for (const LinkCase& c : cases)
		if (!c.opened && !c.url.empty()) {
			EXPECT_THAT(said, HasSubstr("not opening '" + c.url.substr(0, 20))) << c.name;
		}
	// Every refusal is one line of plain text, whatever the link held.
	for (const char c : said)
		EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << static_cast<int>(c);
}

TEST_F(FakeOpener, NoProgramToOpenTheLinkIsSaid) {
	WriteOpener(3);  // xdg-open's "no method available for opening"
	DesktopLinks links;
	::testing::internal::CaptureStderr();
	links.OpenUrl("https://quillrow.example/privacy");
	links.WaitForOpeners();
	EXPECT_THAT(::testing::internal::GetCapturedStderr(),
		HasSubstr("could not open 'https://quillrow.example/privacy': xdg-open ended with 3 (no program to open it "
		          "was found)"));

	DesktopLinks missing({"quillrow-no-such-opener"});
	::testing::internal::CaptureStderr();
	missing.OpenUrl("https://quillrow.example/");
	EXPECT_THAT(::testing::internal::GetCapturedStderr(),
		HasSubstr("there is no program to open links (quillrow-no-such-opener could not be started"));
}

// With a window the text goes to the clipboard and the answer carries the notice
// the game shows; without one nothing is shared, and the answer says so.
TEST(DesktopLinks, SharingPutsTheTextOnTheClipboardAndAnswersWithTheNotice) {
	DesktopLinks links;
	const std::string text = "WHAT \xf0\x9f\x91\x8f A \xf0\x9f\x91\x8f GAME!\nQuillrow is a highly addictive game.";
	::testing::internal::CaptureStderr();
	const ShareResult none = links.ShareText(text);
	EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("no window"));
	EXPECT_FALSE(none.shared);
	EXPECT_EQ(none.notice, "");

	setenv("SDL_VIDEODRIVER", "dummy", 1);
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	const ShareResult shared = links.ShareText(text);
	EXPECT_TRUE(shared.shared);
	EXPECT_EQ(shared.notice, DesktopLinks::ShareNotice);
	char* clipboard = SDL_GetClipboardText();
	EXPECT_EQ(std::string(clipboard), text);
	SDL_free(clipboard);
	SDL_Quit();
	unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace quillrow
