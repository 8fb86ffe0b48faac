#pragma once
// The outside world for tests and the sim: URLs and shared texts are kept, not
// opened; the network is reachable until a test says otherwise; the app's own
// facts are those of the desktop build, and a test may change them (a product
// name with blanks, the platform name "Android").

#include <string>
#include <utility>
#include <vector>

#include "platform/links.h"

namespace quillrow {

class FakeLinks final : public Links {
public:
	FakeLinks();

	void OpenUrl(std::string_view url) override;
	ShareResult ShareText(std::string_view text) override;
	bool IsNetworkReachable() const override { return _reachable; }
	std::string ProductName() const override { return _productName; }
	std::string Version() const override { return _version; }
	std::string PackageId() const override { return _packageId; }
	std::string PlatformName() const override { return _platformName; }

	void SetNetworkReachable(bool reachable) { _reachable = reachable; }
	void SetProductName(std::string name) { _productName = std::move(name); }
	void SetVersion(std::string version) { _version = std::move(version); }
	void SetPackageId(std::string id) { _packageId = std::move(id); }
	void SetPlatformName(std::string name) { _platformName = std::move(name); }
	// What ShareText answers: a share sheet of its own by default (no notice); a
	// test of the desktop's behaviour sets the notice the desktop gives.
	void SetShareResult(ShareResult result) { _shareResult = std::move(result); }

	// Everything opened and shared, oldest first.
	const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
	const std::vector<std::string>& SharedTexts() const { return _sharedTexts; }

private:
	bool _reachable = true;
	std::string _productName = "Quillrow";
	std::string _version;
	std::string _packageId = "com.quillrow.game";
	std::string _platformName = "LinuxPlayer";
	std::vector<std::string> _openedUrls;
	std::vector<std::string> _sharedTexts;
	ShareResult _shareResult{true, {}};
};

}  // namespace quillrow
