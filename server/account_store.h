// AccountStore: the server's accounts and their statistics, behind a narrow
// interface (SqliteAccountStore keeps them in an SQLite file; a shared
// database can take its place without the services noticing).
//
// An account is a numeric uid (text), its password's Argon2id hash, the
// platform account it belongs to (channel type and id, empty for a device
// account), its nickname and head picture, the birthday of its real-name
// record, its online score and games, and its games against the AI per level.
//
//   Create(account)              // new uid given to account.uid; false on a storage failure
//   Find(uid)                    // the account, or nullopt
//   FindChannel(type, id)        // the account of a platform account, or nullopt
//   Save(account)                // writes every field of an existing account
//   SqliteAccountStore(path)     // opens or creates the file (throws StoreError)
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace gomoku::server {

inline constexpr int kAiLevels = 5;

struct Account {
  std::string uid;
  std::string passHash;
  std::string channelType, channelId;
  std::string nickName;
  int head = 0;
  std::string birthday;  // "YYYY-MM-DD", empty without a real-name record
  int integral = 0;      // the online score
  int win = 0, total = 0;
  int experience = 0;
  std::array<int, kAiLevels> singleRounds{};  // games against the AI per level
  std::array<int, kAiLevels> singleWins{};
};

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AccountStore {
 public:
  virtual ~AccountStore() = default;
  virtual bool Create(Account& account) = 0;
  virtual std::optional<Account> Find(const std::string& uid) = 0;
  virtual std::optional<Account> FindChannel(const std::string& type, const std::string& id) = 0;
  virtual bool Save(const Account& account) = 0;
};

// The accounts in one SQLite file; safe to call from several threads.
class SqliteAccountStore final : public AccountStore {
 public:
  explicit SqliteAccountStore(const std::string& path);
  ~SqliteAccountStore() override;
  SqliteAccountStore(const SqliteAccountStore&) = delete;
  SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

  bool Create(Account& account) override;
  std::optional<Account> Find(const std::string& uid) override;
  std::optional<Account> FindChannel(const std::string& type, const std::string& id) override;
  bool Save(const Account& account) override;

 private:
  std::optional<Account> FindWhere(const char* sql, const std::string& a, const std::string& b);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace gomoku::server
