// Connection: one online client's link to its server, a thin wrapper around
// the platform's WebSocket client. The client (IConnectionEvent) hears of the
// link's open, messages, error and close only inside DispatchReceived, on the
// frame thread, in the order they happened; that is the only place where
// received messages enter the program.
//
// Operations: Connect (does nothing while a link is connecting, open or
// closing), IsReady, Send (dropped unless open), DispatchReceived, Disconnect
// (no close notice follows), RaiseError (the owner's error, then Disconnect),
// HasSocket. An error from the link is logged, reported to the owner and
// disconnects; a close reports the code and forgets the link.
//
// The owner may disconnect, reconnect or even destroy the connection from
// inside any of its callbacks: what the old link still had queued is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/websocket_client.h"

namespace gomoku::online {

class Connection;

// The owner's side of a connection.
class IConnectionEvent {
 public:
  virtual ~IConnectionEvent() = default;
  virtual void OnConnectionOpen(Connection& connection) = 0;
  virtual void OnConnectionClose(Connection& connection, int32_t code) = 0;
  virtual void OnConnectionMessage(Connection& connection, std::string_view msgBuffer) = 0;
  virtual void OnConnectionError(Connection& connection, const std::string& error) = 0;
};

class Connection {
 public:
  // The link takes the platform's default options (the settings' CA file) with the envelope's
  // size limit.
  explicit Connection(IConnectionEvent& eventHandler);
  Connection(IConnectionEvent& eventHandler, WebSocketClient::Options options);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Connect(const std::string& url);
  bool IsReady() const;
  void Send(std::string_view data);
  void DispatchReceived();
  void Disconnect();
  void RaiseError(const std::string& errorMsg);
  bool HasSocket() const { return _ws != nullptr; }

  std::string strUrl;  // the last address given to Connect

 private:
  void ForgetLink();

  IConnectionEvent& _eventHandler;
  WebSocketClient::Options options_;
  std::unique_ptr<WebSocketClient> _ws;
  uint64_t linkNumber_ = 0;  // counts the links made and forgotten
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gomoku::online
