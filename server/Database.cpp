/*
 * Owns one SQLite connection and turns failures of opening and of fixed SQL into DatabaseError.
 */
#include "server/Database.h"

#include "server/Statement.h"

Database::Database(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails. It is closed here because a
    // throwing constructor never reaches the destructor.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("cannot open the database: " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA foreign_keys=ON");
  // With WAL a commit stays atomic and durable across crashes of the process.
  exec("PRAGMA synchronous=NORMAL");
}

// Statements must be finalized first, or SQLite refuses to close.
Database::~Database() { sqlite3_close(db_); }

void Database::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown";
    // SQLite allocated this text, so it is freed after copying.
    sqlite3_free(error);
    throw DatabaseError(message);
  }
}

Statement Database::prepare(const char* sql) { return Statement(db_, sql); }

long long Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
