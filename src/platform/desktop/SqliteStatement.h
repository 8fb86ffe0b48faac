#pragma once
// A prepared SQLite statement that finalises itself.
//
// The preference store keeps its statements prepared for the life of the
// connection; this owner makes sure each is finalised exactly once and before the
// connection closes (declare it after the connection it belongs to).

#include <sqlite3.h>

#include <string_view>

namespace quillrow {

class SqliteStatement {
public:
	SqliteStatement() = default;
	// Prepares `sql` on `db`; check Ok() or PrepareResult() afterwards.
	SqliteStatement(sqlite3* db, std::string_view sql);
	SqliteStatement(SqliteStatement&& other) noexcept;
	SqliteStatement& operator=(SqliteStatement&& other) noexcept;
	SqliteStatement(const SqliteStatement&) = delete;
	SqliteStatement& operator=(const SqliteStatement&) = delete;
	~SqliteStatement();

	bool Ok() const { return _statement != nullptr; }
	int PrepareResult() const { return _prepareResult; }
	sqlite3_stmt* Get() const { return _statement; }

	// Makes the statement ready to run again with new values.
	void Reset() const;

private:
	sqlite3_stmt* _statement = nullptr;
	int _prepareResult = SQLITE_MISUSE;
};

}  // namespace quillrow
