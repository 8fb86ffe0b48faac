/*
 * Keeps all values in a map filled once from the page's snapshot, so reads never leave memory. A
 * write changes that map at once and also joins a second map of writes waiting to be sent. These
 * go to the page as one JSON array, straight away outside a step or when the outermost step ends.
 * Whether they were saved is known only to the page, which is asked each time.
 */
#include "platform/web/WebPrefs.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace quillrow {
namespace {

// The page's copy of the stored values as JSON, [[key, "i" | "s", value], ...];
// the caller frees it.
EM_JS(char*, quillrow_store_snapshot, (), {
	const text = QuillrowStore.snapshot();
	const size = lengthBytesUTF8(text) + 1;
	const buffer = _malloc(size);
	stringToUTF8(text, buffer, size);
	return buffer;
});

// Writes [[key, "i" | "s", value], ...] together.
EM_JS(void, quillrow_store_put, (const char* rows), { QuillrowStore.put(JSON.parse(UTF8ToString(rows))); });

EM_JS(int, quillrow_store_unsaved, (), { return QuillrowStore.unsaved(); });
EM_JS(int, quillrow_store_is_saving, (), { return QuillrowStore.isSaving() ? 1 : 0; });

}  // namespace

WebPrefs::WebPrefs() {
	char* snapshot = quillrow_store_snapshot();
	// With exceptions turned off, broken JSON gives a value that is not an array and is caught by
	// the check below. The parsed rows do not point into the snapshot, so it can be freed first.
	const nlohmann::json rows = nlohmann::json::parse(snapshot, nullptr, false);
	std::free(snapshot);
	// The page checked every record already; anything else here is our own fault.
	if (!rows.is_array()) {
		std::fprintf(stderr, "quillrow: the page handed over no stored values; the game starts afresh in memory\n");
		return;
	}
	for (const nlohmann::json& row : rows) {
		if (!row.is_array() || row.size() != 3 || !row[0].is_string())
			continue;
		// The tag and the value's type must agree: ["a", "i", 5] is taken, while ["a", "i", "5"]
		// is skipped and its key reads as absent.
		if (row[1] == "i" && row[2].is_number_integer())
			_values[row[0].get<std::string>()] = row[2].get<int>();
		else if (row[1] == "s" && row[2].is_string())
			_values[row[0].get<std::string>()] = row[2].get<std::string>();
	}
}

// A key holding a text is reported and left as it is; only this answer falls back to the default.
int WebPrefs::GetInt(std::string_view key, int defaultValue) const {
	const auto it = _values.find(key);
	if (it == _values.end())
		return defaultValue;
	if (const int* value = std::get_if<int>(&it->second))
		return *value;
	ReportKind(key, "a text", "an integer");
	return defaultValue;
}

std::string WebPrefs::GetString(std::string_view key) const {
	const auto it = _values.find(key);
	if (it == _values.end())
		return {};
	if (const std::string* value = std::get_if<std::string>(&it->second))
		return *value;
	ReportKind(key, "an integer", "a text");
	return {};
}

void WebPrefs::SetInt(std::string_view key, int value) {
	Store(key, value);
}

void WebPrefs::SetString(std::string_view key, std::string_view value) {
	Store(key, std::string(value));
}

bool WebPrefs::HasKey(std::string_view key) const {
	return _values.find(key) != _values.end();
}

std::vector<std::pair<std::string, PrefValue>> WebPrefs::All() const {
	return {_values.begin(), _values.end()};
}

bool WebPrefs::IsSaving() const {
	return quillrow_store_is_saving() != 0;
}

int WebPrefs::UnsavedCount() const {
	return quillrow_store_unsaved();
}

// The waiting map keeps one value per key, so setting a key to 5 and then to 7 within a step sends
// only the 7. The first map is what lets reads inside the step see the new value.
void WebPrefs::Store(std::string_view key, PrefValue value) {
	const std::string name(key);
	_values.insert_or_assign(name, value);
	_stepWrites.insert_or_assign(name, std::move(value));
	if (!_step.Inside())
		SendWrites();
}

void WebPrefs::BeginStep() {
	_step.Begin();
}

void WebPrefs::EndStep() {
	if (_step.End())
		SendWrites();
}

void WebPrefs::SendWrites() {
	// A step that wrote nothing does not call the page at all.
	if (_stepWrites.empty())
		return;
	nlohmann::json rows = nlohmann::json::array();
	for (const auto& [key, value] : _stepWrites) {
		if (const int* number = std::get_if<int>(&value))
			rows.push_back({key, "i", *number});
		else
			rows.push_back({key, "s", std::get<std::string>(value)});
	}
	// The rows hold their own copies by now; without clearing, the next send would repeat these
	// writes.
	_stepWrites.clear();
	// Texts that are not UTF-8 are stored with the damaged bytes replaced, never dropped.
	quillrow_store_put(rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// Called from the const getters, hence the mutable set. A key is reported once per session,
// whichever getter met it first, so a value read every frame does not flood the console.
void WebPrefs::ReportKind(std::string_view key, const char* held, const char* asked) const {
	if (!_reportedKinds.insert(std::string(key)).second)
		return;
	std::fprintf(stderr, "quillrow: the stored value '%.*s' is %s where the game asks for %s; the default is used\n",
		static_cast<int>(key.size()), key.data(), held, asked);
}

}  // namespace quillrow
