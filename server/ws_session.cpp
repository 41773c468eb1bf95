/*
 * Runs one client connection from the accepted socket to its end as a chain of asynchronous steps:
 * optional TLS handshake, HTTP request, WebSocket upgrade, then a read loop beside a write queue.
 * Each handler holds a shared pointer to the session, which keeps it alive until the last
 * operation ends. Send and Close only post work to the socket's executor, so the state flags and
 * the queue need no lock. No strand is made here, so the caller must supply a socket whose
 * executor runs handlers one at a time.
 */
#include "server/ws_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <optional>
#include <type_traits>

namespace gomoku::server {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr auto kHandshakeTime = std::chrono::seconds(30);
constexpr auto kCloseTime = std::chrono::seconds(5);
constexpr std::uint32_t kMaxRequestHeaderBytes = 8 * 1024;
// A request that declares a body longer than this fails the read and is dropped without a reply.
constexpr std::uint64_t kMaxRequestBodyBytes = 0;
constexpr int64_t kWindowMs = 1000;

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

template <class Stream>
class WsSession final : public Link {
 public:
  template <class... Args>
  WsSession(tcp::socket&& socket, LinkHandler& handler, const LinkLimits& limits, uint64_t id,
            std::shared_ptr<void> ticket, Args&... args)
      : ws_(std::move(socket), args...),
        handler_(handler),
        limits_(limits),
        ticket_(std::move(ticket)) {
    id_ = id;
    beast::error_code ec;
    const auto remote = beast::get_lowest_layer(ws_).socket().remote_endpoint(ec);
    address_ = ec ? std::string("?") : remote.address().to_string();
    lastActiveMs_ = handler_.NowMs();
  }

  void Start() {
    net::dispatch(ws_.get_executor(), [self = Self()] { self->Begin(); });
  }

  void Send(std::string text) override {
    net::post(ws_.get_executor(),
              [self = Self(), text = std::move(text)]() mutable { self->Queue(std::move(text)); });
  }

  void Close() override {
    net::post(ws_.get_executor(), [self = Self()] { self->BeginClose(); });
  }

 private:
  std::shared_ptr<WsSession> Self() {
    return std::static_pointer_cast<WsSession>(shared_from_this());
  }

  void Begin() {
    // One deadline covers both the TLS handshake and the request, since it is not renewed in
    // between: a handshake of 20 seconds leaves 10 for the request.
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTime);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      ws_.next_layer().async_handshake(net::ssl::stream_base::server,
                                       [self = Self()](beast::error_code ec) {
                                         if (ec) return self->Finish();
                                         self->ReadRequest();
                                       });
    } else {
      ReadRequest();
    }
  }

  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(kMaxRequestHeaderBytes);
    parser_->body_limit(kMaxRequestBodyBytes);
    http::async_read(ws_.next_layer(), buffer_, *parser_,
                     [self = Self()](beast::error_code ec, size_t) {
                       if (ec) return self->Finish();
                       self->OnRequest();
                     });
  }

  void OnRequest() {
    const auto& req = parser_->get();
    route_ = ParseRoute(std::string_view(req.target().data(), req.target().size()));
    if (!websocket::is_upgrade(req) || route_.kind == LinkKind::kNone) {
      // The response is shared with the write handler because the asynchronous write only refers
      // to it.
      auto res = std::make_shared<http::response<http::string_body>>(
          route_.kind == LinkKind::kNone ? http::status::not_found : http::status::bad_request,
          req.version());
      res->set(http::field::content_type, "text/plain");
      res->keep_alive(false);
      res->body() = route_.kind == LinkKind::kNone ? "no such service\n" : "WebSocket only\n";
      res->prepare_payload();
      http::async_write(ws_.next_layer(), *res,
                        [self = Self(), res](beast::error_code, size_t) { self->Finish(); });
      return;
    }
    // The WebSocket layer has its own timeouts from here on, so the TCP stream's deadline is
    // switched off; left on, it would cut a healthy connection 30 seconds after it began.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(limits_.maxMessageBytes);
    ws_.async_accept(req, [self = Self()](beast::error_code ec) {
      if (ec) return self->Finish();
      // Set before OnOpen: texts are queued only on an opened session, and Finish reports OnClosed
      // only for one, so a failed upgrade produces neither call.
      self->opened_ = true;
      self->parser_.reset();
      self->lastActiveMs_ = self->handler_.NowMs();
      self->handler_.OnOpen(self);
      self->Read();
    });
  }

  void Read() {
    ws_.async_read(buffer_, [self = Self()](beast::error_code ec, size_t) {
      if (ec) {
        if (ec == websocket::error::message_too_big) self->handler_.OnLimit(self, "too large");
        return self->Finish();
      }
      self->OnMessage();
    });
  }

  void OnMessage() {
    const std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    const int64_t now = handler_.NowMs();
    lastActiveMs_ = now;
    // The count restarts when the window is 1000 ms old or the clock has gone back. For a window
    // started at 5000, a message at 5999 still counts in it and one at 6000 starts a new one. With
    // a limit of 20, the 21st message in a window closes the session.
    if (now - windowStartMs_ >= kWindowMs || now < windowStartMs_) {
      windowStartMs_ = now;
      windowCount_ = 0;
    }
    if (++windowCount_ > limits_.messagesPerSecond) {
      if (!closing_) handler_.OnLimit(Self(), "too many messages in a second");
      BeginClose();
    } else if (!closing_) {
      handler_.OnMessage(Self(), text);
    }
    // Reading goes on while closing, with incoming texts dropped, until a read error leads to
    // Finish.
    Read();
  }

  void Queue(std::string text) {
    if (closing_ || finished_ || !opened_) return;
    if (queue_.size() >= limits_.maxQueuedTexts) {
      handler_.OnLimit(Self(), "the client reads too slowly");
      queue_.clear();
      return BeginClose();
    }
    queue_.push_back(std::move(text));
    // A size of one means no other text was waiting or being written, so a write starts here;
    // otherwise the running write goes on to this text in its turn.
    if (queue_.size() == 1) Write();
  }

  void Write() {
    ws_.text(true);
    ws_.async_write(net::buffer(queue_.front()), [self = Self()](beast::error_code ec, size_t) {
      if (ec) return self->Finish();
      self->queue_.pop_front();
      if (!self->queue_.empty()) return self->Write();
      if (self->closing_) self->SendClose();
    });
  }

  void BeginClose() {
    if (closing_ || finished_) return;
    closing_ = true;
    // Without an open WebSocket there is no close frame to send; closing the socket makes the
    // pending step fail, and its handler calls Finish.
    if (!opened_) {
      beast::error_code ec;
      beast::get_lowest_layer(ws_).socket().close(ec);
      return;
    }
    // With texts still queued, the close waits: Write sends it after the last one.
    if (queue_.empty()) SendClose();
  }

  void SendClose() {
    if (closeSent_) return;
    closeSent_ = true;
    beast::get_lowest_layer(ws_).expires_after(kCloseTime);
    ws_.async_close(websocket::close_code::normal,
                    [self = Self()](beast::error_code) { self->Finish(); });
  }

  // Read, write and close can each end up here; the flag lets the first one through, so OnClosed
  // is reported at most once.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().close(ec);
    if (opened_) handler_.OnClosed(Self());
  }

  websocket::stream<Stream> ws_;
  // Held by reference, like the limits, so both must outlive the session.
  LinkHandler& handler_;
  const LinkLimits& limits_;
  std::shared_ptr<void> ticket_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  std::deque<std::string> queue_;
  bool opened_ = false, closing_ = false, closeSent_ = false, finished_ = false;
  int64_t windowStartMs_ = 0;
  int windowCount_ = 0;
};

}  // namespace

void StartPlainSession(tcp::socket socket, LinkHandler& handler, const LinkLimits& limits,
                       uint64_t id, std::shared_ptr<void> ticket) {
  std::make_shared<WsSession<beast::tcp_stream>>(std::move(socket), handler, limits, id,
                                                 std::move(ticket))
      ->Start();
}

void StartTlsSession(tcp::socket socket, net::ssl::context& tls, LinkHandler& handler,
                     const LinkLimits& limits, uint64_t id, std::shared_ptr<void> ticket) {
  std::make_shared<WsSession<TlsStream>>(std::move(socket), handler, limits, id, std::move(ticket),
                                         tls)
      ->Start();
}

}  // namespace gomoku::server
