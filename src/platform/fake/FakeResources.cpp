/*
 * Serves texts from maps and logs each request before answering it. LoadText returns its result
 * directly, while label searches and asset loads pass theirs through Answer, which runs the
 * callback at once or holds it in deferred mode.
 */
#include "platform/fake/FakeResources.h"

#include <utility>

namespace quillrow {

FakeResources::FakeResources(const std::map<std::string, std::string>& texts) {
	Fill(texts);
}

void FakeResources::SetText(std::string path, std::string text) {
	_texts.insert_or_assign(std::move(path), std::move(text));
}

void FakeResources::Fill(const std::map<std::string, std::string>& texts) {
	for (const auto& [path, text] : texts)
		_texts.insert_or_assign(path, text);
}

void FakeResources::SetFailure(std::string path, std::string error) {
	_failures.insert_or_assign(std::move(path), std::move(error));
}

void FakeResources::SetLabel(std::string label, std::vector<std::string> locations) {
	_labels.insert_or_assign(std::move(label), std::move(locations));
}

LoadedText FakeResources::Look(std::string_view path) const {
	// A set failure wins over a text under the same path, and a later SetText does not lift it.
	if (const auto failure = _failures.find(path); failure != _failures.end())
		return {{}, failure->second};
	if (const auto text = _texts.find(path); text != _texts.end())
		return {text->second, {}};
	return {{}, std::string(path) + ": not found"};
}

std::vector<std::string> FakeResources::Locations(std::string_view label) const {
	// A listed label wins even when its list is empty.
	if (const auto listed = _labels.find(label); listed != _labels.end())
		return listed->second;
	// Every path in the label's folder; the map is sorted, so they come in order.
	const std::string prefix = std::string(label) + "/";
	std::vector<std::string> found;
	// For the label "Sounds" the search starts at "Sounds/" and stops at the first path without
	// that prefix, so "Sounds/a" is found and "SoundsOld/a" is not. Paths that have only a failure
	// are not listed.
	for (auto it = _texts.lower_bound(prefix); it != _texts.end() && it->first.starts_with(prefix); ++it)
		found.push_back(it->first);
	return found;
}

// Outside deferred mode the callback runs before the request returns.
void FakeResources::Answer(std::function<void()> call) {
	if (_deferred)
		_pending.Add(std::move(call));
	else
		call();
}

LoadedText FakeResources::LoadText(std::string_view path) {
	_textRequests.emplace_back(path);
	return Look(path);
}

void FakeResources::FindAssetsWithLabel(std::string_view label,
	std::function<void(std::vector<std::string>)> done) {
	_labelRequests.emplace_back(label);
	// The answer is what the data holds when it is asked for, even when it is
	// delivered later.
	Answer([done = std::move(done), found = Locations(label)]() { done(found); });
}

void FakeResources::LoadAsset(std::string_view location, std::function<void(LoadedText)> done) {
	_assetRequests.emplace_back(location);
	Answer([done = std::move(done), loaded = Look(location)]() { done(loaded); });
}

}  // namespace quillrow
