#pragma once
// Links to the outside world from the browser page.
//
// A web or mail link opens in a new tab with "noopener", so the page it opens
// cannot reach back into the game's page. Only the links the desktop would hand
// to its opener are opened (DesktopLinks::IsOpenableUrl: http:, https: and
// mailto:, well-formed); anything else, a javascript: link above all, is refused
// with a message. A browser that blocks the new tab is reported on the console;
// the game goes on as if the link had opened.
//
// A shared text goes to the page's share sheet (navigator.share) where the
// browser has one, and ShareText answers with no notice; else it goes to the
// clipboard and the answer carries ShareNotice for the game to show, as on the
// desktop.
//
// The network counts as reachable unless the browser says it is offline.

#include <string>
#include <string_view>

#include "platform/links.h"

namespace quillrow {

class WebLinks final : public Links {
public:
	static constexpr std::string_view ShareNotice = "Copied to clipboard!";

	void OpenUrl(std::string_view url) override;
	ShareResult ShareText(std::string_view text) override;
	bool IsNetworkReachable() const override;

	std::string ProductName() const override;
	std::string Version() const override;
	std::string PackageId() const override;
	std::string PlatformName() const override;
};

}  // namespace quillrow
