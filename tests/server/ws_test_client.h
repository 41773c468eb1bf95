// WsTestClient: a small synchronous WebSocket client for the server's tests,
// over ws or wss (verifying the server against a CA file). Every wait has a
// limit, so a server that does not answer fails the test instead of hanging.
//
//   WsTestClient c;  c.Open(port, "/gobangLogin/")        // false when the upgrade failed
//   c.Send(envelope);  c.SendRaw(bytes)                   // binary messages
//   c.Next()                                              // the next message, or nullopt (closed)
//   c.NextOf("LOGIN_S2C")                                 // skips heartbeats' answers
//   c.Heartbeat()                                         // true when HEART_S2C comes next
//   c.Closed()                                            // the server closed the link
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "online/message.h"

namespace boost::asio {
class io_context;
}

namespace gomoku::testing_support {

class WsTestClient {
 public:
  // caFile non-empty: wss, the server's certificate checked against that CA. Clients used by
  // one thread may share an io context (io), which then outlives them.
  explicit WsTestClient(std::string caFile = "", boost::asio::io_context* io = nullptr);
  ~WsTestClient();
  WsTestClient(const WsTestClient&) = delete;
  WsTestClient& operator=(const WsTestClient&) = delete;

  bool Open(uint16_t port, const std::string& target);
  void Send(const online::Json& envelope);
  void SendRaw(const std::string& bytes);
  std::optional<online::Json> Next(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The next message of that type; the messages before it must be heartbeat answers or
  // "MATCH_S2C" (otherwise nullopt).
  std::optional<online::Json> NextOf(const std::string& type,
                                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The next message of that type, whatever comes before it (up to 64 messages).
  std::optional<online::Json> Until(const std::string& type,
                                    std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Sends HEART_C2S; true when the next message is HEART_S2C (so nothing else came first).
  bool Heartbeat();
  // Waits for the server to close the link (true) or for a message or the limit (false).
  bool Closed(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gomoku::testing_support
