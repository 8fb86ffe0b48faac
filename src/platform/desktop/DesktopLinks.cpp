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
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Version.h"

extern char** environ;

namespace quillrow {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
	return text.size() >= prefix.size() &&
		std::equal(prefix.begin(), prefix.end(), text.begin(),
			[](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

// The characters a URL may hold as they are; '%' only as the start of an escape.
bool IsUrlCharacter(char c) {
	const auto byte = static_cast<unsigned char>(c);
	// (strchr finds the terminating zero too, which would let a zero byte through
	// and cut the link short in the argument vector.)
	return std::isalnum(byte) || (c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr);
}

// What xdg-open's exit codes mean, for the message.
const char* OpenerFailure(int code) {
	switch (code) {
	case 1: return "it did not accept the link";
	case 2: return "what the link names does not exist";
	case 3: return "no program to open it was found";
	case 4: return "the program that should open it failed";
	default: return "it failed";
	}
}

}  // namespace

// The openers still running. Each is waited for by a thread of its own, which
// reports a failure on stderr; the threads outlive the DesktopLinks (an opener
// may be a browser that runs for hours) and so share this with it.
struct DesktopLinks::Openers {
	std::mutex mutex;
	std::condition_variable ended;
	int running = 0;
};

DesktopLinks::DesktopLinks(std::vector<std::string> opener)
	: _opener(std::move(opener)), _openers(std::make_shared<Openers>()) {}

// An opener still running is left to finish; its thread reports it.
DesktopLinks::~DesktopLinks() = default;

bool DesktopLinks::IsOpenableUrl(std::string_view url) {
	if (url.size() > MaxUrlLength || url.empty() || url.front() == '-')
		return false;
	if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "mailto:"))
		return false;
	for (std::size_t i = 0; i < url.size(); ++i) {
		if (url[i] == '%') {
			if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
				!std::isxdigit(static_cast<unsigned char>(url[i + 2])))
				return false;
			i += 2;
		} else if (!IsUrlCharacter(url[i])) {
			return false;
		}
	}
	return true;
}

void DesktopLinks::OpenUrl(std::string_view url) {
	if (!IsOpenableUrl(url)) {
		// Quoted on one line, and only its start: the link may be anything.
		std::string shown;
		for (const char c : url.substr(0, 200))
			shown += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f ? '?' : c;
		std::fprintf(stderr,
			"quillrow: not opening '%s%s': only well-formed http, https and mailto links are opened\n",
			shown.c_str(), url.size() > 200 ? "..." : "");
		return;
	}
	if (_opener.empty())
		return;
	// The argument vector: the opener's own words, then the link, untouched.
	std::vector<std::string> words = _opener;
	words.emplace_back(url);
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	pid_t child = 0;
	const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
	if (failed != 0) {
		std::fprintf(stderr,
			"quillrow: cannot open '%s': there is no program to open links (%s could not be started: %s; "
			"xdg-utils provides one)\n",
			words.back().c_str(), _opener[0].c_str(), std::strerror(failed));
		return;
	}
	{
		const std::lock_guard<std::mutex> lock(_openers->mutex);
		++_openers->running;
	}
	std::thread([openers = _openers, child, link = words.back(), name = _opener[0]] {
		int status = 0;
		pid_t done = 0;
		while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
		}
		if (done == child && WIFEXITED(status) && WEXITSTATUS(status) != 0)
			std::fprintf(stderr, "quillrow: could not open '%s': %s ended with %d (%s)\n", link.c_str(), name.c_str(),
				WEXITSTATUS(status), OpenerFailure(WEXITSTATUS(status)));
		else if (done == child && WIFSIGNALED(status))
			std::fprintf(stderr, "quillrow: could not open '%s': %s was ended by signal %d\n", link.c_str(),
				name.c_str(), WTERMSIG(status));
		const std::lock_guard<std::mutex> lock(openers->mutex);
		--openers->running;
		openers->ended.notify_all();
	}).detach();
}

ShareResult DesktopLinks::ShareText(std::string_view text) {
	// The clipboard belongs to SDL's video part, which the window starts.
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
		std::fprintf(stderr, "quillrow: there is no window, so the text to share could not be put on the clipboard\n");
		return {};
	}
	if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
		std::fprintf(stderr, "quillrow: the text to share could not be put on the clipboard (%s)\n", SDL_GetError());
		return {};
	}
	return ShareResult{true, std::string(ShareNotice)};
}

bool DesktopLinks::IsNetworkReachable() const {
	ifaddrs* interfaces = nullptr;
	if (getifaddrs(&interfaces) != 0)
		return true;  // the system cannot say; the opener will report its own failure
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
	std::unique_lock<std::mutex> lock(_openers->mutex);
	_openers->ended.wait(lock, [this] { return _openers->running == 0; });
}

}  // namespace quillrow
