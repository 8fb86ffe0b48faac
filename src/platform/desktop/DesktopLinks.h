#pragma once
// Links to the outside world on a Linux desktop.
//
// A web or mail link is handed to the desktop's opener (xdg-open, from
// xdg-utils), started directly with an argument vector, never through a shell,
// and the link as its one and only argument. Only well-formed http:, https: and
// mailto: links are handed on: the scheme first, then nothing but the characters
// a URL may hold (letters, digits, "-._~:/?#[]@!$&'()*+,;=" and %-escapes), at
// most MaxUrlLength of them. Anything else (another scheme, a space, a quote, a
// control character, a byte outside ASCII, a broken escape) is refused with a
// message; the link is never repaired on a guess. xdg-open knows no "--" to end
// its options, so a link may never start with '-'; the scheme rule already
// keeps it from doing so.
//
// When no program can open the link (xdg-open is missing, or ends with a
// failure such as "no method available"), stderr says so; the game itself goes
// on as if the link had opened, as it would on a phone with no handler.
//
// A desktop has no share sheet: a shared text goes to the clipboard, and
// ShareText answers with ShareNotice for the game to show.
//
// The network counts as reachable while some interface other than the loopback
// is up, and also when the system cannot say (the opener then reports its own
// failure): the game never refuses a link for want of knowing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/links.h"

namespace quillrow {

class DesktopLinks final : public Links {
public:
	static constexpr std::size_t MaxUrlLength = 8192;
	// The notice a shared text gets on the desktop.
	static constexpr std::string_view ShareNotice = "Copied to clipboard!";

	// `opener` is the program started for a link with its first arguments; the
	// link is added as the last one. A test gives a program of its own.
	explicit DesktopLinks(std::vector<std::string> opener = {"xdg-open"});
	~DesktopLinks() override;
	DesktopLinks(const DesktopLinks&) = delete;
	DesktopLinks& operator=(const DesktopLinks&) = delete;

	void OpenUrl(std::string_view url) override;
	ShareResult ShareText(std::string_view text) override;
	bool IsNetworkReachable() const override;

	std::string ProductName() const override;
	std::string Version() const override;
	std::string PackageId() const override;
	std::string PlatformName() const override;

	// Whether OpenUrl would hand this link to the opener.
	static bool IsOpenableUrl(std::string_view url);
	// Waits until every opener started so far has ended and been reported.
	void WaitForOpeners();

private:
	struct Openers;
	std::vector<std::string> _opener;
	std::shared_ptr<Openers> _openers;  // shared with the threads that wait for them
};

}  // namespace quillrow
