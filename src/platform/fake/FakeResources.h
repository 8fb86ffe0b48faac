#pragma once
// The game's shipped data for tests and the sim: texts by resource path, set by
// the test or filled from a map (the sim reads the files itself and hands them
// over; this class reads nothing).
//
// An asset found by label is just another text under its location. Unless a test
// lists the locations of a label itself, a label finds every path that starts
// with "<label>/", in path order, the way the desktop loader lists a folder.
//
// In deferred mode the answers to FindAssetsWithLabel and LoadAsset are held
// until DeliverPending(), so a test can act in between ("Play before the sound
// records have loaded"). LoadText always answers at once, as it does on every
// platform.

#include <map>
#include <string>
#include <vector>

#include "platform/fake/PendingCalls.h"
#include "platform/resources.h"

namespace quillrow {

class FakeResources final : public Resources {
public:
	FakeResources() = default;
	explicit FakeResources(const std::map<std::string, std::string>& texts);

	void SetText(std::string path, std::string text);
	void Fill(const std::map<std::string, std::string>& texts);
	// Loading this path or location fails with this error from now on.
	void SetFailure(std::string path, std::string error);
	// The locations a label finds, in this order, instead of the path prefix rule.
	void SetLabel(std::string label, std::vector<std::string> locations);

	void SetDeferred(bool deferred) { _deferred = deferred; }
	// Runs the held completions in the order they were asked for; returns how many.
	int DeliverPending() { return _pending.DeliverAll(); }
	int PendingCount() const { return _pending.Count(); }

	LoadedText LoadText(std::string_view path) override;
	void FindAssetsWithLabel(std::string_view label,
		std::function<void(std::vector<std::string>)> done) override;
	void LoadAsset(std::string_view location, std::function<void(LoadedText)> done) override;

	// What was asked, oldest first.
	const std::vector<std::string>& TextRequests() const { return _textRequests; }
	const std::vector<std::string>& LabelRequests() const { return _labelRequests; }
	const std::vector<std::string>& AssetRequests() const { return _assetRequests; }

private:
	LoadedText Look(std::string_view path) const;
	std::vector<std::string> Locations(std::string_view label) const;
	void Answer(std::function<void()> call);

	std::map<std::string, std::string, std::less<>> _texts;
	std::map<std::string, std::string, std::less<>> _failures;
	std::map<std::string, std::vector<std::string>, std::less<>> _labels;
	bool _deferred = false;
	PendingCalls _pending;
	std::vector<std::string> _textRequests;
	std::vector<std::string> _labelRequests;
	std::vector<std::string> _assetRequests;
};

}  // namespace quillrow
