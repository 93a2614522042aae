#pragma once
// One prepared statement; bind(...) takes the values in parameter order.
#include <sqlite3.h>

#include <string>

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  template <typename... Values>
  Statement& bind(const Values&... values) {
    int index = 0;
    (bindOne(++index, values), ...);
    return *this;
  }
  // True while a row is available.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  long long integer(int column) const;
  std::string text(int column) const;

 private:
  void bindOne(int index, long long v);
  void bindOne(int index, int v) { bindOne(index, static_cast<long long>(v)); }
  void bindOne(int index, const std::string& v);
  void bindOne(int index, const char* v) { bindOne(index, std::string(v)); }
  void check(int rc) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};
