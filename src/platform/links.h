#pragma once
// The world outside the app: web and mail links, the share sheet, the network, and
// what the app knows of itself.

#include <string>
#include <string_view>

namespace quillrow {

// What became of a shared text. `notice` is a short text for the game to show the
// player when the platform itself shows nothing (a desktop puts the text on the
// clipboard and says so this way); it is empty when a share sheet of the
// platform's own took over, or when nothing was shared.
struct ShareResult {
	bool shared = false;
	std::string notice;
};

class Links {
public:
	virtual ~Links() = default;

	// Opens a web page, store page or mail link with the system's handler.
	virtual void OpenUrl(std::string_view url) = 0;
	// Offers a text to the system's share sheet (or what stands in for one).
	virtual ShareResult ShareText(std::string_view text) = 0;
	virtual bool IsNetworkReachable() const = 0;

	virtual std::string ProductName() const = 0;
	virtual std::string Version() const = 0;
	virtual std::string PackageId() const = 0;
	// "Android", "IPhonePlayer", "LinuxPlayer", ...
	virtual std::string PlatformName() const = 0;
};

}  // namespace quillrow
