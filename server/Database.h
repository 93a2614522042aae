#pragma once
// A thin SQLite connection: every value reaches SQL through bound parameters.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

class Statement;

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  // Opens (creating when missing) with WAL and foreign keys on.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // For fixed SQL without values only (schema, transactions).
  void exec(const char* sql);
  Statement prepare(const char* sql);
  long long lastInsertId() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};
