#pragma once
// The preference store of the tests and the sim: a sorted map in memory.
//
// Besides answering like the real store, it keeps a log of every write in order,
// so a test can tell "the coin balance reads 200 without being written" from a
// write of 200, or see that pausing wrote a value even though it did not change.
// It also keeps which writes were made inside one game step, and can be told to
// stand for a store that takes no writes (a full disk), as the player would see it.

#include <functional>
#include <map>
#include <string>

#include "platform/StepDepth.h"
#include "platform/prefs.h"

namespace quillrow {

class FakePrefs final : public Prefs {
public:
	struct Write {
		std::string key;
		PrefValue value;
		friend bool operator==(const Write&, const Write&) = default;
	};

	FakePrefs() = default;
	// A store that already holds these values (a second start, a saved game);
	// they are not logged as writes.
	explicit FakePrefs(std::map<std::string, PrefValue, std::less<>> values);

	int GetInt(std::string_view key, int defaultValue) const override;
	void SetInt(std::string_view key, int value) override;
	std::string GetString(std::string_view key) const override;
	void SetString(std::string_view key, std::string_view value) override;
	bool HasKey(std::string_view key) const override;
	std::vector<std::pair<std::string, PrefValue>> All() const override;
	void BeginStep() override;
	void EndStep() override;
	bool IsSaving() const override { return !_refusing; }
	void Tidy() override { ++_tidies; }

	// Every write since construction or the last ClearWrites, oldest first.
	const std::vector<Write>& Writes() const { return _writes; }
	void ClearWrites() {
		_writes.clear();
		_steps.clear();
	}
	// The writes of each finished outermost step: first index in Writes() and count.
	struct Step {
		size_t first = 0;
		size_t count = 0;
	};
	const std::vector<Step>& Steps() const { return _steps; }
	// Whether the store stands for one that refuses writes: the values are still
	// kept (as the real store keeps them in memory), IsSaving reads false.
	void SetRefusing(bool refusing) { _refusing = refusing; }
	int Tidies() const { return _tidies; }

private:
	std::map<std::string, PrefValue, std::less<>> _values;
	std::vector<Write> _writes;
	std::vector<Step> _steps;
	StepDepth _step;
	size_t _stepStart = 0;
	bool _refusing = false;
	int _tidies = 0;
};

}  // namespace quillrow
