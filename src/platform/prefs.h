#pragma once
// The player's stored progress: integers and texts by key.
//
// Every write is durable when it returns (the desktop store commits each one), so
// the game may be killed at any moment without losing an acknowledged value. The
// game never deletes keys.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quillrow {

using PrefValue = std::variant<int, std::string>;

class Prefs {
public:
	virtual ~Prefs() = default;

	// The integer under key, or defaultValue when the key is absent or holds a text.
	virtual int GetInt(std::string_view key, int defaultValue) const = 0;
	virtual void SetInt(std::string_view key, int value) = 0;
	// The text under key; empty when absent or when it holds an integer.
	virtual std::string GetString(std::string_view key) const = 0;
	virtual void SetString(std::string_view key, std::string_view value) = 0;
	virtual bool HasKey(std::string_view key) const = 0;
	// Every stored key with its value, sorted by key (for the sim's dump and for tools).
	virtual std::vector<std::pair<std::string, PrefValue>> All() const = 0;
};

}  // namespace quillrow
