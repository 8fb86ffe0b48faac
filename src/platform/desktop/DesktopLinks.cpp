#include "platform/desktop/DesktopLinks.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/Version.h"

extern char** environ;

namespace quillrow {
namespace {

// Longer than any link the game makes by far.
constexpr size_t MaxUrlLength = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
	return text.size() >= prefix.size() &&
		std::equal(prefix.begin(), prefix.end(), text.begin(),
			[](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

}  // namespace

DesktopLinks::DesktopLinks(std::vector<std::string> opener) : _opener(std::move(opener)) {}

DesktopLinks::~DesktopLinks() {
	// An opener still running (a browser starting up) is left to finish; the
	// system adopts it when the game ends.
	ReapOpeners(false);
}

bool DesktopLinks::IsOpenableUrl(std::string_view url) {
	if (url.size() > MaxUrlLength)
		return false;
	// No control characters: a link is one line of text.
	if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
		return false;
	return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "mailto:");
}

void DesktopLinks::OpenUrl(std::string_view url) {
	ReapOpeners(false);
	const std::string link(url);
	if (!IsOpenableUrl(url)) {
		std::fprintf(stderr, "quillrow: not opening '%s': only http, https and mailto links are opened\n", link.c_str());
		return;
	}
	if (_opener.empty())
		return;
	// The argument vector: the opener's own words, then the link, untouched.
	std::vector<std::string> words = _opener;
	words.push_back(link);
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	pid_t child = 0;
	const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
	if (failed != 0) {
		std::fprintf(stderr, "quillrow: cannot open '%s': %s could not be started (%s)\n", link.c_str(),
			_opener[0].c_str(), std::strerror(failed));
		return;
	}
	_running.push_back(child);
}

void DesktopLinks::ShareText(std::string_view text) {
	// The clipboard belongs to SDL's video part, which the window starts.
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
		std::fprintf(stderr, "quillrow: there is no window, so the text to share could not be put on the clipboard\n");
		return;
	}
	if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
		std::fprintf(stderr, "quillrow: the text to share could not be put on the clipboard (%s)\n", SDL_GetError());
		return;
	}
	std::fprintf(stderr, "quillrow: the text to share is on the clipboard\n");
}

bool DesktopLinks::IsNetworkReachable() const {
	ifaddrs* interfaces = nullptr;
	if (getifaddrs(&interfaces) != 0)
		return false;
	bool reachable = false;
	for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
		if (!entry->ifa_addr)
			continue;
		const int family = entry->ifa_addr->sa_family;
		const unsigned flags = entry->ifa_flags;
		reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
			!(flags & IFF_LOOPBACK);
	}
	freeifaddrs(interfaces);
	return reachable;
}

std::string DesktopLinks::ProductName() const {
	return "Quillrow";
}

std::string DesktopLinks::Version() const {
	return std::string(GameVersion());
}

std::string DesktopLinks::PackageId() const {
	return "com.quillrow.game";
}

std::string DesktopLinks::PlatformName() const {
	return "LinuxPlayer";
}

void DesktopLinks::WaitForOpeners() {
	ReapOpeners(true);
}

void DesktopLinks::ReapOpeners(bool wait) {
	std::erase_if(_running, [wait](pid_t child) {
		int status = 0;
		const pid_t done = waitpid(child, &status, wait ? 0 : WNOHANG);
		return done == child || done < 0;
	});
}

}  // namespace quillrow
