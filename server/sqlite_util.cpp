/*
 * Opens a SQLite connection and wraps prepared statements so that the stores need not handle
 * SQLite's result codes themselves. Failures while opening are thrown as StoreError, Exec reports
 * them as false, and a Statement that failed to prepare turns binding and stepping into no-ops.
 * Parameters are bound before the first Step, and columns are read only after Step returned true.
 * Statements must be destroyed before their connection is closed.
 */
#include "server/sqlite_util.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "server/account_store.h"

namespace gomoku::server {

namespace {
constexpr int kBusyTimeoutMs = 5000;
}

sqlite3* OpenDatabase(const std::string& path) {
  if (path != ":memory:") {
    // The file holds password hashes: made readable by this user alone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot open the database " + path);
    ::close(fd);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite may hand back a handle even when opening fails; the message belongs to it, so it is
    // copied before the close.
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError("cannot open the database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  Exec(db, "PRAGMA journal_mode=WAL");
  return db;
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// SQLite copies the text, so the argument may go before Step.
void Statement::Bind(int index, const std::string& text) {
  if (stmt_)
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::Bind(int index, int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
}

bool Statement::Step() {
  if (!stmt_) return false;
  const int rc = sqlite3_step(stmt_);
  done_ = rc == SQLITE_DONE;
  return rc == SQLITE_ROW;
}

std::string Statement::Text(int column) const {
  // The text is fetched before its byte count, which then refers to the UTF-8 form; a NULL column
  // gives an empty string.
  const auto* text = sqlite3_column_text(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

}  // namespace gomoku::server
