/*
 * Each object holds one statement handle or null, and moves hand it over, so a single owner
 * finalises it.
 */
#include "platform/desktop/SqliteStatement.h"

#include <utility>

namespace quillrow {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
	// Empty SQL gives SQLITE_OK with a null handle, so Ok() is false there.
	_prepareResult =
		sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_statement, nullptr);
	if (_prepareResult != SQLITE_OK && _statement) {
		sqlite3_finalize(_statement);
		_statement = nullptr;
	}
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
	: _statement(std::exchange(other._statement, nullptr)), _prepareResult(other._prepareResult) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
	// Without this test, a self-move would keep the handle just finalised.
	if (this != &other) {
		sqlite3_finalize(_statement);
		_statement = std::exchange(other._statement, nullptr);
		_prepareResult = other._prepareResult;
	}
	return *this;
}

SqliteStatement::~SqliteStatement() {
	sqlite3_finalize(_statement);
}

void SqliteStatement::Reset() const {
	if (_statement) {
		// Resetting keeps bound values; clearing makes them NULL.
		sqlite3_reset(_statement);
		sqlite3_clear_bindings(_statement);
	}
}

}  // namespace quillrow
