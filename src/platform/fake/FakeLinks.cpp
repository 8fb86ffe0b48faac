/*
 * Logs opened URLs and shared texts as owned strings, so the entries outlive the caller's views.
 */
#include "platform/fake/FakeLinks.h"

#include "engine/Version.h"

namespace quillrow {

FakeLinks::FakeLinks() : _version(GameVersion()) {}

void FakeLinks::OpenUrl(std::string_view url) {
	_openedUrls.emplace_back(url);
}

ShareResult FakeLinks::ShareText(std::string_view text) {
	_sharedTexts.emplace_back(text);
	return _shareResult;
}

}  // namespace quillrow
