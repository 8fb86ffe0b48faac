/*
 * Keeps the current values in a sorted map and appends each set to a log, even when the value is
 * unchanged. Steps are stored as ranges of that log, by index, not as copies of the writes.
 */
#include "platform/fake/FakePrefs.h"

#include <utility>

namespace quillrow {

FakePrefs::FakePrefs(std::map<std::string, PrefValue, std::less<>> values) : _values(std::move(values)) {}

int FakePrefs::GetInt(std::string_view key, int defaultValue) const {
	const auto found = _values.find(key);
	if (found == _values.end())
		return defaultValue;
	// A key that holds text gives the default here, just as GetString gives empty text for an int;
	// nothing is converted.
	const int* value = std::get_if<int>(&found->second);
	return value ? *value : defaultValue;
}

void FakePrefs::SetInt(std::string_view key, int value) {
	_values.insert_or_assign(std::string(key), PrefValue(value));
	_writes.push_back({std::string(key), PrefValue(value)});
}

std::string FakePrefs::GetString(std::string_view key) const {
	const auto found = _values.find(key);
	if (found == _values.end())
		return {};
	const std::string* value = std::get_if<std::string>(&found->second);
	return value ? *value : std::string();
}

void FakePrefs::SetString(std::string_view key, std::string_view value) {
	_values.insert_or_assign(std::string(key), PrefValue(std::string(value)));
	_writes.push_back({std::string(key), PrefValue(std::string(value))});
}

bool FakePrefs::HasKey(std::string_view key) const {
	return _values.find(key) != _values.end();
}

std::vector<std::pair<std::string, PrefValue>> FakePrefs::All() const {
	return {_values.begin(), _values.end()};
}

void FakePrefs::BeginStep() {
	if (_step.Begin())
		_stepStart = _writes.size();
}

void FakePrefs::EndStep() {
	if (!_step.End())
		return;
	// With 5 writes logged at the start and 7 now, the step is {5, 2}; a step without writes
	// leaves no entry.
	if (_writes.size() > _stepStart)
		_steps.push_back({_stepStart, _writes.size() - _stepStart});
}

}  // namespace quillrow
