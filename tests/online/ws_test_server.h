// A real WebSocket server inside the test process, for the tests of the
// WebSocket client and of the online layer: Boost.Beast on its own thread,
// listening on an ephemeral loopback port, plain (ws://) or with TLS (wss://).
//
// Each received message goes through the script (by default: "HEART_C2S" is
// answered with "HEART_S2C", everything else is echoed with its frame type)
// and is recorded with its frame type and the link's path. The test can send
// to every open link, close them with a code, or drop them without a closing
// handshake.
//
// TestCertificates makes, with the openssl program, a CA, a server
// certificate it signed for localhost and 127.0.0.1, one it signed for
// another host name, and a second CA that signed neither.
//
// Operations: Url, Port, SetScript, Received, Paths, RequestHeaders,
// OpenLinks, Handshakes, SendToAll, CloseAll, DropAll; SilentListener;
// WaitUntil (a bound on waiting for the network, not a measure of speed).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gomoku::testing_support {

struct TestCertificates {
  std::string caFile;       // the CA that signed both server certificates
  std::string otherCaFile;  // a CA that signed nothing here
  std::string certFile;     // the server's, for localhost and 127.0.0.1
  std::string keyFile;
  std::string wrongNameCertFile;  // the server's, for elsewhere.test only
  std::string wrongNameKeyFile;

  // Made once per test program, in a temporary folder removed at exit.
  static const TestCertificates& Get();
};

struct ServerTls {
  std::string certFile;
  std::string keyFile;
};

struct ReceivedMessage {
  std::string path;  // the link's request target
  std::string bytes;
  bool binary = false;
};

class WsTestServer {
 public:
  // What the server sends back for one received message (in its frame type).
  using Script = std::function<std::vector<std::string>(const ReceivedMessage&)>;

  explicit WsTestServer(std::optional<ServerTls> tls = std::nullopt);
  ~WsTestServer();
  WsTestServer(const WsTestServer&) = delete;
  WsTestServer& operator=(const WsTestServer&) = delete;

  uint16_t Port() const;
  // ws://127.0.0.1:port + path (wss:// with TLS; host may be given, "localhost" for example).
  std::string Url(const std::string& path = "/", const std::string& host = "127.0.0.1") const;

  static Script EchoAndAnswerHeartbeats();
  static Script AnswerHeartbeatsOnly();
  static Script Silent();
  void SetScript(Script script);

  std::vector<ReceivedMessage> Received() const;
  std::vector<std::string> Paths() const;                        // of every link accepted, in order
  std::vector<std::vector<std::string>> RequestHeaders() const;  // header names, per link
  int OpenLinks() const;
  int Handshakes() const;

  // Sends to every open link: text or binary.
  void SendToAll(const std::string& bytes, bool binary = false);
  // Closes every open link with a closing handshake and this code.
  void CloseAll(uint16_t code);
  // Closes every link's socket without a closing handshake.
  void DropAll();

  struct Impl;  // the server's insides (ws_test_server.cpp)

 private:
  std::unique_ptr<Impl> impl_;
};

// A loopback port that takes TCP connections into its backlog and never
// answers: a link to it stays connecting.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  uint16_t Port() const;
  std::string Url(const std::string& path = "/") const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Calls pump until done() holds, at most limit: a bound for waiting on the
// network, never a measure of speed. True when done() held.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& pump = {},
               std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace gomoku::testing_support
