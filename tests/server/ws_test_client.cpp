/*
 * Runs Beast's asynchronous WebSocket operations one at a time and waits for each, so that callers
 * see plain blocking calls with a time limit. Open builds one of two streams, plain or TLS, and
 * everything after it reaches that stream through With, starts an operation whose handler sets a
 * local flag, and lets RunUntil pump the io context until the flag is set. A failed or timed-out
 * read or write marks the client closed; from then on sends are dropped and reads return nullopt
 * at once. Open must have succeeded before the first send, read or close.
 */
#include "tests/server/ws_test_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <variant>

namespace gomoku::testing_support {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

struct WsTestClient::Impl {
  explicit Impl(net::io_context* shared)
      : own(shared ? nullptr : std::make_unique<net::io_context>()), io(shared ? *shared : *own) {}
  // Declared before io, which may refer to it, and before the streams, which are destroyed first
  // and so never outlive their own io context.
  std::unique_ptr<net::io_context> own;
  net::io_context& io;
  std::string caFile;
  std::unique_ptr<net::ssl::context> tls;
  std::unique_ptr<PlainWs> plain;
  std::unique_ptr<TlsWs> secure;
  beast::flat_buffer buffer;
  bool closed = false;
  // Set when the last read hit its limit, so Closed can tell a silent server from a closed link.
  bool timedOut = false;

  // The callable is instantiated for both stream types, so it must compile for each and give
  // results of a common type. With no plain stream the secure one is dereferenced, so one of them
  // must exist.
  template <class F>
  auto With(F&& f) {
    return plain ? f(*plain) : f(*secure);
  }

  // Runs the io until done or the limit; false at the limit (the operation is cancelled).
  bool RunUntil(bool& done, std::chrono::milliseconds limit) {
    // A context that has run out of work stays stopped, and run_for would return at once without
    // this.
    io.restart();
    const auto end = std::chrono::steady_clock::now() + limit;
    // Short slices let the flag and the clock be checked again even when other work on a shared
    // context keeps run_for busy; the wait can overrun its limit by about one slice.
    while (!done && std::chrono::steady_clock::now() < end)
      io.run_for(std::chrono::milliseconds(20));
    if (done) return true;
    // The pending handler writes to locals of the calling method. Cancelling and then running the
    // context to the end makes it finish before those locals go.
    With([](auto& ws) {
      beast::get_lowest_layer(ws).cancel();
      return 0;
    });
    io.restart();
    io.run();
    return false;
  }
};

WsTestClient::WsTestClient(std::string caFile, net::io_context* io)
    : impl_(std::make_unique<Impl>(io)) {
  impl_->caFile = std::move(caFile);
}

WsTestClient::~WsTestClient() = default;

bool WsTestClient::Open(uint16_t port, const std::string& target) {
  Impl& m = *impl_;
  boost::system::error_code ec;
  tcp::socket socket(m.io);
  socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return false;
  socket.set_option(tcp::no_delay(true), ec);
  // An empty CA path selects ws; otherwise the TLS handshake has to finish before the WebSocket
  // upgrade can start.
  if (m.caFile.empty()) {
    m.plain = std::make_unique<PlainWs>(std::move(socket));
  } else {
    m.tls = std::make_unique<net::ssl::context>(net::ssl::context::tls_client);
    m.tls->load_verify_file(m.caFile, ec);
    if (ec) return false;
    m.tls->set_verify_mode(net::ssl::verify_peer);
    m.secure = std::make_unique<TlsWs>(std::move(socket), *m.tls);
    SSL_set_tlsext_host_name(m.secure->next_layer().native_handle(), "localhost");
    m.secure->next_layer().set_verify_callback(net::ssl::host_name_verification("localhost"));
    bool done = false;
    m.secure->next_layer().async_handshake(net::ssl::stream_base::client,
                                           [&](boost::system::error_code e) {
                                             ec = e;
                                             done = true;
                                           });
    if (!m.RunUntil(done, std::chrono::seconds(10)) || ec) return false;
  }
  bool done = false;
  m.With([&](auto& ws) {
    ws.async_handshake("127.0.0.1:" + std::to_string(port), target,
                       [&](boost::system::error_code e) {
                         ec = e;
                         done = true;
                       });
    return 0;
  });
  // RunUntil comes first because ec holds the handshake's result only after the handler has run.
  if (!m.RunUntil(done, std::chrono::seconds(10)) || ec) return false;
  m.With([](auto& ws) {
    ws.binary(true);
    return 0;
  });
  return true;
}

void WsTestClient::SendRaw(const std::string& bytes) {
  Impl& m = *impl_;
  if (m.closed) return;
  bool done = false;
  boost::system::error_code ec;
  m.With([&](auto& ws) {
    // The buffer only points at the caller's bytes, which is enough because RunUntil returns after
    // the handler has run, even at the limit.
    ws.async_write(net::buffer(bytes), [&](boost::system::error_code e, size_t) {
      ec = e;
      done = true;
    });
    return 0;
  });
  if (!m.RunUntil(done, std::chrono::seconds(10)) || ec) m.closed = true;
}

void WsTestClient::Send(const online::Json& envelope) { SendRaw(online::Compact(envelope)); }

std::optional<online::Json> WsTestClient::Next(std::chrono::milliseconds limit) {
  Impl& m = *impl_;
  if (m.closed) return std::nullopt;
  bool done = false;
  boost::system::error_code ec;
  m.With([&](auto& ws) {
    ws.async_read(m.buffer, [&](boost::system::error_code e, size_t) {
      ec = e;
      done = true;
    });
    return 0;
  });
  // Cleared for each new read; the early return above leaves it as the previous read set it.
  m.timedOut = false;
  if (!m.RunUntil(done, limit)) {
    m.timedOut = true;
    m.closed = true;
    return std::nullopt;
  }
  if (ec) {
    m.closed = true;
    return std::nullopt;
  }
  const std::string text = beast::buffers_to_string(m.buffer.data());
  // Reads append to the buffer, so without this the next message would begin with the text of this
  // one.
  m.buffer.consume(m.buffer.size());
  auto parsed = online::Json::parse(text, nullptr, false);
  // Malformed text is handed back wrapped in an object, so a test can tell it from a closed link.
  if (parsed.is_discarded()) return online::Json{{"unparsed", text}};
  return parsed;
}

std::optional<online::Json> WsTestClient::NextOf(const std::string& type,
                                                 std::chrono::milliseconds limit) {
  for (;;) {
    auto message = Next(limit);
    if (!message) return std::nullopt;
    const std::string got = message->value("msgType", "");
    if (got == type) return message;
    if (got != "HEART_S2C" && got != "MATCH_S2C") return std::nullopt;
  }
}

std::optional<online::Json> WsTestClient::Until(const std::string& type,
                                                std::chrono::milliseconds limit) {
  // The limit applies to each message, not to the whole search: with the default 10 seconds, 64
  // slow messages could take over ten minutes.
  for (int i = 0; i < 64; ++i) {
    auto message = Next(limit);
    if (!message || message->value("msgType", "") == type) return message;
  }
  return std::nullopt;
}

bool WsTestClient::Heartbeat() {
  Send(online::MakeEnvelope("HEART_C2S"));
  const auto message = Next();
  return message && message->value("msgType", "") == "HEART_S2C";
}

bool WsTestClient::Closed(std::chrono::milliseconds limit) {
  // A message that arrives meanwhile is consumed and lost to later reads.
  return !Next(limit).has_value() && !impl_->timedOut;
}

void WsTestClient::Close() {
  Impl& m = *impl_;
  if (m.closed) return;
  m.closed = true;
  bool done = false;
  m.With([&](auto& ws) {
    ws.async_close(websocket::close_code::normal, [&](boost::system::error_code) { done = true; });
    return 0;
  });
  m.RunUntil(done, std::chrono::seconds(5));
}

}  // namespace gomoku::testing_support
