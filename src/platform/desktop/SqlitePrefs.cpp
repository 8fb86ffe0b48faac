#include "platform/desktop/SqlitePrefs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/desktop/DamagedFile.h"
#include "platform/desktop/SqliteSalvage.h"

namespace quillrow {
namespace {

// What ReadRows answers when the table cannot even be asked for (no such table).
constexpr int NoTable = -1;
constexpr int KindInt = 0;
constexpr int KindText = 1;
// The largest file the page reader takes in; the game's store is a few pages.
constexpr std::uintmax_t MaxSalvageBytes = 64u << 20;

constexpr std::string_view CreateTableSql =
	"CREATE TABLE IF NOT EXISTS prefs ("
	"key TEXT PRIMARY KEY NOT NULL, "
	"kind INTEGER NOT NULL, "  // 0: the integer column is set, 1: the text column
	"int_value INTEGER, "
	"text_value TEXT)";
constexpr std::string_view UpsertSql =
	"INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
	"ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
	"text_value = excluded.text_value";
const std::vector<std::string> ExpectedColumns = {"key", "kind", "int_value", "text_value"};

void Say(const std::string& text) {
	std::fprintf(stderr, "quillrow: %s\n", text.c_str());
}

std::string Quoted(const std::filesystem::path& path) {
	return "'" + path.string() + "'";
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
	const unsigned char* text = sqlite3_column_text(statement, column);
	const int size = sqlite3_column_bytes(statement, column);
	return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

// The whole file, or nothing when it cannot be read or is far larger than a store.
std::optional<std::string> FileBytes(const std::filesystem::path& file) {
	std::error_code error;
	const std::uintmax_t size = std::filesystem::file_size(file, error);
	if (error || size > MaxSalvageBytes)
		return std::nullopt;
	std::ifstream in(file, std::ios::binary);
	if (!in.is_open())
		return std::nullopt;
	std::string bytes(static_cast<size_t>(size), '\0');
	in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	bytes.resize(static_cast<size_t>(in.gcount()));
	return bytes;
}

std::filesystem::path LogOf(const std::filesystem::path& file) {
	return std::filesystem::path(file.string() + "-wal");
}

// A path as a SQLite URI file name: the characters a URI gives a meaning escaped.
std::string UriOf(const std::filesystem::path& file) {
	std::string uri = "file:";
	for (const char c : std::filesystem::absolute(file).string()) {
		if (c == '%' || c == '?' || c == '#') {
			static constexpr char Hex[] = "0123456789abcdef";
			uri += '%';
			uri += Hex[(static_cast<unsigned char>(c) >> 4) & 15];
			uri += Hex[static_cast<unsigned char>(c) & 15];
		} else {
			uri += c;
		}
	}
	return uri;
}

// What is wrong with the start of the file; empty for an empty file or one that
// starts with the SQLite header. SQLite itself takes a file too short for its
// header for an empty database and would write over it; whatever is in such a
// file is not ours to overwrite. `unreadable` tells a file that cannot be read
// (not damage: a permission, an I/O error) from one that is not a database.
std::string HeaderProblem(const std::filesystem::path& file, bool& unreadable) {
	static constexpr char Magic[] = "SQLite format 3";  // with its zero byte: 16 bytes
	unreadable = false;
	std::ifstream in(file, std::ios::binary);
	if (!in.is_open()) {
		unreadable = true;
		return std::string("it cannot be read (") + std::strerror(errno) + ")";
	}
	char header[sizeof Magic] = {};
	in.read(header, sizeof header);
	if (in.gcount() == 0 && in.eof())
		return {};
	if (in.gcount() == sizeof header && std::memcmp(header, Magic, sizeof Magic) == 0)
		return {};
	return "it is not a database";
}

// Whether the header says the file is in a format this SQLite may read but not
// write (a write version above 2, which only a damaged or foreign file has): every
// write to it would fail, at every start, for ever.
bool IsWriteFormatTooNew(const std::filesystem::path& file) {
	std::ifstream in(file, std::ios::binary);
	char header[19] = {};
	in.read(header, sizeof header);
	return in.gcount() == sizeof header && static_cast<unsigned char>(header[18]) > 2;
}

}  // namespace

void SqlitePrefs::Closer::operator()(sqlite3* db) const {
	sqlite3_close(db);
}

SqlitePrefs::SqlitePrefs(std::filesystem::path file, std::string vfs) : _file(std::move(file)), _vfs(std::move(vfs)) {
	std::error_code error;
	if (_file.has_parent_path())
		std::filesystem::create_directories(_file.parent_path(), error);
	if (error) {
		Say("cannot create the folder of the preference store " + Quoted(_file) + ": " + error.message() +
			"; this session's progress is not saved");
		return;
	}
	if (std::filesystem::symlink_status(_file, error).type() == std::filesystem::file_type::not_found) {
		if (!TakeOrphanLog())
			return;
		Open();
		Flush();
		return;
	}

	std::string problem;
	Values salvaged;
	switch (Examine(problem, salvaged)) {
	case Health::Sound:
		break;
	case Health::Damaged:
		_values = std::move(salvaged);
		if (!KeepAside(problem))
			return;
		break;
	case Health::Unavailable:
		RunUnopened(problem);
		return;
	}
	Open();
	Flush();
}

SqlitePrefs::~SqlitePrefs() {
	if (!_db)
		return;
	_step.Reset();
	Flush();
	if (!_queue.empty())
		Say(std::to_string(_queue.size()) + " preference values could not be saved to " + Quoted(_file) +
			" in this session and are lost");
}

// Looks at an existing file with a connection that changes nothing: a checkpoint
// on close would fold the write-ahead log into a file that may be damaged, so it
// is turned off, and the file is opened without creating it. Exclusive locking
// keeps the log's index in memory: no "-shm" file is made, which a full disk or a
// read-only folder would refuse.
SqlitePrefs::Health SqlitePrefs::Examine(std::string& problem, Values& salvaged) const {
	std::error_code error;
	const std::filesystem::file_status status = std::filesystem::status(_file, error);
	if (status.type() != std::filesystem::file_type::regular) {
		problem = "is not a regular file";
		return Health::Unavailable;
	}

	bool unreadable = false;
	problem = HeaderProblem(_file, unreadable);
	if (unreadable)
		return Health::Unavailable;
	if (!problem.empty()) {
		Salvage(nullptr, salvaged);
		return Health::Damaged;
	}

	sqlite3* raw = nullptr;
	const int opened = sqlite3_open_v2(_file.c_str(), &raw, SQLITE_OPEN_READWRITE, Vfs());
	const Connection db(raw);
	if (opened != SQLITE_OK) {
		problem = std::string("it cannot be opened (") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)) + ")";
		return Health::Unavailable;
	}
	sqlite3_extended_result_codes(db.get(), 1);
	sqlite3_busy_timeout(db.get(), LockWaitMs);
	sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
	sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);

	// A failed step says what kind of trouble the file is in. Only a file SQLite
	// calls malformed, or no database, is damaged; every other failure (a full
	// disk, an I/O error, a read-only file, a lock) leaves the file alone.
	const auto classify = [&](int result) {
		const int primary = result & 0xff;
		const std::string detail = sqlite3_errmsg(db.get());
		if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
			problem = "is in use by another program (" + detail + ")";
			return Health::Unavailable;
		}
		if (!IsDamage(result)) {
			problem = "cannot be read (" + detail + ")";
			return Health::Unavailable;
		}
		problem = primary == SQLITE_NOTADB ? "it is not a database" : "its pages are damaged (" + detail + ")";
		Salvage(db.get(), salvaged);
		return Health::Damaged;
	};

	// Every page, and every index against its table: an index whose keys are
	// garbled (one byte inserted in its page) passes the quick check, yet makes
	// reads miss rows and every write fail.
	{
		const SqliteStatement check(db.get(), "PRAGMA integrity_check");
		if (!check.Ok())
			return classify(check.PrepareResult());
		std::string verdict;
		int result = SQLITE_ROW;
		while ((result = sqlite3_step(check.Get())) == SQLITE_ROW)
			if (verdict.empty())
				verdict = ColumnText(check.Get(), 0);
		if (result != SQLITE_DONE)
			return classify(result);
		if (verdict != "ok") {
			problem = "its pages are damaged (" + verdict + ")";
			Salvage(db.get(), salvaged);
			return Health::Damaged;
		}
	}

	if (IsWriteFormatTooNew(_file)) {
		problem = "its header names a file format the game cannot write to";
		Salvage(db.get(), salvaged);
		return Health::Damaged;
	}

	// An empty database is ours to fill; anything else must be our table.
	std::vector<std::string> tables;
	{
		const SqliteStatement list(db.get(),
			"SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!' "
			"ORDER BY name");
		if (!list.Ok())
			return classify(list.PrepareResult());
		int result = SQLITE_ROW;
		while ((result = sqlite3_step(list.Get())) == SQLITE_ROW)
			tables.push_back(ColumnText(list.Get(), 0));
		if (result != SQLITE_DONE)
			return classify(result);
	}
	if (tables.empty())
		return Health::Sound;
	bool hasPrefs = false;
	std::string names;
	for (const std::string& table : tables) {
		hasPrefs = hasPrefs || table == "prefs";
		names += (names.empty() ? "" : ", ") + table;
	}
	if (!hasPrefs) {
		problem = "it holds other tables (" + names + ") and no preferences";
		return Health::Damaged;
	}

	const SqliteStatement columns(db.get(), "PRAGMA table_info(prefs)");
	if (!columns.Ok())
		return classify(columns.PrepareResult());
	std::vector<std::string> found;
	bool keyIsPrimary = false;
	int result = SQLITE_ROW;
	while ((result = sqlite3_step(columns.Get())) == SQLITE_ROW) {
		found.push_back(ColumnText(columns.Get(), 1));
		keyIsPrimary = keyIsPrimary || (found.back() == "key" && sqlite3_column_int(columns.Get(), 5) == 1);
	}
	if (result != SQLITE_DONE)
		return classify(result);
	if (found != ExpectedColumns || !keyIsPrimary) {
		std::string list;
		for (const std::string& name : found)
			list += (list.empty() ? "" : ", ") + name;
		problem = "its preference table has another layout (" + list + ")";
		return Health::Damaged;
	}
	return Health::Sound;
}

// Every row any read path still gives: SQLite's scan of the table first (when a
// connection is given), then the rows of the table's pages read straight from
// the file and its log, for the keys SQLite could not give.
void SqlitePrefs::Salvage(sqlite3* db, Values& salvaged) const {
	if (db)
		ReadRows(db, true, salvaged);
	const std::optional<std::string> file = FileBytes(_file);
	const std::optional<std::string> log = FileBytes(LogOf(_file));
	const SalvagedRows pages = SalvageRows(file.value_or(std::string()), log.value_or(std::string()));
	for (const auto& [key, value] : pages.values)
		salvaged.emplace(key, value);
	for (const std::string& key : pages.conflicting)
		if (!salvaged.count(key))
			Say("the preference store " + Quoted(_file) + " holds two different values under '" + key +
				"'; neither is used, and the game uses the default for it");
}

// A log whose store is gone would be dropped by SQLite when a new store starts;
// it may be all that is left of the player's progress.
bool SqlitePrefs::TakeOrphanLog() {
	const std::filesystem::path log = LogOf(_file);
	std::error_code error;
	if (std::filesystem::symlink_status(log, error).type() != std::filesystem::file_type::regular)
		return true;
	const SalvagedRows rows = SalvageRows({}, FileBytes(log).value_or(std::string()));
	std::string moveError;
	const std::optional<std::filesystem::path> aside = KeepDamagedAside(log, {}, moveError);
	const std::string found = "the preference store " + Quoted(_file) + " is missing but its log " + Quoted(log) +
		" was left behind";
	if (!aside) {
		// SQLite must not meet it beside the new store: run from memory.
		Say(found + "; " + moveError + ", so this session's progress is not saved");
		_values = rows.values;
		_failing = true;
		return false;
	}
	_damagedCopy = *aside;
	_values = rows.values;
	for (const auto& [key, value] : _values)
		_queue.push_back(key);
	Say(found + "; it was kept as " + Quoted(*aside) + " and the game " +
		(_values.empty() ? std::string("starts with empty progress")
						 : "goes on with the " + std::to_string(_values.size()) + " values it held"));
	return true;
}

// Renames the damaged file and its -wal and -shm companions out of the way.
bool SqlitePrefs::KeepAside(const std::string& problem) {
	std::string error;
	const std::optional<std::filesystem::path> aside = KeepDamagedAside(_file, {"-wal", "-shm"}, error);
	const std::string damaged = "the preference store " + Quoted(_file) + " is damaged (" + problem + ")";
	if (!aside) {
		Say(damaged + "; " + error + ", so it is left untouched and this session's progress is not saved");
		_failing = true;
		return false;
	}
	_damagedCopy = *aside;
	if (!error.empty()) {
		// Without its damaged file a stray log must not meet the new store; leave
		// nothing to chance and run from memory.
		Say(damaged + "; it was kept as " + Quoted(*aside) + " but " + error + "; this session's progress is not saved");
		_failing = true;
		return false;
	}
	Say(damaged + "; it was kept as " + Quoted(*aside) + " and the game " +
		(_values.empty() ? std::string("starts with empty progress")
						 : "goes on with the " + std::to_string(_values.size()) + " values that could still be read"));
	_queue.clear();
	for (const auto& [key, value] : _values)
		_queue.push_back(key);
	return true;
}

// A file the game cannot write stays as it is; the session reads what it can,
// without taking a lock (a read-only folder cannot hold the log SQLite would make,
// and a lock is what another program holds), and keeps its writes in memory.
void SqlitePrefs::RunUnopened(const std::string& problem) {
	Values read;
	sqlite3* raw = nullptr;
	const std::string uri = UriOf(_file) + "?immutable=1";
	if (sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, Vfs()) == SQLITE_OK)
		ReadRows(raw, true, read);
	sqlite3_close(raw);
	// The log holds the newest commits, which a read of the file alone misses.
	const std::optional<std::string> log = FileBytes(LogOf(_file));
	if (log && !log->empty()) {
		const SalvagedRows pages = SalvageRows(FileBytes(_file).value_or(std::string()), *log);
		for (const auto& [key, value] : pages.values)
			read.insert_or_assign(key, value);
	}
	for (auto& [key, value] : read)
		_values.insert_or_assign(key, std::move(value));
	_failing = true;
	Say("the preference store " + Quoted(_file) + " " + problem + "; it is left untouched, the game goes on with the " +
		std::to_string(_values.size()) + " values it could read, and this session's progress is not saved (the next start tries again)");
}

void SqlitePrefs::Open() {
	sqlite3* raw = nullptr;
	const int opened = sqlite3_open_v2(_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Vfs());
	Connection db(raw);
	if (opened != SQLITE_OK) {
		db.reset();
		RunUnopened(std::string("cannot be opened (") + sqlite3_errstr(opened) + ")");
		return;
	}
	sqlite3_extended_result_codes(db.get(), 1);
	sqlite3_busy_timeout(db.get(), LockWaitMs);
	if (sqlite3_db_readonly(db.get(), "main") == 1) {
		db.reset();
		RunUnopened("is read-only");
		return;
	}
	// The file is this session's alone: the values are read once and then
	// served from memory, so a second copy of the game writing the same file
	// would overwrite newer progress with its older view. The lock is taken now
	// and held until the store closes (the system drops it if the game is
	// killed). Exclusive mode also keeps the write-ahead index in memory.
	sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
	// Write-ahead mode with a sync on every commit: each transaction is durable
	// when it returns. The log is folded back after LogPagesBeforeFold pages and
	// then cut to nothing, so it never holds more than a few dozen pages.
	sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
	sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
	sqlite3_exec(db.get(), ("PRAGMA wal_autocheckpoint=" + std::to_string(LogPagesBeforeFold)).c_str(), nullptr,
		nullptr, nullptr);
	sqlite3_exec(db.get(), "PRAGMA journal_size_limit=0", nullptr, nullptr, nullptr);
	const int locked = sqlite3_exec(db.get(), "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
	if ((locked & 0xff) == SQLITE_BUSY || (locked & 0xff) == SQLITE_LOCKED) {
		db.reset();
		RunUnopened("is in use by another program (" + std::string(sqlite3_errstr(locked)) + ")");
		return;
	}
	if (locked != SQLITE_OK) {
		const std::string detail = sqlite3_errmsg(db.get());
		if (!sqlite3_get_autocommit(db.get()))
			sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
		if (IsDamage(locked)) {
			_db = std::move(db);
			SetAside("opening it found it damaged (" + detail + ")");
			return;
		}
		db.reset();
		RunUnopened(std::string("cannot be read (") + sqlite3_errstr(locked) + ")");
		return;
	}
	_db = std::move(db);
	// The table, made now when the disk has room and otherwise at the first write that works.
	if (!Prepare()) {
		if (IsDamage(_prepareFailure)) {
			SetAside("making its table found it damaged (" + std::string(sqlite3_errmsg(_db.get())) + ")");
			return;
		}
		_failing = true;
		ReportWriteFailure(_prepareFailure, "prefs table");
	}
	Load();
}

// Makes the table when it is missing and prepares the upsert; false (with the
// reason in _prepareFailure) when the file does not take it yet.
bool SqlitePrefs::Prepare() {
	if (_upsert.Ok())
		return true;
	const int created = sqlite3_exec(_db.get(), std::string(CreateTableSql).c_str(), nullptr, nullptr, nullptr);
	if (created != SQLITE_OK) {
		_prepareFailure = created;
		return false;
	}
	_upsert = SqliteStatement(_db.get(), UpsertSql);
	_prepareFailure = _upsert.PrepareResult();
	return _upsert.Ok();
}

// Reads every row it can into `values`, naming rows it cannot use; returns the
// step's last result (SQLITE_DONE when every row was read). `scanTable` reads
// the table itself, not through its key index, which may be the damaged part.
int SqlitePrefs::ReadRows(sqlite3* db, bool scanTable, Values& values) const {
	const SqliteStatement select(db, scanTable ? "SELECT key, kind, int_value, text_value FROM prefs NOT INDEXED"
											   : "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key");
	if (!select.Ok())
		return IsDamage(select.PrepareResult()) ? select.PrepareResult() : NoTable;
	int result = SQLITE_ROW;
	while ((result = sqlite3_step(select.Get())) == SQLITE_ROW) {
		sqlite3_stmt* row = select.Get();
		std::string key = ColumnText(row, 0);
		const int kind = sqlite3_column_int(row, 1);
		const int intType = sqlite3_column_type(row, 2);
		const int textType = sqlite3_column_type(row, 3);
		const sqlite3_int64 number = sqlite3_column_int64(row, 2);
		if (kind == KindInt && intType == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX)
			values.insert_or_assign(std::move(key), PrefValue(static_cast<int>(number)));
		else if (kind == KindText && (textType == SQLITE_TEXT || textType == SQLITE_BLOB))
			values.insert_or_assign(std::move(key), PrefValue(ColumnText(row, 3)));
		else
			// The row stays in the file until the game writes the key again.
			Say("the preference store " + Quoted(_file) + " holds an unreadable value under '" + key +
				"'; the game uses the default for it");
	}
	return result;
}

void SqlitePrefs::Load() {
	const int result = ReadRows(_db.get(), false, _values);
	if (result == SQLITE_DONE)
		return;
	if (IsDamage(result)) {
		SetAside("its pages are damaged (" + std::string(sqlite3_errmsg(_db.get())) + ")");
		return;
	}
	// No table at all is a new file whose table is made at the first write.
	if (result != NoTable)
		Say("the preference store " + Quoted(_file) + " could not be read to the end (" + sqlite3_errmsg(_db.get()) +
			"); the values read so far are used");
}

bool SqlitePrefs::IsDamage(int result) {
	return (result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB;
}

// Damage met while the game runs (a read or a write said the file is
// malformed) is handled as if it had been found at open: the file goes aside
// with its log, and a new one starts from every value this session knows: those
// read so far and those written since.
void SqlitePrefs::SetAside(const std::string& problem) {
	sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
	_upsert = SqliteStatement();
	_db.reset();
	if (++_setAsideCount > MaxSetAside) {
		Say("the preference store " + Quoted(_file) + " is damaged again (" + problem +
			"); it is left as it is and this session's progress is not saved");
		_failing = true;
		return;
	}
	if (KeepAside(problem)) {
		Open();
		Flush();
	}
}

int SqlitePrefs::GetInt(std::string_view key, int defaultValue) const {
	const auto found = _values.find(key);
	if (found == _values.end())
		return defaultValue;
	const int* value = std::get_if<int>(&found->second);
	if (!value)
		ReportKind(key, "a text", "a number");
	return value ? *value : defaultValue;
}

std::string SqlitePrefs::GetString(std::string_view key) const {
	const auto found = _values.find(key);
	if (found == _values.end())
		return {};
	const std::string* value = std::get_if<std::string>(&found->second);
	if (!value)
		ReportKind(key, "a number", "a text");
	return value ? *value : std::string();
}

// A value of the other kind is not the player's progress as the game knows it: it
// is not used, and it stays in the file until the game writes the key again.
void SqlitePrefs::ReportKind(std::string_view key, const char* held, const char* asked) const {
	if (!_reportedKinds.emplace(key).second)
		return;
	Say("the preference store " + Quoted(_file) + " holds " + held + " under '" + std::string(key) + "' where " +
		asked + " is expected; the game uses the default for it");
}

bool SqlitePrefs::HasKey(std::string_view key) const {
	return _values.find(key) != _values.end();
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefs::All() const {
	return {_values.begin(), _values.end()};
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
	Store(key, PrefValue(value));
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
	Store(key, PrefValue(std::string(value)));
}

void SqlitePrefs::BeginStep() {
	_step.Begin();
}

void SqlitePrefs::EndStep() {
	if (_step.End())
		Flush();
}

void SqlitePrefs::Tidy() {
	if (_step.Inside())
		return;
	Flush();
	Fold();
}

void SqlitePrefs::Store(std::string_view key, PrefValue value) {
	const auto stored = _values.insert_or_assign(std::string(key), std::move(value)).first;
	std::erase(_queue, stored->first);
	_queue.push_back(stored->first);
	if (!_step.Inside())
		Flush();
}

// Writes every key whose latest value is not yet in the file, in one
// transaction: normally the one write just made or the writes of one step, after
// a failure also those held back. A full disk may be only the log's fault: it is
// folded back into the file, which frees its pages, and the write tried again.
void SqlitePrefs::Flush() {
	if (!_db || _queue.empty())
		return;
	int result = WriteQueue();
	if ((result & 0xff) == SQLITE_FULL) {
		Fold();
		result = WriteQueue();
	}
	if (result == SQLITE_OK) {
		if (_failing)
			Say("the preference store " + Quoted(_file) + " takes writes again; every value held back is saved");
		_failing = false;
		_queue.clear();
		return;
	}
	if (IsDamage(result)) {
		// Every unsaved key goes into the new file.
		SetAside("a write of '" + _queue.back() + "' found it damaged (" + sqlite3_errmsg(_db.get()) + ")");
		return;
	}
	_failing = true;
	ReportWriteFailure(result, _queue.back());
}

int SqlitePrefs::WriteQueue() {
	if (!Prepare())
		return _prepareFailure;
	const int began = sqlite3_exec(_db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
	if (began != SQLITE_OK)
		return began;
	int result = SQLITE_OK;
	for (const std::string& key : _queue) {
		result = Upsert(key, _values.at(key));
		if (result != SQLITE_DONE)
			break;
		result = SQLITE_OK;
	}
	if (result == SQLITE_OK)
		result = sqlite3_exec(_db.get(), "COMMIT", nullptr, nullptr, nullptr);
	if (result != SQLITE_OK && !sqlite3_get_autocommit(_db.get()))
		sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
	return result;
}

int SqlitePrefs::Upsert(const std::string& key, const PrefValue& value) const {
	sqlite3_stmt* statement = _upsert.Get();
	sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
	if (const int* number = std::get_if<int>(&value)) {
		sqlite3_bind_int(statement, 2, KindInt);
		sqlite3_bind_int(statement, 3, *number);
		sqlite3_bind_null(statement, 4);
	} else {
		const std::string& text = std::get<std::string>(value);
		sqlite3_bind_int(statement, 2, KindText);
		sqlite3_bind_null(statement, 3);
		sqlite3_bind_text(statement, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
	}
	const int result = sqlite3_step(statement);
	_upsert.Reset();
	return result;
}

// Folds the log back into the file and cuts it to nothing.
void SqlitePrefs::Fold() {
	if (_db)
		sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqlitePrefs::ReportWriteFailure(int result, const std::string& key) {
	const int primary = result & 0xff;
	if (!_reportedFailures.insert(primary).second)
		return;
	Say("cannot save '" + key + "' to the preference store " + Quoted(_file) + " (" + sqlite3_errstr(result) +
		": " + sqlite3_errmsg(_db.get()) + "); the game goes on, keeps this session's values in memory and saves them when it can");
}

}  // namespace quillrow
