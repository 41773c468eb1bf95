#include "platform/kv_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace gomoku {

namespace {

namespace fs = std::filesystem;

// "GMKU": marks a database file as our store.
constexpr int kApplicationId = 0x474D4B55;
constexpr int kSchemaVersion = 1;

// The files SQLite keeps beside a database, moved together with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Resets a statement and drops its bound values when leaving a scope, so no
// statement keeps a pointer to a caller's text or holds a read open.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementScope() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// sqlite3_bind_text binds NULL for a null pointer; an empty view is still text.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "",
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp(const Clock& clock) {
  const std::time_t t = static_cast<std::time_t>(clock.UnixMillis() / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* side : kSideFiles)
    if (fs::exists(base + side, ec)) return true;
  return false;
}

// Renames path (and its side files) to a name no file has yet. Returns the new
// name, or empty with why set.
std::string MoveAside(const std::string& path, const Clock& clock, std::string& why) {
  const std::string stem = path + ".corrupt-" + UtcStamp(clock);
  std::string target = stem;
  for (int n = 2; AnyExists(target); ++n) target = stem + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    why = "renaming it failed: " + ec.message();
    return {};
  }
  for (const char* side : kSideFiles) {
    const std::string from = path + side;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target + side, ec);
    if (ec) {
      // A journal left beside a fresh file would be replayed into it.
      why = "renaming its journal " + from + " failed: " + ec.message();
      return {};
    }
  }
  return target;
}

// True for a missing or empty file (a store yet to be made) and for a file
// that starts with SQLite's header.
bool LooksLikeDatabase(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // and its NUL: 16 bytes
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  char head[sizeof kHeader] = {};
  in.read(head, sizeof head);
  if (in.gcount() == 0) return true;
  return in.gcount() == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0;
}

}  // namespace

std::string KvStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gomoku/prefs.sqlite3";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/gomoku/prefs.sqlite3";
  return {};
}

std::shared_ptr<KvStore> KvStore::InMemory() {
  return Open(kMemory);
}

std::shared_ptr<KvStore> KvStore::Open(const std::string& path, const Clock& clock) {
  std::shared_ptr<KvStore> store(new KvStore);
  std::string why;
  std::string problem;

  if (path.empty()) {
    problem =
        "No place was given for the saved settings; they will not be kept after this session.";
  } else {
    const OpenResult result = store->TryOpen(path, why);
    if (result == OpenResult::kOk) return store;
    store->Close();

    if (result == OpenResult::kUnreadable) {
      std::string move_why;
      const std::string aside = MoveAside(path, clock, move_why);
      if (aside.empty()) {
        problem =
            "The saved settings in " + path + " could not be read (" + why +
            ") and could not be moved aside (" + move_why +
            "); the file was left untouched and settings will not be kept after this session.";
      } else {
        std::string reopen_why;
        if (store->TryOpen(path, reopen_why) == OpenResult::kOk) {
          store->problem_ = "The saved settings in " + path + " could not be read (" + why +
                            "); the file was moved to " + aside +
                            " and the game started with new settings.";
          return store;
        }
        store->Close();
        problem = "The saved settings in " + path + " could not be read (" + why +
                  "); the file was moved to " + aside + ", but a new file could not be started (" +
                  reopen_why + "); settings will not be kept after this session.";
      }
    } else {
      problem = "The saved settings in " + path + " could not be opened (" + why +
                "); the file was left untouched and settings will not be kept after this session.";
    }
  }

  std::string memory_why;
  if (store->TryOpen(kMemory, memory_why) != OpenResult::kOk) {
    problem += " No store in memory could be made either (" + memory_why + ").";
  }
  store->problem_ = problem;
  return store;
}

KvStore::~KvStore() {
  Close();
}

void KvStore::Close() {
  for (sqlite3_stmt** stmt : {&get_, &put_, &del_, &del_all_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  wal_ = false;
}

KvStore::OpenResult KvStore::TryOpen(const std::string& path, std::string& why) {
  path_ = path;
  const bool memory = path == kMemory;
  if (!memory) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
      why = "its folder could not be made: " + ec.message();
      return OpenResult::kCannotOpen;
    }
  }

  // SQLite would tidy up the journal of a file it cannot read, so a file that
  // is plainly not a database is never handed to it.
  if (!memory && !LooksLikeDatabase(path)) {
    why = "it is not a database file";
    return OpenResult::kUnreadable;
  }

  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::kUnreadable : OpenResult::kCannotOpen;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  // Runs one statement and collects its first column as text, row by row.
  auto query = [&](const char* sql, std::vector<std::string>& rows) -> int {
    sqlite3_stmt* stmt = nullptr;
    int r = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    while (r == SQLITE_OK && (r = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      r = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };
  auto fail = [&](int r, const char* what) {
    why = std::string(what) + ": " + sqlite3_errmsg(db_);
    return IsDamage(r) ? OpenResult::kUnreadable : OpenResult::kCannotOpen;
  };

  std::vector<std::string> check;
  if ((rc = query("PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, "checking it failed");
  if (check.empty() || check[0] != "ok") {
    why = "the database is damaged: " + (check.empty() ? std::string("no answer") : check[0]);
    return OpenResult::kUnreadable;
  }

  std::vector<std::string> objects, app_id, version;
  if ((rc = query("SELECT name FROM sqlite_schema", objects)) != SQLITE_OK ||
      (rc = query("PRAGMA application_id", app_id)) != SQLITE_OK ||
      (rc = query("PRAGMA user_version", version)) != SQLITE_OK)
    return fail(rc, "reading its layout failed");

  const bool ours = !app_id.empty() && app_id[0] == std::to_string(kApplicationId);
  if (objects.empty() && !ours) {
    if (!Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
        !Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str()) ||
        !Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) {
      why = "making its table failed: " + problem_;
      problem_.clear();
      return OpenResult::kCannotOpen;
    }
  } else {
    if (!ours) {
      why = "it is not a settings file of this game";
      return OpenResult::kUnreadable;
    }
    if (!version.empty() && std::atoi(version[0].c_str()) > kSchemaVersion) {
      why = "it was written by a newer version of the game";
      return OpenResult::kCannotOpen;
    }
    std::vector<std::string> columns;
    if ((rc = query("SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns)) !=
        SQLITE_OK)
      return fail(rc, "reading its layout failed");
    if (columns != std::vector<std::string>{"key", "value"}) {
      why = "its table of settings is missing or has another layout";
      return OpenResult::kUnreadable;
    }
  }

  if (!memory) {
    std::vector<std::string> mode;
    if ((rc = query("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
      return fail(rc, "switching to the WAL journal failed");
    wal_ = !mode.empty() && mode[0] == "wal";
    // With WAL, each commit reaches the OS before the call returns and Save()
    // syncs a checkpoint; without it, every commit is synced on its own.
    if (!Exec(wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) {
      why = problem_;
      problem_.clear();
      return OpenResult::kCannotOpen;
    }
  }

  get_ = Prepare("SELECT value FROM prefs WHERE key = ?1");
  put_ = Prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
  del_ = Prepare("DELETE FROM prefs WHERE key = ?1");
  del_all_ = Prepare("DELETE FROM prefs");
  if (!get_ || !put_ || !del_ || !del_all_) {
    why = problem_;
    problem_.clear();
    return OpenResult::kCannotOpen;
  }
  return OpenResult::kOk;
}

sqlite3_stmt* KvStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    NoteSqliteProblem("preparing a statement failed");
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return stmt;
}

bool KvStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    problem_ = std::string(sql) + " failed: " + (error ? error : "unknown error");
    sqlite3_free(error);
    return false;
  }
  return true;
}

void KvStore::NoteSqliteProblem(const char* what) {
  problem_ = std::string(what) + " in the settings store " + path_ + ": " +
             (db_ ? sqlite3_errmsg(db_) : "the store is closed");
}

bool KvStore::FindRow(std::string_view key) {
  if (!get_) return false;
  BindText(get_, 1, key);
  const int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) NoteSqliteProblem("reading a setting failed");
  return false;
}

bool KvStore::RunWrite(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    NoteSqliteProblem("writing a setting failed");
    return false;
  }
  return true;
}

int32_t KvStore::GetInt(std::string_view key, int32_t default_value) {
  if (!get_) return default_value;
  StatementScope scope(get_);
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return default_value;
  const int64_t v = sqlite3_column_int64(get_, 0);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return default_value;
  return static_cast<int32_t>(v);
}

float KvStore::GetFloat(std::string_view key, float default_value) {
  if (!get_) return default_value;
  StatementScope scope(get_);
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_FLOAT) return default_value;
  return static_cast<float>(sqlite3_column_double(get_, 0));
}

std::string KvStore::GetString(std::string_view key, std::string_view default_value) {
  if (!get_) return std::string(default_value);
  StatementScope scope(get_);
  if (!FindRow(key) || sqlite3_column_type(get_, 0) != SQLITE_TEXT)
    return std::string(default_value);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
}

bool KvStore::HasKey(std::string_view key) {
  if (!get_) return false;
  StatementScope scope(get_);
  return FindRow(key);
}

bool KvStore::SetInt(std::string_view key, int32_t value) {
  if (!put_) return false;
  StatementScope scope(put_);
  BindText(put_, 1, key);
  sqlite3_bind_int64(put_, 2, value);
  return RunWrite(put_);
}

bool KvStore::SetFloat(std::string_view key, float value) {
  if (!put_) return false;
  StatementScope scope(put_);
  BindText(put_, 1, key);
  sqlite3_bind_double(put_, 2, static_cast<double>(value));
  return RunWrite(put_);
}

bool KvStore::SetString(std::string_view key, std::string_view value) {
  if (!put_) return false;
  StatementScope scope(put_);
  BindText(put_, 1, key);
  BindText(put_, 2, value);
  return RunWrite(put_);
}

bool KvStore::DeleteKey(std::string_view key) {
  if (!del_) return false;
  StatementScope scope(del_);
  BindText(del_, 1, key);
  return RunWrite(del_);
}

bool KvStore::DeleteAll() {
  if (!del_all_) return false;
  StatementScope scope(del_all_);
  return RunWrite(del_all_);
}

bool KvStore::Save() {
  if (!db_) return false;
  if (!wal_) return true;  // in memory, or every commit is already synced
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &stmt, nullptr) != SQLITE_OK) {
    NoteSqliteProblem("saving the settings failed");
    sqlite3_finalize(stmt);
    return false;
  }
  const int rc = sqlite3_step(stmt);
  const bool done = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0;
  if (!done) {
    if (rc == SQLITE_ROW)
      problem_ = "saving the settings in " + path_ + " failed: the file is busy";
    else
      NoteSqliteProblem("saving the settings failed");
  }
  sqlite3_finalize(stmt);
  return done;
}

}  // namespace gomoku
