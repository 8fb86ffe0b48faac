#pragma once
// The player's stored progress on the desktop: one SQLite file.
//
// One table holds every key with an integer or a text (and which of the two it
// is). The file runs in write-ahead mode with full synchronisation, and every
// write is one prepared upsert committed on its own, so a value is on disk when
// SetInt or SetString returns: the game may be killed at any moment after that
// without losing it. Reads come from a copy in memory loaded at open; only this
// store writes the file while the game runs.
//
// The file may be damaged: not a database, corrupted pages or indexes, another
// program's tables, unreadable. Opening checks the whole file (every page, and
// every index against its table), never crashes and never throws progress away:
// the damaged file (with its -wal and -shm companions) is renamed to
// "<file>.damaged-<n>", with n chosen so no earlier copy is overwritten, the game
// starts a new store from the values that could still be read from it (none
// when it is no database of ours), and stderr says which file, what was wrong,
// where it was kept and how many values were saved. Damage that only shows
// later, when a read or a write answers that the file is malformed, is met the
// same way: the file goes aside and a new one holds every value the session
// knows. The file stays locked while the store is open; a file in
// use by another program (a second copy of the game) is left alone and that
// session runs from memory, so it cannot overwrite newer progress with older.
//
// A write that fails (disk full, read-only file) is reported on stderr once per
// kind of failure; the value stays in memory so the session goes on, and it is
// written with the next write that works.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/desktop/SqliteStatement.h"
#include "platform/prefs.h"

namespace quillrow {

class SqlitePrefs final : public Prefs {
public:
	// Opens or creates the store, creating its folder when missing. `vfs` names
	// the SQLite file layer to go through: the system's when empty; a test gives
	// one of its own that cuts the power or fills the disk.
	explicit SqlitePrefs(std::filesystem::path file, std::string vfs = {});
	~SqlitePrefs() override;
	SqlitePrefs(const SqlitePrefs&) = delete;
	SqlitePrefs& operator=(const SqlitePrefs&) = delete;

	int GetInt(std::string_view key, int defaultValue) const override;
	void SetInt(std::string_view key, int value) override;
	std::string GetString(std::string_view key) const override;
	void SetString(std::string_view key, std::string_view value) override;
	bool HasKey(std::string_view key) const override;
	std::vector<std::pair<std::string, PrefValue>> All() const override;

	// False when this session's values live in memory only (the file could not
	// be opened, or was in use); writes that merely fail leave it true.
	bool IsSaving() const { return _db != nullptr; }
	// Where a damaged file found at open was kept; empty when there was none.
	const std::filesystem::path& DamagedCopy() const { return _damagedCopy; }
	// Keys written in this session whose last write has not reached the file.
	size_t UnsavedCount() const { return _unsaved.size(); }

private:
	enum class Health { Sound, Damaged, InUse };
	struct Closer {
		void operator()(sqlite3* db) const;
	};
	using Connection = std::unique_ptr<sqlite3, Closer>;

	using Values = std::map<std::string, PrefValue, std::less<>>;
	// How often one session sets a damaged file aside before it stops trusting
	// the disk and keeps its progress in memory.
	static constexpr int MaxSetAside = 3;

	Health Examine(std::string& problem, Values& salvaged) const;
	bool KeepAside(const std::string& problem);
	void Open();
	void Load();
	int ReadRows(sqlite3* db, bool scanTable, Values& values) const;
	static bool IsDamage(int result);
	void SetAside(const std::string& problem);
	void Store(std::string_view key, PrefValue value);
	void SaveUnsaved();
	int Upsert(const std::string& key, const PrefValue& value) const;
	void ReportWriteFailure(int result, const std::string& key);
	void ReportKind(std::string_view key, const char* held, const char* asked) const;

	const char* Vfs() const { return _vfs.empty() ? nullptr : _vfs.c_str(); }

	std::filesystem::path _file;
	std::string _vfs;
	std::filesystem::path _damagedCopy;
	Connection _db;
	SqliteStatement _upsert;  // after _db: finalised before the connection closes
	Values _values;
	std::set<std::string, std::less<>> _unsaved;
	std::set<int> _reportedFailures;  // primary result codes already reported
	int _setAsideCount = 0;
	// Keys read as the other kind than the file holds them, already reported.
	mutable std::set<std::string, std::less<>> _reportedKinds;
};

}  // namespace quillrow
