// The wire of the clients' tests: the test WebSocket server on a loopback
// port (it answers heartbeats and nothing else), and what the clients sent
// to it, read in order after a mark sent behind them on every open link.
#pragma once

#include <string>
#include <vector>

#include "online/connection.h"
#include "tests/online/ws_test_server.h"

namespace gomoku::online::testing {

class TestWire {
 public:
  TestWire();
  std::string Url(const std::string& path) const { return server_.Url(path); }
  // What the server answers (heartbeats are answered besides).
  void SetScript(testing_support::WsTestServer::Script script);
  // Waits until connection is open and its opening has been dispatched.
  void Open(Connection& connection);
  // Drops every link without a closing handshake and waits until connection
  // has dispatched its close.
  void Drop(Connection& connection);
  // What the clients sent since the last call, heartbeats left out. Each
  // connection given is marked first, so everything sent before has arrived.
  std::vector<std::string> TakeReceived(const std::vector<Connection*>& connections);
  // Every heartbeat received so far.
  std::vector<testing_support::ReceivedMessage> Heartbeats() const;

 private:
  testing_support::WsTestServer server_;
  size_t taken_ = 0;
  int marks_ = 0;
};

}  // namespace gomoku::online::testing
