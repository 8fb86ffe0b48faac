#pragma once
// The player's stored progress in the browser: the page's IndexedDB.
//
// The page (page/page.js, QuillrowStore) opens the database "quillrow" before the
// game starts and reads every value into memory; this store reads that copy and
// sends every write straight on. IndexedDB answers later than the write returns,
// so a value counts as saved only once the browser has committed its
// transaction (with strict durability); until then it is "unsaved"
// (UnsavedCount, and QuillrowStore.unsaved() for the page). So that nothing is
// lost when the tab is closed or reloaded before that answer, every write is
// first put in a journal in the page's localStorage, which the browser keeps
// synchronously; the next start carries the journal's values over into the
// database before the game reads it, and a committed write takes its entry out.
//
// Stored values may be damaged: a record that is no integer or text of ours, a
// journal that is no JSON, a database that cannot be opened as ours. Opening
// never throws progress away: the damaged records are copied whole into a
// database of their own, "quillrow-damaged-<n>" (n chosen so no earlier copy is
// overwritten), the values that can still be read are carried over, and the
// console says what was wrong, where it was kept and how many values were kept.
// When the database cannot be opened at all the session runs from memory and
// the journal.
//
// The writes of one game step (BeginStep to the outermost EndStep) go out
// together: one journal entry and one transaction, so a closed tab keeps all of
// them or none.
//
// A write that fails (the storage quota, a private window) is reported on the
// console once; the value stays in memory and in the journal and goes to the
// database again with the next write. IsSaving reads false while neither the
// journal nor the database takes the game's writes: what the game wrote then
// lives in memory only.

#include <map>
#include <set>
#include <string>

#include "platform/StepDepth.h"
#include "platform/prefs.h"

namespace quillrow {

class WebPrefs final : public Prefs {
public:
	// Reads the values the page loaded before the game started.
	WebPrefs();

	int GetInt(std::string_view key, int defaultValue) const override;
	void SetInt(std::string_view key, int value) override;
	std::string GetString(std::string_view key) const override;
	void SetString(std::string_view key, std::string_view value) override;
	bool HasKey(std::string_view key) const override;
	std::vector<std::pair<std::string, PrefValue>> All() const override;

	void BeginStep() override;
	void EndStep() override;
	bool IsSaving() const override;
	// IndexedDB keeps no log to fold back: nothing to do.
	void Tidy() override {}

	// Keys written whose last write the browser has not committed yet.
	int UnsavedCount() const;

private:
	void Store(std::string_view key, PrefValue value);
	void SendWrites();
	void ReportKind(std::string_view key, const char* held, const char* asked) const;

	std::map<std::string, PrefValue, std::less<>> _values;
	std::map<std::string, PrefValue, std::less<>> _stepWrites;  // this step's writes, sent at its end
	StepDepth _step;
	mutable std::set<std::string, std::less<>> _reportedKinds;
};

}  // namespace quillrow
