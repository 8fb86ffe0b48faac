#pragma once
// The player's stored progress on the desktop: one SQLite file.
//
// This header is the contract of every store of the game's progress; each
// sentence below is tested.
//
// Writes. One table holds every key with an integer or a text (and which of the
// two it is). The file runs in write-ahead mode with full synchronisation. A write
// outside a step is one transaction, committed before SetInt or SetString returns;
// the writes of one step (BeginStep ... EndStep) are one transaction, committed
// when the outermost step ends. So a kill or a power cut at any moment leaves each
// value as the last commit left it, and a step wholly done or not at all. Reads
// come from a copy in memory, loaded at open and kept by every write; only this
// store writes the file while the game runs (it holds the file's lock).
//
// The log. Each commit adds a page or two to the log; the log is folded back into
// the file (and cut to nothing) at Tidy, and by itself once it passes
// LogPagesBeforeFold pages, so it does not grow through a session.
//
// Only damage sets a file aside. A file that is not a database, has damaged pages
// or indexes, holds another program's tables, or whose header names a format the
// game cannot write, is renamed to "<file>.damaged-<n>" (with its -wal and -shm
// companions; n chosen so no earlier copy is overwritten). The game goes on in a
// new file with every row that can still be read: through SQLite, and where SQLite
// refuses, by reading the table's pages straight from the file and its log. Stderr
// says which file, what was wrong, where it was kept and how many values were
// saved. Damage that shows only later, when a read or a write answers that the
// file is malformed, is met the same way with every value the session knows.
//
// Trouble that is not damage never moves or changes the file: a full disk, an I/O
// error, a read-only file or folder, a lock held by another program (waited for up
// to LockWaitMs first). Stderr says what happened, and IsSaving() turns false so
// the game can tell the player; the next start tries again.
// - When the file can be opened for writing, the session reads it and runs on it:
//   a write that fails (disk full) is held in memory, queued in order with the ones
//   after it, and the whole queue is written as one transaction at the next write,
//   step end or Tidy that works (on a full disk, after folding the log back to win
//   the space it holds). IsSaving() is true again once the queue is written.
// - When it cannot (read-only, held by another program, unreadable by SQLite),
//   the session goes on with every value that could be read (through SQLite, else
//   from the pages), keeps what it writes in memory and never writes the file.
//
// A log left without its store (the store deleted or moved away) is not replayed
// into a new store: it is kept aside as "<file>-wal.damaged-<n>", the rows its
// pages hold go into the new store, and stderr says so.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/SqliteStatement.h"
#include "platform/StepDepth.h"
#include "platform/prefs.h"

namespace quillrow {

class SqlitePrefs final : public Prefs {
public:
	// How long opening waits for another program holding the file.
	static constexpr int LockWaitMs = 3000;
	// Log pages after which a commit folds the log back into the file by itself.
	static constexpr int LogPagesBeforeFold = 8;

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
	void BeginStep() override;
	void EndStep() override;
	bool IsSaving() const override { return _db != nullptr && !_failing; }
	void Tidy() override;

	// False when this session never writes the file (it could not be opened for
	// writing); a store whose writes merely fail for now is still open.
	bool IsOpen() const { return _db != nullptr; }
	// Where a damaged file (or a log without its store) found at open was kept;
	// empty when there was none.
	const std::filesystem::path& DamagedCopy() const { return _damagedCopy; }
	// Keys written in this session whose last write has not reached the file.
	size_t UnsavedCount() const { return _queue.size(); }

private:
	enum class Health { Sound, Damaged, Unavailable };
	struct Closer {
		void operator()(sqlite3* db) const;
	};
	using Connection = std::unique_ptr<sqlite3, Closer>;

	using Values = std::map<std::string, PrefValue, std::less<>>;
	// How often one session sets a damaged file aside before it stops trusting
	// the disk and keeps its progress in memory.
	static constexpr int MaxSetAside = 3;

	Health Examine(std::string& problem, Values& salvaged) const;
	void Salvage(sqlite3* db, Values& salvaged) const;
	bool TakeOrphanLog();
	bool KeepAside(const std::string& problem);
	void RunUnopened(const std::string& problem);
	void Open();
	void Load();
	int ReadRows(sqlite3* db, bool scanTable, Values& values) const;
	static bool IsDamage(int result);
	void SetAside(const std::string& problem);
	void Store(std::string_view key, PrefValue value);
	void Flush();
	int WriteQueue();
	int Upsert(const std::string& key, const PrefValue& value) const;
	bool Prepare();
	void Fold();
	void ReportWriteFailure(int result, const std::string& key);
	void ReportKind(std::string_view key, const char* held, const char* asked) const;

	const char* Vfs() const { return _vfs.empty() ? nullptr : _vfs.c_str(); }

	std::filesystem::path _file;
	std::string _vfs;
	std::filesystem::path _damagedCopy;
	Connection _db;
	SqliteStatement _upsert;  // after _db: finalised before the connection closes
	Values _values;
	// Keys whose latest value is not in the file yet, in the order of their last write.
	std::vector<std::string> _queue;
	StepDepth _step;
	bool _failing = false;
	int _prepareFailure = SQLITE_OK;  // why the table or the upsert could not be made
	std::set<int> _reportedFailures;  // primary result codes already reported
	int _setAsideCount = 0;
	// Keys read as the other kind than the file holds them, already reported.
	mutable std::set<std::string, std::less<>> _reportedKinds;
};

}  // namespace quillrow
