// A WebSocket client for one link to a ws:// or wss:// address (Boost.Beast
// over Boost.Asio; OpenSSL for wss). Its I/O runs on the network thread
// (platform/net_thread.h), which only queues: the link's open, its received
// messages (of any frame type), an error text and the close code reach the
// program only when the frame thread takes them with TakeEvents, in the order
// they happened. Messages go out as binary messages, one at a time, in order.
//
// wss:// verifies the server's certificate against the system's CAs, or
// against the CA file of Options::tlsCaFile, and checks that it names the
// host of the address (the host is also sent as SNI). A certificate that does
// not verify is an error; the link never opens.
//
// A received message above Options::maxMessageBytes is refused: the link is
// closed (close code 1009 to the server) and the owner gets an error.
//
// Every link ends in exactly one last event: kError (it could not be opened or
// failed), or kClose with the WebSocket close code (the server's code; 1006
// when the link was lost without a closing handshake).
//
// Operations: Connect, State, Send, Close, TakeEvents; SetDefaultOptions and
// DefaultOptions for the settings every new client takes. All of them are
// called on the frame thread; Close is safe in any state, and destroying a
// client closes it without waiting for the network.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net_thread.h"

namespace gomoku {

class WebSocketLink;    // the network side of one link (websocket_client.cpp)
struct WebSocketInbox;  // the events it queues for the frame thread

enum class WebSocketState { kConnecting, kOpen, kClosing, kClosed };

struct WebSocketEvent {
  enum class Kind { kOpen, kMessage, kError, kClose };
  Kind kind = Kind::kOpen;
  std::string data;       // kMessage: the payload bytes; kError: what went wrong
  int32_t closeCode = 0;  // kClose: the WebSocket close code
};

class WebSocketClient {
 public:
  struct Options {
    std::string tlsCaFile;  // PEM CA certificates for wss://; empty: the system's
    std::size_t maxMessageBytes = 64 * 1024;
    // How long resolving, connecting and each handshake (TLS, WebSocket, closing) may take.
    std::chrono::milliseconds handshakeTimeout{30000};
  };

  // The client for url; nothing happens on the network before Connect.
  explicit WebSocketClient(std::string url, Options options = DefaultOptions(),
                           std::shared_ptr<NetThread> net = NetThread::Shared());
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Starts connecting without waiting (once, and never after Close; later
  // calls do nothing). An
  // address that is not ws:// or wss:// ends in an error event.
  void Connect();

  // The state as the frame thread has seen it: connecting from construction,
  // open once the open event has been taken, closed once the last event has;
  // closing from Close on.
  WebSocketState State() const { return state_; }

  // Queues bytes as one binary message. Only while open; false (nothing sent) otherwise.
  bool Send(std::string bytes);

  // Asks the link to close (code 1000 when open; a connection under way is
  // abandoned). Does nothing once closing or closed.
  void Close();

  // Everything that happened since the last call, in order.
  std::vector<WebSocketEvent> TakeEvents();

  // The options new clients take by default (the settings file's CA file).
  // Not thread-safe: set it at start-up.
  static void SetDefaultOptions(Options options);
  static Options DefaultOptions();

 private:
  std::string url_;
  Options options_;
  std::shared_ptr<NetThread> net_;  // before link_: outlives it
  std::shared_ptr<WebSocketInbox> inbox_;
  std::shared_ptr<WebSocketLink> link_;
  WebSocketState state_ = WebSocketState::kConnecting;
  bool started_ = false;
};

}  // namespace gomoku
