/*
 * Runs one SQL text against SQLite: the constructor compiles it, bindOne fills its parameters,
 * step or run executes it, and integer and text read the current row. The result codes of
 * preparing, binding and stepping go through check, which throws DatabaseError on failure.
 */
#include "server/Statement.h"

#include "server/Database.h"

Statement::Statement(sqlite3* db, const char* sql) : db_(db) { check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)); }

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Leaves the source with a null handle, so its destructor finalizes nothing and the statement is
// released once.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

void Statement::check(int rc) const {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throw DatabaseError(sqlite3_errmsg(db_));
}

void Statement::bindOne(int index, long long v) { check(sqlite3_bind_int64(stmt_, index, v)); }

void Statement::bindOne(int index, const std::string& v) {
  check(sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  check(rc);
  return rc == SQLITE_ROW;
}

void Statement::run() {
  while (step()) {
  }
}

long long Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}
