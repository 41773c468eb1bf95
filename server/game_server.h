// GameServer: the whole reference server in one object: it listens (ws, or
// wss with a certificate and key), runs a few threads over Boost.Asio, keeps
// the limits per address and per link, and routes each link: the login
// service, the hall (a valid token in the path) or a room (a valid token and
// a room the uid sits in). A token that is not valid gets "LOGIN_FAILURE_S2C"
// and the link is closed. Every "HEART_C2S" is answered with "HEART_S2C".
// One timer looks at the deadlines (matching, rooms, idle links) every tick.
// The login service's work (password hashing) runs on a pool of its own.
//
//   GameServer server(settings, log, clock);   // clock: Unix ms (default the system's)
//   server.Start();                            // throws on a bad address, certificate or store
//   server.Port(); server.PublicAddress();
//   server.Stop();                             // also on destruction
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/account_store.h"
#include "server/hall.h"
#include "server/link.h"
#include "server/login_service.h"
#include "server/room_registry.h"
#include "server/server_context.h"
#include "server/server_log.h"
#include "server/server_settings.h"
#include "server/token_store.h"

namespace gomoku::server {

class GameServer final : public LinkHandler {
 public:
  GameServer(ServerSettings settings, ServerLog& log, std::function<int64_t()> clock = {});
  ~GameServer() override;
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  void Start();
  void Stop();
  uint16_t Port() const { return port_; }
  const std::string& PublicAddress() const { return publicAddress_; }
  bool Tls() const { return tls_ != nullptr; }

  // LinkHandler
  int64_t NowMs() const override { return clock_(); }
  void OnOpen(const std::shared_ptr<Link>& link) override;
  void OnMessage(const std::shared_ptr<Link>& link, std::string_view text) override;
  void OnClosed(const std::shared_ptr<Link>& link) override;
  void OnLimit(const std::shared_ptr<Link>& link, std::string_view why) override;

 private:
  // A login link's state and the strand of its work on the login pool.
  struct LoginState {
    LoginLink login;
    boost::asio::strand<boost::asio::thread_pool::executor_type> strand;
  };

  void Accept();
  void ScheduleTick();
  void OnTick();
  void HandleLogin(const std::shared_ptr<Link>& link, LoginState& state, const std::string& type,
                   const online::Json& body);
  std::string Describe(const Link& link) const;

  ServerSettings settings_;
  ServerLog& log_;
  std::function<int64_t()> clock_;
  LinkLimits limits_;
  std::unique_ptr<boost::asio::io_context> io_;
  // Password hashing takes tens of milliseconds: the login work runs on a pool
  // of its own, so a burst of logins never holds up the links' threads.
  std::unique_ptr<boost::asio::thread_pool> loginPool_;
  std::unique_ptr<boost::asio::ssl::context> tls_;
  std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  std::unique_ptr<boost::asio::steady_timer> ticker_;
  std::unique_ptr<SqliteAccountStore> accounts_;
  std::unique_ptr<SqliteTokenStore> tokens_;
  std::unique_ptr<InMemoryRoomRegistry> rooms_;
  std::unique_ptr<ServerContext> ctx_;
  std::unique_ptr<LoginService> login_;
  std::unique_ptr<Hall> hall_;
  std::vector<std::thread> threads_;
  uint16_t port_ = 0;
  std::string publicAddress_;
  std::atomic<uint64_t> nextLinkId_{1};

  std::mutex linksMutex_;
  std::map<uint64_t, std::weak_ptr<Link>> links_;  // every open link, for the idle check
  std::map<uint64_t, std::shared_ptr<LoginState>> loginLinks_;
  std::map<std::string, int> perAddress_;  // open connections per address
  bool stopped_ = false;
};

}  // namespace gomoku::server
