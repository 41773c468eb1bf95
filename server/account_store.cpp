/*
 * Keeps player accounts in an SQLite table, one row per uid. Outside, a uid is a string; UidNumber
 * turns it into the stored integer, and Read turns the row back into an Account. Find and
 * FindChannel both go through FindWhere, while Create inserts a row and Save updates an existing
 * one. These operations share one connection and take mutex_ around their statements, so the class
 * can be called from several threads.
 */
#include "server/account_store.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "server/sqlite_util.h"

namespace gomoku::server {

namespace {

// uids are numbers (the clients parse some of them as integers), counted
// from kFirstUid so every one has six digits or more.
constexpr int64_t kFirstUid = 100000;

// Runs at each opening, so it must do no harm to existing data; IF NOT EXISTS also means that a
// column added here does not reach a table already made. The index allows one account per channel
// type and id, but any number of accounts with an empty id.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  uid INTEGER PRIMARY KEY,
  pass_hash TEXT NOT NULL,
  channel_type TEXT NOT NULL DEFAULT '',
  channel_id TEXT NOT NULL DEFAULT '',
  nick_name TEXT NOT NULL,
  head INTEGER NOT NULL DEFAULT 0,
  birthday TEXT NOT NULL DEFAULT '',
  integral INTEGER NOT NULL DEFAULT 0,
  win INTEGER NOT NULL DEFAULT 0,
  total INTEGER NOT NULL DEFAULT 0,
  experience INTEGER NOT NULL DEFAULT 0,
  single_rounds TEXT NOT NULL DEFAULT '[0,0,0,0,0]',
  single_wins TEXT NOT NULL DEFAULT '[0,0,0,0,0]'
);
CREATE UNIQUE INDEX IF NOT EXISTS accounts_channel ON accounts(channel_type, channel_id)
  WHERE channel_id != '';
)sql";

// Read picks the values by position, so a change of order here must be made there too.
constexpr const char* kColumns =
    "uid, pass_hash, channel_type, channel_id, nick_name, head, birthday, integral, win, total, "
    "experience, single_rounds, single_wins";

std::string Row(const std::array<int, kAiLevels>& values) { return nlohmann::json(values).dump(); }

// Damaged text costs the counts but raises no error: parsing without exceptions yields a
// non-array, which leaves zeros. Entries are taken one by one, so [4,"x",2] becomes 4, 0, 2 and
// then zeros, and surplus entries are ignored.
std::array<int, kAiLevels> ReadRow(const std::string& text) {
  std::array<int, kAiLevels> values{};
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_array())
    for (size_t i = 0; i < values.size() && i < parsed.size(); ++i)
      if (parsed[i].is_number_integer()) values[i] = parsed[i].get<int>();
  return values;
}

Account Read(const Statement& st) {
  Account a;
  a.uid = std::to_string(st.Int(0));
  a.passHash = st.Text(1);
  a.channelType = st.Text(2);
  a.channelId = st.Text(3);
  a.nickName = st.Text(4);
  a.head = static_cast<int>(st.Int(5));
  a.birthday = st.Text(6);
  a.integral = static_cast<int>(st.Int(7));
  a.win = static_cast<int>(st.Int(8));
  a.total = static_cast<int>(st.Int(9));
  a.experience = static_cast<int>(st.Int(10));
  a.singleRounds = ReadRow(st.Text(11));
  a.singleWins = ReadRow(st.Text(12));
  return a;
}

// The uid as the number it is stored under; 0 for anything else.
int64_t UidNumber(const std::string& uid) {
  // Eighteen digits stay below 10^18, which fits an int64_t, so the loop cannot overflow. Leading
  // zeros are accepted and dropped.
  if (uid.empty() || uid.size() > 18) return 0;
  int64_t n = 0;
  for (char c : uid) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

SqliteAccountStore::SqliteAccountStore(const std::string& path) : db_(OpenDatabase(path)) {
  if (!Exec(db_, kSchema)) {
    // The message belongs to the connection, so it is copied before the close. The destructor does
    // not run when a constructor throws, so the close has to happen here.
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw StoreError("cannot prepare the accounts: " + why);
  }
}

SqliteAccountStore::~SqliteAccountStore() { sqlite3_close(db_); }

// The uid is picked inside the INSERT itself: one above the highest, or 100001 in an empty table,
// where MAX is null. Win counts, points and birthday are not taken from account but start at the
// schema's defaults. On failure, such as a channel already in use, account keeps its uid.
bool SqliteAccountStore::Create(Account& account) {
  std::lock_guard lock(mutex_);
  Statement st(db_,
               "INSERT INTO accounts (uid, pass_hash, channel_type, channel_id, nick_name, head) "
               "VALUES ((SELECT COALESCE(MAX(uid), ?1) + 1 FROM accounts), ?2, ?3, ?4, ?5, ?6) "
               "RETURNING uid");
  st.Bind(1, kFirstUid);
  st.Bind(2, account.passHash);
  st.Bind(3, account.channelType);
  st.Bind(4, account.channelId);
  st.Bind(5, account.nickName);
  st.Bind(6, static_cast<int64_t>(account.head));
  if (!st.Step()) return false;
  account.uid = std::to_string(st.Int(0));
  return true;
}

// where becomes part of the SQL text, so it must be fixed text from the code, with the values
// passed through ?1 and ?2. Both are bound on each call, so a clause has to use both.
std::optional<Account> SqliteAccountStore::FindWhere(const char* where, const std::string& a,
                                                     const std::string& b) {
  std::lock_guard lock(mutex_);
  const std::string sql = std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where;
  Statement st(db_, sql.c_str());
  st.Bind(1, a);
  st.Bind(2, b);
  if (!st.Step()) return std::nullopt;
  return Read(st);
}

std::optional<Account> SqliteAccountStore::Find(const std::string& uid) {
  const int64_t n = UidNumber(uid);
  if (n == 0) return std::nullopt;
  // The number is bound as text, hence the CAST; the ?2 term gives the second parameter a place.
  return FindWhere("uid = CAST(?1 AS INTEGER) AND ?2 = ''", std::to_string(n), "");
}

std::optional<Account> SqliteAccountStore::FindChannel(const std::string& type,
                                                       const std::string& id) {
  // Accounts without a channel have an empty id, and many may share it, so a lookup by it would
  // pick an arbitrary one.
  if (id.empty()) return std::nullopt;
  return FindWhere("channel_type = ?1 AND channel_id = ?2", type, id);
}

// Updates an existing account and leaves its channel type and id as they are; a change to those in
// a is not stored.
bool SqliteAccountStore::Save(const Account& a) {
  const int64_t n = UidNumber(a.uid);
  if (n == 0) return false;
  std::lock_guard lock(mutex_);
  Statement st(db_,
               "UPDATE accounts SET pass_hash = ?2, nick_name = ?3, head = ?4, birthday = ?5, "
               "integral = ?6, win = ?7, total = ?8, experience = ?9, single_rounds = ?10, "
               "single_wins = ?11 WHERE uid = ?1");
  st.Bind(1, n);
  st.Bind(2, a.passHash);
  st.Bind(3, a.nickName);
  st.Bind(4, static_cast<int64_t>(a.head));
  st.Bind(5, a.birthday);
  st.Bind(6, static_cast<int64_t>(a.integral));
  st.Bind(7, static_cast<int64_t>(a.win));
  st.Bind(8, static_cast<int64_t>(a.total));
  st.Bind(9, static_cast<int64_t>(a.experience));
  st.Bind(10, Row(a.singleRounds));
  st.Bind(11, Row(a.singleWins));
  st.Step();
  // Both tests are needed: an unknown uid completes normally but changes 0 rows, and after a
  // failed step the count could be that of an earlier statement. The count belongs to the
  // connection, so it is read while the lock is held.
  return st.Done() && sqlite3_changes(db_) == 1;
}

}  // namespace gomoku::server
