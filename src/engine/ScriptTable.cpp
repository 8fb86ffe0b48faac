/*
 * Turns script lines into handler calls and state into JSON. A line is split into words, and
 * RunCommand or RunCall looks up the handler by name and gives it a ScriptArgs that hides the
 * words naming the command. The handler checks the argument count, then reads arguments through
 * the typed getters, which turn a failed parse into a ScriptError. The words are views into the
 * line, so the line's text must outlive both the split and the handler's use of its arguments.
 */
#include "engine/ScriptTable.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace quillrow {

void ScriptDriver::NeedStarted() const {
	if (!IsStarted())
		throw ScriptError{"the game has not started (use 'start' first)"};
}

std::optional<int> ParseScriptInt(std::string_view text) {
	int value = 0;
	const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	// The number must fill the whole text: "12x" parses as 12 but stops before the end, so it is
	// refused, as are empty text and values too large for an int.
	if (ec != std::errc() || ptr != text.data() + text.size())
		return std::nullopt;
	return value;
}

std::optional<double> ParseScriptSeconds(std::string_view text) {
	double value = 0;
	const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
	// from_chars also accepts "inf" and "nan", which would otherwise reach code that does
	// arithmetic with the result.
	if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
		return std::nullopt;
	return value;
}

std::optional<bool> ParseScriptBool(std::string_view text) {
	if (text == "true")
		return true;
	if (text == "false")
		return false;
	return std::nullopt;
}

std::vector<std::string_view> SplitScriptWords(std::string_view line) {
	std::vector<std::string_view> words;
	size_t i = 0;
	while (i < line.size()) {
		while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
			++i;
		const size_t start = i;
		while (i < line.size() && line[i] != ' ' && line[i] != '\t')
			++i;
		// Trailing blanks leave i equal to start at the end of the line, and no empty word is
		// added for them.
		if (i > start)
			words.push_back(line.substr(start, i - start));
	}
	return words;
}

ScriptArgs::ScriptArgs(std::string_view command, std::string_view line, std::vector<std::string_view> words,
	size_t first)
	: _command(command), _line(line), _words(std::move(words)), _first(first) {
	assert(_first <= _words.size());
}

// Checking the count comes before reading arguments, because operator[] and the getters built on
// it do no bounds check of their own.
void ScriptArgs::Need(size_t count, std::string_view usage) const {
	if (Count() != count)
		throw ScriptError{"usage: " + _command + (usage.empty() ? "" : " ") + std::string(usage)};
}

void ScriptArgs::NeedAtLeast(size_t count, std::string_view usage) const {
	if (Count() < count)
		throw ScriptError{"usage: " + _command + (usage.empty() ? "" : " ") + std::string(usage)};
}

// Walks the raw line again because the split words no longer hold the blanks between them. For
// "call A.B x  y" with _first 2 and index 0, two words are skipped and the result is "x  y".
// Trailing blanks are dropped, and an index past the last word gives an empty string.
std::string ScriptArgs::Rest(size_t index) const {
	// Skip the words before it, as they stand in the line.
	const size_t skip = _first + index;
	size_t i = 0;
	for (size_t w = 0; w < skip; ++w) {
		while (i < _line.size() && (_line[i] == ' ' || _line[i] == '\t'))
			++i;
		while (i < _line.size() && _line[i] != ' ' && _line[i] != '\t')
			++i;
	}
	while (i < _line.size() && (_line[i] == ' ' || _line[i] == '\t'))
		++i;
	std::string rest(_line.substr(i));
	while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
		rest.pop_back();
	return rest;
}

int ScriptArgs::Int(size_t i) const {
	const std::optional<int> value = ParseScriptInt((*this)[i]);
	if (!value)
		throw ScriptError{"'" + std::string((*this)[i]) + "' is not a whole number"};
	return *value;
}

double ScriptArgs::Seconds(size_t i) const {
	const std::optional<double> value = ParseScriptSeconds((*this)[i]);
	if (!value)
		throw ScriptError{"'" + std::string((*this)[i]) + "' is not a number"};
	return *value;
}

bool ScriptArgs::Bool(size_t i) const {
	const std::optional<bool> value = ParseScriptBool((*this)[i]);
	if (!value)
		throw ScriptError{"'" + std::string((*this)[i]) + "' is not true or false"};
	return *value;
}

std::string_view ScriptArgs::OneOf(size_t i, std::initializer_list<std::string_view> choices) const {
	const std::string_view word = (*this)[i];
	std::string list;
	for (const std::string_view choice : choices) {
		// Returns the caller's choice, not the word from the line, so the result lives as long as
		// the text behind the choices.
		if (word == choice)
			return choice;
		list += (list.empty() ? "" : "|") + std::string(choice);
	}
	throw ScriptError{"'" + std::string(word) + "' is not one of " + list};
}

void ScriptTable::AddCommand(std::string name, std::string usage, Handler run) {
	// emplace leaves an existing entry untouched, so where asserts are compiled out the first
	// registration of a name stays in force.
	const bool added = _commands.emplace(std::move(name), Entry{std::move(usage), std::move(run)}).second;
	assert(added && "two subsystems registered the same command");
	(void)added;
}

void ScriptTable::AddCall(std::string name, std::string usage, Handler run) {
	const bool added = _calls.emplace(std::move(name), Entry{std::move(usage), std::move(run)}).second;
	assert(added && "two subsystems registered the same call");
	(void)added;
}

void ScriptTable::AddDumpField(std::string name, DumpField dump, bool inBareDump) {
	// The fields sit in a vector to keep their order, so uniqueness has to be checked by a scan.
	assert(std::none_of(_fields.begin(), _fields.end(), [&](const Field& f) { return f.name == name; }) &&
		"two subsystems registered the same dump field");
	_fields.push_back({std::move(name), std::move(dump), inBareDump});
}

// The words must not be empty, since words[0] is read unchecked. False means only that the name is
// not in the table; a handler's own failure passes through as an exception.
bool ScriptTable::RunCommand(ScriptDriver& driver, std::string_view line,
	const std::vector<std::string_view>& words) const {
	const auto found = _commands.find(words[0]);
	if (found == _commands.end())
		return false;
	found->second.run(driver, ScriptArgs(words[0], line, words, 1));
	return true;
}

void ScriptTable::RunCall(ScriptDriver& driver, std::string_view line,
	const std::vector<std::string_view>& words) const {
	if (words.size() < 2)
		throw ScriptError{"usage: call NAME ARGS..."};
	// Comes before the lookup, so before the start even an unknown name gets the "not started"
	// error.
	driver.NeedStarted();
	const auto found = _calls.find(words[1]);
	if (found == _calls.end())
		throw ScriptError{"unknown call '" + std::string(words[1]) + "'"};
	// The command text includes the call's name so that usage errors show both words, and the 2
	// makes index 0 the first word after that name.
	found->second.run(driver, ScriptArgs("call " + std::string(words[1]), line, words, 2));
}

nlohmann::ordered_json ScriptTable::Dump(ScriptDriver& driver, const std::vector<std::string_view>& names) const {
	nlohmann::ordered_json dump = nlohmann::ordered_json::object();
	if (names.empty()) {
		for (const Field& field : _fields)
			if (field.inBareDump)
				dump[field.name] = field.dump(driver);
		return dump;
	}
	for (const std::string_view name : names) {
		const auto found = std::find_if(_fields.begin(), _fields.end(), [&](const Field& f) { return f.name == name; });
		if (found == _fields.end())
			throw ScriptError{"no dump field named '" + std::string(name) + "'"};
		// Assigning by key means a name asked for twice is computed twice but appears once, at its
		// first position. An unknown name throws, so no partial dump is returned.
		dump[found->name] = found->dump(driver);
	}
	return dump;
}

}  // namespace quillrow
