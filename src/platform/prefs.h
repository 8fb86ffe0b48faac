#pragma once
// The player's stored progress: integers and texts by key.
//
// Every write is durable when it returns (the desktop store commits each one), so
// the game may be killed at any moment without losing an acknowledged value. The
// writes of one game step (a won level and its reward, a theme and the coins paid
// for it) are made between BeginStep and EndStep: they reach the store together,
// when the outermost step ends, or not at all, so a kill leaves the progress as it
// was before the step or after it, never between. The game never deletes keys.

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

	// Groups the writes of one game step; steps nest, and only the outermost one's
	// end writes. Reads inside a step already see its writes.
	virtual void BeginStep() = 0;
	virtual void EndStep() = 0;
	// False while a value the game wrote has not reached the store and cannot yet
	// (the disk is full, the file read-only or held by another program): the game
	// tells the player. The values stay in memory, queued in order, and are written
	// as soon as the store takes writes again.
	virtual bool IsSaving() const = 0;
	// A quiet moment (a level ended, the app went to the background): the store may
	// fold its log back into the file so the log does not grow through a session.
	virtual void Tidy() = 0;
};

// One game step for the scope of a block; a null store makes it do nothing.
class PrefsStep {
public:
	explicit PrefsStep(Prefs* prefs) : _prefs(prefs) {
		if (_prefs)
			_prefs->BeginStep();
	}
	~PrefsStep() {
		if (_prefs)
			_prefs->EndStep();
	}
	PrefsStep(const PrefsStep&) = delete;
	PrefsStep& operator=(const PrefsStep&) = delete;

private:
	Prefs* _prefs;
};

}  // namespace quillrow
