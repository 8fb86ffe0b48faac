/*
 * Passes the game's link, share and network requests to the page through small JavaScript
 * functions, and answers questions about the app with fixed texts and the engine's version. Links
 * are checked on this side before the page sees them.
 */
#include "platform/web/WebLinks.h"

#include <emscripten.h>

#include <cstdio>

#include "engine/Version.h"
#include "platform/desktop/DesktopLinks.h"

namespace quillrow {
namespace {

EM_JS(void, quillrow_open_url, (const char* url), { QuillrowPage.openUrl(UTF8ToString(url)); });
// 1 when the page's share sheet took the text, 0 when it went to the clipboard.
EM_JS(int, quillrow_share_text, (const char* text), { return QuillrowPage.shareText(UTF8ToString(text)) ? 1 : 0; });
EM_JS(int, quillrow_is_online, (), { return navigator.onLine === false ? 0 : 1; });

}  // namespace

void WebLinks::OpenUrl(std::string_view url) {
	if (!DesktopLinks::IsOpenableUrl(url)) {
		// The view need not end in a null, so its length is passed along, cut to 200 characters to
		// keep the message short.
		std::fprintf(stderr, "quillrow: the link '%.*s' is not a web or mail link; it is not opened\n",
			static_cast<int>(url.size() > 200 ? 200 : url.size()), url.data());
		return;
	}
	// The copy supplies the ending null that UTF8ToString looks for.
	quillrow_open_url(std::string(url).c_str());
}

ShareResult WebLinks::ShareText(std::string_view text) {
	ShareResult result;
	// Holds for both outcomes; only the notice tells the clipboard from the share sheet.
	result.shared = true;
	if (!quillrow_share_text(std::string(text).c_str()))
		result.notice = std::string(ShareNotice);
	return result;
}

bool WebLinks::IsNetworkReachable() const {
	return quillrow_is_online() != 0;
}

std::string WebLinks::ProductName() const {
	return "Quillrow";
}

std::string WebLinks::Version() const {
	return std::string(GameVersion());
}

std::string WebLinks::PackageId() const {
	return "com.quillrow.game";
}

std::string WebLinks::PlatformName() const {
	return "WebGLPlayer";
}

}  // namespace quillrow
