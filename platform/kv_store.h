// The device's key-value store: 32-bit integers, floats and texts under text
// keys, kept in one SQLite file (WAL journal).
//
// Every write is its own committed transaction, so a value is in the file as
// soon as the call returns and survives the process being killed. Save() also
// checkpoints the journal into the database file with fsync, so what was saved
// survives a power cut too.
//
// Opening looks before it writes. The path must be a regular file or absent
// (a symlink counts as what it points to): a FIFO, socket, device or folder is
// refused without being opened, renamed or given files beside it. A file that
// is there is first checked through a read-only connection (or a private copy,
// when SQLite could not read it in place without making or replaying files
// beside it), so nothing is written to it, checkpointed into it or deleted
// beside it before it is known to be ours; only then is it opened for writing,
// and its own journal is replayed.
//
// A journal beside a store of ours that is not its own (another database's
// write-ahead log or rollback journal, a rollback journal beside a store that
// keeps a write-ahead log, a log whose header is garbage, or a journal that
// would leave the store unreadable when replayed) is moved aside before
// SQLite sees it, byte for byte, as "<file>.corrupt-<UTC time>-wal" (and
// "-shm", "-journal"), and the store is opened with its values. A file that
// is not a readable store of ours (not a database, damaged, another program's
// tables, or a journal left without its database) is never overwritten: it is
// renamed, byte for byte as it was and with its journal files, to
// "<file>.corrupt-<UTC time>" and a fresh store is started in its place. A
// new store is made in one transaction; two programs opening one folder's
// store take turns. A store that can be read but not written (a read-only
// file or folder, a full disk) keeps its values for reading; every write to
// it fails. A path that is no regular file, or a file that cannot be opened
// at all (no permission, locked, newer version), is left alone and the store
// runs in memory for this session; so does a new store that could not be
// made, which leaves no empty file or folder behind. So does Open("") (no
// place for the file is known). In each case LastProblem() says what
// happened and OpenOutcome() which of these it was, so the game can tell the
// player; a write that fails later says so too, and the first one of a store
// calls the handler set with SetWriteFailureHandler(). A disk that is full is
// called so. On a disk with no room for the log's index (32 KiB) the store
// is held by this program alone with the index in memory, so that the few
// pages its log needs still save.
//
// Operations: DefaultPath, Open, InMemory; SetInt/SetFloat/SetString,
// GetInt/GetFloat/GetString, HasKey, DeleteKey, DeleteAll; Save; Path,
// IsInMemory, IsReadOnly; LastProblem, ClearProblem; OpenOutcome, WasMovedAside,
// MovedAsideTo; SetWriteFailureHandler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
  // ":memory:" gives a store that lives only as long as the object; "" gives
  // one too, with a LastProblem() saying that settings will not be kept. Never
  // returns null: on failure the result is an in-memory store (or, for a file
  // that cannot be written, a read-only one) whose LastProblem() explains why.
  // The clock stamps the name of a file moved aside.
  static std::shared_ptr<KvStore> Open(const std::string& path, const Clock& clock = Clock::Real());
  static std::shared_ptr<KvStore> InMemory();

  ~KvStore();
  KvStore(const KvStore&) = delete;
  KvStore& operator=(const KvStore&) = delete;

  // Setters, DeleteKey, DeleteAll and Save return false when the write failed
  // (LastProblem() tells why).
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
  // True for a file that was opened for reading only: every write fails.
  bool IsReadOnly() const { return read_only_; }

  // The last problem met (opening, reading or writing), or empty.
  const std::string& LastProblem() const { return problem_; }
  void ClearProblem() { problem_.clear(); }

  // Called with a sentence for the player on the first write of this store
  // that fails (a setter, DeleteKey, DeleteAll or Save); later failures only
  // update LastProblem(). A failure before a handler is set uses up the call.
  void SetWriteFailureHandler(std::function<void(const std::string& why)> handler) {
    on_write_failure_ = std::move(handler);
  }

  // What opening did with the file, so that the game can tell the player.
  enum class Outcome {
    kOpened,             // opened as it was, or made where there was none
    kJournalMovedAside,  // journals beside it were not its own and were moved
                         // aside (MovedAsideTo() names them); its values are kept
    kMovedAside,         // it was no readable store of ours: it was moved to
                         // MovedAsideTo() and a new, empty store started in its place
    kReadOnly,           // it can only be read (IsReadOnly())
    kInMemory,           // nothing is kept after this session (IsInMemory());
                         // MovedAsideTo() is set when the file was moved aside first
  };
  Outcome OpenOutcome() const { return outcome_; }
  // True when the player's saved values were moved aside and the game starts
  // with none.
  bool WasMovedAside() const { return store_moved_; }
  // Where the file ("<file>.corrupt-<UTC time>") or its journals (that name
  // with "-wal", "-shm" or "-journal") were moved; empty when nothing was.
  const std::string& MovedAsideTo() const { return moved_to_; }

  static constexpr const char* kMemory = ":memory:";

 private:
  enum class OpenResult { kOk, kReadOnly, kUnreadable, kCannotOpen, kCannotMake };

  KvStore() = default;
  OpenResult TryOpen(const std::string& path, const Clock& clock, std::string& why);
  // Makes the table and marks of a new store in one transaction.
  bool MakeTable(std::string& why);
  bool OpenInMemory(std::string& why);
  // Opens a file judged fit for writing; fresh: it has no table yet.
  // With exclusive, the store is held by this program alone and its log's
  // index is kept in memory (for a disk with no room for the index).
  bool OpenForWriting(const std::string& path, bool fresh, bool exclusive, std::string& why);
  // Opens a store of ours that cannot be written, for reading its values.
  bool OpenForReading(const std::string& path, std::string& why);
  bool OpenConnection(const std::string& name, int flags, std::string& why);
  bool PrepareStatements(std::string& why);
  void Close();
  sqlite3_stmt* Prepare(const char* sql);
  bool Exec(const char* sql);
  // Finds the row of key; the statement is left on the row (or done).
  bool FindRow(std::string_view key);
  bool RunWrite(sqlite3_stmt* stmt);
  // Records a failed write and tells the handler about the first one.
  bool FailWrite(const std::string& reason);
  void NoteSqliteProblem(const char* what);

  std::string path_;
  std::string problem_;
  Outcome outcome_ = Outcome::kOpened;
  std::string moved_to_;
  bool store_moved_ = false;  // the file itself, not only its journals
  bool wal_ = false;
  bool read_only_ = false;
  bool write_failed_ = false;
  std::function<void(const std::string&)> on_write_failure_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* del_all_ = nullptr;
};

}  // namespace gomoku
