/*
 * Keeps login tokens in one SQLite table that maps a token's digest to its uid and expiry. Issue
 * clears out expired rows and inserts the new one; Resolve digests the presented token the same
 * way and looks for a row still in date. Both hold the mutex while they use the shared connection,
 * and the time comes from the caller in seconds.
 */
#include "server/token_store.h"

#include <sqlite3.h>

#include "server/account_store.h"
#include "server/credentials.h"
#include "server/sqlite_util.h"

namespace gomoku::server {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS tokens (
  digest TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  expires INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tokens_expires ON tokens(expires);
)sql";

// A token is 32 hex digits; anything else is refused before the database.
bool WellFormed(const std::string& token) {
  if (token.size() != 32) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

SqliteTokenStore::SqliteTokenStore(const std::string& path, int64_t lifetimeSeconds)
    : db_(OpenDatabase(path)), lifetime_(lifetimeSeconds) {
  if (!Exec(db_, kSchema)) {
    // The destructor does not run when a constructor throws, so the connection is closed here,
    // after its message is copied.
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw StoreError("cannot prepare the tokens: " + why);
  }
}

SqliteTokenStore::~SqliteTokenStore() { sqlite3_close(db_); }

std::string SqliteTokenStore::Issue(const std::string& uid, int64_t nowSeconds) {
  const std::string token = NewToken();
  std::lock_guard lock(mutex_);
  {
    Statement sweep(db_, "DELETE FROM tokens WHERE expires <= ?1");
    sweep.Bind(1, nowSeconds);
    sweep.Step();
  }
  Statement st(db_, "INSERT INTO tokens (digest, uid, expires) VALUES (?1, ?2, ?3)");
  st.Bind(1, TokenDigest(token));
  st.Bind(2, uid);
  // With a lifetime of 60, a token issued at 1000 gets expiry 1060: it resolves at 1059, while at
  // 1060 Resolve refuses it and a sweep deletes it.
  st.Bind(3, nowSeconds + lifetime_);
  st.Step();
  return st.Done() ? token : std::string();
}

std::optional<std::string> SqliteTokenStore::Resolve(const std::string& token, int64_t nowSeconds) {
  if (!WellFormed(token)) return std::nullopt;
  std::lock_guard lock(mutex_);
  Statement st(db_, "SELECT uid FROM tokens WHERE digest = ?1 AND expires > ?2");
  st.Bind(1, TokenDigest(token));
  st.Bind(2, nowSeconds);
  if (!st.Step()) return std::nullopt;
  return st.Text(0);
}

}  // namespace gomoku::server
