// LoginManager: the login client. It connects to the login server as soon as
// it is made, logs the player in with the chosen account (device or phone
// account, or a platform account), keeps the uid, password, nickname, head,
// token and hall address the server issues, synchronises the statistics of
// games against the AI, and then hands over to the hall client, which closes
// it once the hall link is open.
//
//   Connection ... StartConnect, Relogin, closeLoginConnect
//   Login ........ LoginByAccount, sendLoginMsg, LoginByPlatform,
//                  RegeistByAccount, checkDataInfo
//   Frame ........ FrameStep(dt), from the hall client's frame step
//
// Saved per account: "qx_wzq_save_uid" + account, "qx_wzq_save_pass" +
// account and "qx_wzq_first_head" + account; an issued uid is saved once and
// never overwritten. Frame thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/connection.h"
#include "online/message_manager.h"
#include "online/online_context.h"
#include "online/retired_connections.h"

namespace gomoku::online {

class LoginManager : public MessageManager {
 public:
  // The token used when a login answer carries none.
  static constexpr const char* kDefaultToken = "0123456789abcdef0123456789abcdef";

  // connectHall is the hall client's connectHall, run after the statistics
  // are synchronised when no login page is open. Starts the connection.
  LoginManager(OnlineContext& context, std::function<void()> connectHall);
  ~LoginManager() override;

  void StartConnect();
  void Relogin();
  void closeLoginConnect();
  void FrameStep(float dt);
  Connection* GetConnection() override { return connection.get(); }

  void LoginByAccount(const std::string& account);
  void sendLoginMsg();
  void LoginByPlatform(const std::string& account);
  void RegeistByAccount(const std::string& account, const std::string& password);
  void checkDataInfo();

  bool g_bIsLoginServiceConnect = false;
  std::string m_strGetAccount;
  bool loggedIn = false;
  std::unique_ptr<Connection> connection;
  const std::string LoginServiceUrl;

 private:
  void OnConnectionOpen(Connection& connection) override;
  void OnConnectionClose(Connection& connection, int32_t code) override;
  void OnConnectionError(Connection& connection, const std::string& error) override;

  void OnLoginResultMessageS2C(const Json& body);
  void OnRegeistMessageS2C(const Json& body);
  void OnCheckDateInfoS2C(const Json& body);
  // Sends text, or without network access goes offline (home screen).
  void SendOrPlayOffline(const std::string& text);
  int SavedHead(const std::string& account) const;

  OnlineContext& context_;
  std::function<void()> connectHall_;
  RetiredConnections retired_;
};

}  // namespace gomoku::online
