// The device's key-value store: 32-bit integers, floats and texts under text
// keys, kept in one SQLite file (WAL journal).
//
// Every write is its own committed transaction, so a value is in the file as
// soon as the call returns and survives the process being killed. Save() also
// checkpoints the journal into the database file with fsync, so what was saved
// survives a power cut too.
//
// A file that is not a readable store of ours (not a database, damaged, or
// another program's tables) is never overwritten: it is renamed to
// "<file>.corrupt-<UTC time>" and a fresh store is started in its place. A file
// that cannot be opened at all (no permission, locked) is left alone and the
// store runs in memory for this session. Either way LastProblem() says what
// happened, so the game can tell the player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gomoku {

class KvStore {
 public:
  // The store of this user: $XDG_DATA_HOME/gomoku/prefs.sqlite3, or
  // $HOME/.local/share/gomoku/prefs.sqlite3 when XDG_DATA_HOME is unset or not
  // an absolute path. Empty when neither variable gives a place.
  static std::string DefaultPath();

  // Opens the store at path, creating the file and its folders as needed.
  // ":memory:" gives a store that lives only as long as the object. Never
  // returns null: on failure the result is an in-memory store whose
  // LastProblem() explains why. The clock stamps the name of a file moved aside.
  static std::shared_ptr<KvStore> Open(const std::string& path, const Clock& clock = Clock::Real());
  static std::shared_ptr<KvStore> InMemory();

  ~KvStore();
  KvStore(const KvStore&) = delete;
  KvStore& operator=(const KvStore&) = delete;

  // Setters return false when the write failed (LastProblem() tells why).
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // A missing key, or a value of another type under the key, reads as the
  // default; nothing is stored.
  int32_t GetInt(std::string_view key, int32_t default_value = 0);
  float GetFloat(std::string_view key, float default_value = 0.0f);
  std::string GetString(std::string_view key, std::string_view default_value = {});

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Makes every write so far durable on disk. True when it did.
  bool Save();

  // The file behind the store; ":memory:" when it lives in memory.
  const std::string& Path() const { return path_; }
  bool IsInMemory() const { return path_ == kMemory; }

  // The last problem met (opening, reading or writing), or empty.
  const std::string& LastProblem() const { return problem_; }
  void ClearProblem() { problem_.clear(); }

  static constexpr const char* kMemory = ":memory:";

 private:
  enum class OpenResult { kOk, kUnreadable, kCannotOpen };

  KvStore() = default;
  OpenResult TryOpen(const std::string& path, std::string& why);
  void Close();
  sqlite3_stmt* Prepare(const char* sql);
  bool Exec(const char* sql);
  // Finds the row of key; the statement is left on the row (or done).
  bool FindRow(std::string_view key);
  bool RunWrite(sqlite3_stmt* stmt);
  void NoteSqliteProblem(const char* what);

  std::string path_;
  std::string problem_;
  bool wal_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* del_all_ = nullptr;
};

}  // namespace gomoku
