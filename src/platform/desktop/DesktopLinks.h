#pragma once
// Links to the outside world on a Linux desktop.
//
// A web or mail link is handed to the desktop's opener (xdg-open), started
// directly with the link as its one argument, never through a shell, so nothing
// in a link can run a command. Only http:, https: and mailto: links are opened;
// anything else (file:, javascript:, a bare word) is refused with a message.
//
// A desktop has no share sheet: a shared text goes to the clipboard. The network
// counts as reachable while some interface other than the loopback is up.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/links.h"

namespace quillrow {

class DesktopLinks final : public Links {
public:
	// `opener` is the program started for a link with its first arguments; the
	// link is added as the last one. A test gives a program of its own.
	explicit DesktopLinks(std::vector<std::string> opener = {"xdg-open"});
	~DesktopLinks() override;
	DesktopLinks(const DesktopLinks&) = delete;
	DesktopLinks& operator=(const DesktopLinks&) = delete;

	void OpenUrl(std::string_view url) override;
	void ShareText(std::string_view text) override;
	bool IsNetworkReachable() const override;

	std::string ProductName() const override;
	std::string Version() const override;
	std::string PackageId() const override;
	std::string PlatformName() const override;

	// Whether OpenUrl would hand this link to the opener.
	static bool IsOpenableUrl(std::string_view url);
	// Waits until every opener started so far has ended.
	void WaitForOpeners();

private:
	void ReapOpeners(bool wait);

	std::vector<std::string> _opener;
	std::vector<pid_t> _running;  // openers started and not yet reaped
};

}  // namespace quillrow
