/*
 * Hands the WebSocket client's events to the owner in batches and drops the link on an error or a
 * close. A callback may replace the link or destroy the connection while the batch is still being
 * walked, so the loop checks two values before it touches a member: the shared flag alive_ and
 * linkNumber_.
 */
#include "online/connection.h"

#include <utility>
#include <vector>

#include "online/message.h"
#include "online/online_log.h"

namespace gomoku::online {

namespace {
WebSocketClient::Options WithEnvelopeLimit(WebSocketClient::Options options) {
  options.maxMessageBytes = kMaxMessageBytes;
  return options;
}
}  // namespace

Connection::Connection(IConnectionEvent& eventHandler)
    : Connection(eventHandler, WebSocketClient::DefaultOptions()) {}

Connection::Connection(IConnectionEvent& eventHandler, WebSocketClient::Options options)
    : _eventHandler(eventHandler), options_(WithEnvelopeLimit(std::move(options))) {}

// A DispatchReceived or RaiseError still on the stack holds its own pointer to the flag, so it can
// read this false after the members are gone.
Connection::~Connection() { *alive_ = false; }

void Connection::Connect(const std::string& url) {
  if (_ws && _ws->State() != WebSocketState::kClosed) return;
  strUrl = url;
  _ws = std::make_unique<WebSocketClient>(url, options_);
  ++linkNumber_;
  _ws->Connect();
}

bool Connection::IsReady() const { return _ws && _ws->State() == WebSocketState::kOpen; }

void Connection::Send(std::string_view data) {
  if (IsReady()) _ws->Send(std::string(data));
}

void Connection::DispatchReceived() {
  if (!_ws) return;
  const std::shared_ptr<bool> alive = alive_;
  const uint64_t link = linkNumber_;
  // The loop walks its own list, so a callback that resets _ws does not pull the events from under
  // it.
  std::vector<WebSocketEvent> events = _ws->TakeEvents();
  for (const WebSocketEvent& event : events) {
    // Disconnected, reconnected or destroyed by a callback: the old link's rest is dropped.
    if (!*alive || linkNumber_ != link) return;
    switch (event.kind) {
      case WebSocketEvent::Kind::kOpen: _eventHandler.OnConnectionOpen(*this); break;
      case WebSocketEvent::Kind::kMessage:
        _eventHandler.OnConnectionMessage(*this, event.data);
        break;
      case WebSocketEvent::Kind::kError:
        OnlineLog("Connection error: " + event.data);
        _eventHandler.OnConnectionError(*this, event.data);
        // If the owner reconnected inside the callback, an unchecked Disconnect would end the new
        // link.
        if (*alive && linkNumber_ == link) Disconnect();
        break;
      case WebSocketEvent::Kind::kClose:
        _eventHandler.OnConnectionClose(*this, event.closeCode);
        if (*alive && linkNumber_ == link) ForgetLink();
        break;
    }
  }
}

void Connection::Disconnect() {
  OnlineLog("Disconnect is go");
  if (!_ws) return;
  OnlineLog("Disconnect _ws != null");
  _ws->Close();
  ForgetLink();
}

void Connection::RaiseError(const std::string& errorMsg) {
  const std::shared_ptr<bool> alive = alive_;
  _eventHandler.OnConnectionError(*this, errorMsg);
  if (*alive) Disconnect();
}

void Connection::ForgetLink() {
  _ws.reset();
  // Counting here too stops the dispatch loop when a link ends and no new one follows.
  ++linkNumber_;
}

}  // namespace gomoku::online
