// LoginService: the login server's answers, without sockets. It creates
// accounts (quick start, platform accounts), checks a uid and password,
// issues the login token and the hall's address, and keeps the statistics of
// the games against the AI that a logged-in link synchronises.
//
// A link's state (LoginLink) is the uid it logged in as; statistics are taken
// only from a logged-in link. Every answer is a whole envelope text; a
// message it cannot take gives no answer and a reason for the log.
//
//   LoginService service(accounts, tokens, hallPrefix);
//   service.Handle(link, msgType, body, nowSeconds, &replies)   // "" when taken, else why not
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/message.h"
#include "server/account_store.h"
#include "server/token_store.h"

namespace gomoku::server {

struct LoginLink {
  std::string uid;  // empty until a login succeeded on the link
};

// "code" of "LOGIN_S2C".
inline constexpr int kLoginOk = 0;
inline constexpr int kLoginSystemError = 1;
inline constexpr int kLoginRefused = 2;
// Head pictures a player may have (0-based); a new account without one gets 0..2.
inline constexpr int kHeadCount = 4;

class LoginService {
 public:
  LoginService(AccountStore& accounts, TokenStore& tokens, std::string hallPrefix);

  std::string Handle(LoginLink& link, std::string_view msgType, const online::Json& body,
                     int64_t nowSeconds, std::vector<std::string>* replies);

 private:
  std::string QuickStart(LoginLink& link, const online::Json& body, int64_t now,
                         std::vector<std::string>* replies);
  std::string Login(LoginLink& link, const online::Json& body, int64_t now,
                    std::vector<std::string>* replies);
  std::string ChannelLogin(LoginLink& link, const online::Json& body, int64_t now,
                           std::vector<std::string>* replies);
  std::string Synchronize(LoginLink& link, const online::Json& body,
                          std::vector<std::string>* replies);
  // LOGIN_S2C for a logged-in account (pass is what the client keeps, sent back once).
  // A new account (a with its platform account, if any) with a fresh
  // password, its head and default nickname, and the answer of its first login.
  std::string CreateAndLogIn(LoginLink& link, Account a, int askedHead, int64_t now,
                             std::vector<std::string>* replies);
  std::string Success(LoginLink& link, const Account& account, const std::string& pass, int64_t now,
                      std::vector<std::string>* replies);

  AccountStore& accounts_;
  TokenStore& tokens_;
  std::string hallPrefix_;
};

// LOGIN_S2C with a failure code and nothing else.
std::string LoginFailure(int code);
// The head index a new account gets: the one asked for when it is a head, else 0..2 at random.
int NewHead(int asked);
// A new account's nickname.
std::string DefaultNickname(const std::string& uid);

}  // namespace gomoku::server
