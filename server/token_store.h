// TokenStore: the login tokens the server has issued, each naming a uid until
// it expires, behind a narrow interface (SqliteTokenStore keeps them in the
// server's SQLite file, so a restart keeps the valid ones).
//
// A token is stored under its digest only; expired tokens are refused and
// swept when new ones are issued.
//
//   Issue(uid, nowSeconds)        // a new token (32 hex digits), valid for the store's lifetime
//   Resolve(token, nowSeconds)    // the uid of a valid token, or nullopt
//   SqliteTokenStore(path, lifetimeSeconds)
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace gomoku::server {

class TokenStore {
 public:
  virtual ~TokenStore() = default;
  // Empty when the token could not be kept.
  virtual std::string Issue(const std::string& uid, int64_t nowSeconds) = 0;
  virtual std::optional<std::string> Resolve(const std::string& token, int64_t nowSeconds) = 0;
};

class SqliteTokenStore final : public TokenStore {
 public:
  SqliteTokenStore(const std::string& path, int64_t lifetimeSeconds);
  ~SqliteTokenStore() override;
  SqliteTokenStore(const SqliteTokenStore&) = delete;
  SqliteTokenStore& operator=(const SqliteTokenStore&) = delete;

  std::string Issue(const std::string& uid, int64_t nowSeconds) override;
  std::optional<std::string> Resolve(const std::string& token, int64_t nowSeconds) override;

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  int64_t lifetime_;
};

}  // namespace gomoku::server
