// SqliteUtil: the server stores' shared handling of their SQLite file: opening
// it (created readable by the server's user alone, waiting for a busy lock,
// write-ahead journal) and one statement at a time with its parameters bound.
//
//   OpenDatabase(path)            // the open handle (throws StoreError)
//   Exec(db, sql)                 // a statement without results; false on an error
//   Statement st(db, sql);  st.Bind(i, text | int64);  st.Step();  st.Text(i), st.Int(i)
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace gomoku::server {

sqlite3* OpenDatabase(const std::string& path);
bool Exec(sqlite3* db, const char* sql);

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  void Bind(int index, const std::string& text);
  void Bind(int index, int64_t value);
  // True while a row is there; Done() tells a finished statement from an error.
  bool Step();
  bool Done() const { return done_; }
  std::string Text(int column) const;
  int64_t Int(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool done_ = false;
};

}  // namespace gomoku::server
