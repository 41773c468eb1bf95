/*
 * Runs a WebSocket link on a network strand and hands its events to the frame thread through a
 * mutex-guarded inbox. Connect parses the address, picks the plain or TLS form of Link and starts
 * it; the link resolves, connects, does its handshakes and then loops on reads, each step started
 * by the handler of the one before. Calls from the frame thread are posted to the strand, so the
 * link's own fields need no lock. The client learns of open and closed only when TakeEvents drains
 * the inbox, so its state can trail the link's phase.
 */
#include "platform/websocket_client.h"

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/websocket_address.h"

namespace gomoku {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// Owned jointly by client and link, so a link still closing after its client is gone has a valid
// place to push to.
struct WebSocketInbox {
  std::mutex mutex;
  std::vector<WebSocketEvent> events;

  void Push(WebSocketEvent event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
};

// The network side of one link. The frame thread only constructs it and posts
// Start, Send and Close; everything else runs on the link's strand.
class WebSocketLink {
 public:
  virtual ~WebSocketLink() = default;
  virtual void Start() = 0;
  virtual void Send(std::string bytes) = 0;
  virtual void Close() = 0;
};

namespace {

constexpr int32_t kCloseAbnormal = 1006;  // lost without a closing handshake
constexpr int32_t kCloseNoStatus = 1005;  // a close frame without a code

WebSocketEvent ErrorEvent(std::string text) {
  return {WebSocketEvent::Kind::kError, std::move(text), 0};
}

WebSocketEvent CloseEvent(int32_t code) { return {WebSocketEvent::Kind::kClose, {}, code}; }

// A link that ended without a closing handshake: the peer went away.
bool IsLost(const ErrorCode& error) {
  // stream_truncated is the TLS form of a lost link: the connection ended without TLS's own
  // closing message.
  return error == asio::error::eof || error == asio::error::connection_reset ||
         error == asio::error::broken_pipe || error == asio::error::connection_aborted ||
         error == ssl::error::stream_truncated;
}

// Each pending handler holds a shared_ptr to the link, which keeps it alive until the last one has
// run, even after the client has let go. The two forms differ only in the TLS layer inside Stream.
template <bool kTls>
class Link final : public WebSocketLink, public std::enable_shared_from_this<Link<kTls>> {
  using Stream = std::conditional_t<kTls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

 public:
  // Members are built in declaration order: options_ and setupError_ must exist before
  // MakeTlsContext reads the one and writes the other. The stream takes the resolver's strand, so
  // the handlers of both run one at a time.
  Link(asio::io_context& context, WebSocketAddress address, WebSocketClient::Options options,
       std::shared_ptr<WebSocketInbox> inbox)
      : address_(std::move(address)),
        options_(std::move(options)),
        inbox_(std::move(inbox)),
        tls_(MakeTlsContext(options_.tlsCaFile, &setupError_)),
        resolver_(asio::make_strand(context)),
        ws_(MakeStream(resolver_.get_executor())) {}

  // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
  // link.
  void Start() override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->Resolve(); });
  }

  void Send(std::string bytes) override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this(), bytes = std::move(bytes)] {
      self->Queue(std::move(bytes));
    });
  }

  void Close() override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->RequestClose(); });
  }

 private:
  // The link's progress as the strand sees it. kHandshaking covers both the TLS and the WebSocket
  // handshake; kDone is final and means the last event has been pushed.
  enum class Phase { kResolving, kConnecting, kHandshaking, kOpen, kClosing, kDone };

  // The context verifies the server against the CA file, or the system's CAs. Set before the
  // stream is made: a stream takes its verify mode from the context when it is made.
  static ssl::context MakeTlsContext(const std::string& caFile, std::string* error) {
    ssl::context tls(ssl::context::tls_client);
    if constexpr (kTls) {
      ErrorCode failed;
      tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                          ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                          ssl::context::no_tlsv1_1,
                      failed);
      // Each step runs only if the one before succeeded, so failed keeps the first error for the
      // message.
      if (!failed) tls.set_verify_mode(ssl::verify_peer, failed);
      if (!failed) {
        if (caFile.empty()) {
          tls.set_default_verify_paths(failed);
        } else {
          tls.load_verify_file(caFile, failed);
        }
      }
      if (failed) {
        *error = "the CA certificates " +
                 (caFile.empty() ? std::string("of the system") : "of " + caFile) +
                 " could not be read: " + failed.message();
      }
    }
    return tls;
  }

  Stream MakeStream(const asio::any_io_executor& executor) {
    if constexpr (kTls) {
      return Stream(executor, tls_);
    } else {
      return Stream(executor);
    }
  }

  auto& Tcp() { return beast::get_lowest_layer(ws_); }

  void Resolve() {
    if (closeRequested_) return Finish(CloseEvent(kCloseAbnormal));
    // A failure from the constructor is reported here, so it reaches the owner as an ordinary
    // error event and nothing goes out on the network.
    if (!setupError_.empty()) return Finish(ErrorEvent(setupError_));
    phase_ = Phase::kResolving;
    resolver_.async_resolve(
        address_.host, address_.port,
        [self = this->shared_from_this()](ErrorCode error, tcp::resolver::results_type results) {
          self->OnResolved(error, std::move(results));
        });
  }

  void OnResolved(ErrorCode error, tcp::resolver::results_type results) {
    // Checked before error: a cancelled step reports an abort, which must end as a close and not
    // as an error. It also catches a step that had already succeeded when the cancel came.
    if (closeRequested_) return Finish(CloseEvent(kCloseAbnormal));
    if (error) return Finish(ErrorEvent("resolving " + address_.host + ": " + error.message()));
    phase_ = Phase::kConnecting;
    Tcp().expires_after(options_.handshakeTimeout);
    Tcp().async_connect(results,
                        [self = this->shared_from_this()](ErrorCode error, const tcp::endpoint&) {
                          self->OnConnected(error);
                        });
  }

  void OnConnected(ErrorCode error) {
    if (closeRequested_) return Finish(CloseEvent(kCloseAbnormal));
    if (error) return Finish(ErrorEvent("connecting to " + address_.host + ": " + error.message()));
    phase_ = Phase::kHandshaking;
    if constexpr (kTls) {
      auto& tls = ws_.next_layer();
      ErrorCode notAnAddress;
      asio::ip::make_address(address_.host, notAnAddress);
      // SNI names hosts only, never IP addresses.
      if (notAnAddress && !SSL_set_tlsext_host_name(tls.native_handle(), address_.host.c_str())) {
        return Finish(ErrorEvent("TLS: the host name could not be set"));
      }
      tls.set_verify_mode(ssl::verify_peer);
      // verify_peer alone checks the certificate chain; this callback also ties the certificate to
      // the host. Both must be set before the handshake starts.
      tls.set_verify_callback(ssl::host_name_verification(address_.host));
      // Restarts the timer, so a connect that took 20 of its 30 seconds still leaves the TLS
      // handshake a full 30.
      Tcp().expires_after(options_.handshakeTimeout);
      tls.async_handshake(
          ssl::stream_base::client,
          [self = this->shared_from_this()](ErrorCode error) { self->OnTlsHandshake(error); });
    } else {
      Handshake();
    }
  }

  void OnTlsHandshake(ErrorCode error) {
    if (closeRequested_) return Finish(CloseEvent(kCloseAbnormal));
    if (error)
      return Finish(ErrorEvent("TLS handshake with " + address_.host + ": " + error.message()));
    Handshake();
  }

  void Handshake() {
    // The stream's own timeouts take over from the connection's.
    Tcp().expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = options_.handshakeTimeout;
    // A quiet link is not ended for being idle, and no pings are sent to test it.
    timeout.idle_timeout = websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    ws_.read_message_max(options_.maxMessageBytes);
    ws_.binary(true);
    ws_.async_handshake(
        address_.hostHeader, address_.target,
        [self = this->shared_from_this()](ErrorCode error) { self->OnHandshake(error); });
  }

  void OnHandshake(ErrorCode error) {
    // Unlike the earlier steps, error comes first: if the handshake succeeded despite a requested
    // close, the link is open and gets a proper closing handshake, so the owner sees kOpen before
    // kClose.
    if (error) {
      if (closeRequested_) return Finish(CloseEvent(kCloseAbnormal));
      return Finish(
          ErrorEvent("WebSocket handshake with " + address_.host + ": " + error.message()));
    }
    phase_ = Phase::kOpen;
    inbox_->Push({WebSocketEvent::Kind::kOpen, {}, 0});
    Read();
    if (closeRequested_) StartClose();
  }

  void Read() {
    // Completes once per whole message, however many frames it came in. OnRead starts the next
    // read, so just one is pending at a time.
    ws_.async_read(buffer_, [self = this->shared_from_this()](ErrorCode error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(ErrorCode error) {
    // The last event is already in the inbox, and nothing may follow it.
    if (phase_ == Phase::kDone) return;
    if (!error) {
      inbox_->Push({WebSocketEvent::Kind::kMessage, beast::buffers_to_string(buffer_.data()), 0});
      // Without this the next message would be appended to the one just delivered.
      buffer_.consume(buffer_.size());
      return Read();
    }
    if (error == websocket::error::closed) return Finish(CloseEvent(PeerCloseCode()));
    if (error == websocket::error::message_too_big) {
      return Finish(ErrorEvent("a received message was above " +
                               std::to_string(options_.maxMessageBytes) +
                               " bytes: refused, and the link closed"));
    }
    // Our own close is under way: its handler ends the link.
    if (phase_ == Phase::kClosing && error == asio::error::operation_aborted) return;
    Failed(error, "reading");
  }

  void Queue(std::string bytes) {
    if (phase_ != Phase::kOpen || closeRequested_) return;  // not open: dropped
    writes_.push_back(std::move(bytes));
    // The stream allows one write at a time. While one is running the message just waits, and
    // OnWritten starts the next.
    if (!writing_) Write();
  }

  void Write() {
    writing_ = true;
    // The write refers to the string inside writes_, which must stay in place until OnWritten;
    // push_back on a deque does not move it.
    ws_.async_write(asio::buffer(writes_.front()),
                    [self = this->shared_from_this()](ErrorCode error, std::size_t) {
                      self->OnWritten(error);
                    });
  }

  void OnWritten(ErrorCode error) {
    writing_ = false;
    // The front is still the message just written, because DropQueued spares it while writing_ is
    // set.
    writes_.pop_front();
    if (phase_ == Phase::kDone) {
      writes_.clear();
      return;
    }
    if (error) {
      writes_.clear();
      // A write that fails during closing is not reported; OnClosed or OnRead supplies the last
      // event.
      if (phase_ == Phase::kClosing) return;
      return Failed(error, "writing");
    }
    if (!writes_.empty() && phase_ == Phase::kOpen) Write();
  }

  // Drops the messages not yet written; the one being written stays until its write ends.
  void DropQueued() {
    if (writing_) {
      // With a, b and c queued and a being written, only a stays. Erasing the tail of a deque
      // leaves a's bytes where the running write expects them.
      writes_.erase(writes_.begin() + 1, writes_.end());
    } else {
      writes_.clear();
    }
  }

  // Before the link is open, cancelling is enough: the pending handler runs, sees closeRequested_
  // and finishes with 1006. A second request does nothing.
  void RequestClose() {
    if (closeRequested_ || phase_ == Phase::kDone) return;
    closeRequested_ = true;
    switch (phase_) {
      case Phase::kResolving: resolver_.cancel(); break;
      case Phase::kConnecting:
      case Phase::kHandshaking: Tcp().cancel(); break;
      case Phase::kOpen: StartClose(); break;
      case Phase::kClosing:
      case Phase::kDone: break;
    }
  }

  void StartClose() {
    // Set before the close starts, so that a read or write it aborts is recognised as part of
    // closing and not reported as a failure.
    phase_ = Phase::kClosing;
    DropQueued();
    ws_.async_close(websocket::close_code::normal,
                    [self = this->shared_from_this()](ErrorCode error) { self->OnClosed(error); });
  }

  void OnClosed(ErrorCode error) {
    // The pending read may notice the peer's close first and finish the link; whichever handler
    // comes second stops here.
    if (phase_ == Phase::kDone) return;
    Finish(CloseEvent(error ? kCloseAbnormal : PeerCloseCode()));
  }

  int32_t PeerCloseCode() const {
    // The code is 0 when the close frame carried none, which is reported as 1005.
    const auto code = static_cast<int32_t>(ws_.reason().code);
    return code == 0 ? kCloseNoStatus : code;
  }

  void Failed(const ErrorCode& error, const char* doing) {
    if (IsLost(error)) return Finish(CloseEvent(kCloseAbnormal));
    Finish(ErrorEvent(std::string(doing) + ": " + error.message()));
  }

  // The link's last event; then the socket is closed, which ends what is still pending.
  void Finish(WebSocketEvent event) {
    // This guard and the phase set right after it keep the last event single: handlers aborted by
    // closing the socket find kDone and stay silent.
    if (phase_ == Phase::kDone) return;
    phase_ = Phase::kDone;
    DropQueued();
    inbox_->Push(std::move(event));
    resolver_.cancel();
    ErrorCode ignored;
    Tcp().socket().close(ignored);
  }

  WebSocketAddress address_;
  WebSocketClient::Options options_;
  std::shared_ptr<WebSocketInbox> inbox_;
  std::string setupError_;  // what went wrong making the TLS context, said at Start
  ssl::context tls_;        // before ws_, which refers to it
  tcp::resolver resolver_;
  Stream ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> writes_;
  Phase phase_ = Phase::kResolving;
  // Kept apart from phase_, because a step can still complete with success after the close was
  // asked for.
  bool closeRequested_ = false;
  bool writing_ = false;
};

WebSocketClient::Options& DefaultOptionsStore() {
  static WebSocketClient::Options options;
  return options;
}

}  // namespace

WebSocketClient::WebSocketClient(std::string url, Options options, std::shared_ptr<NetThread> net)
    : url_(std::move(url)),
      options_(std::move(options)),
      net_(std::move(net)),
      inbox_(std::make_shared<WebSocketInbox>()) {}

WebSocketClient::~WebSocketClient() {
  // Only posts the request. If Close was called before, the link ignores this one.
  if (link_ && state_ != WebSocketState::kClosed) link_->Close();
}

void WebSocketClient::Connect() {
  if (started_ || state_ != WebSocketState::kConnecting) return;  // once; never after Close
  started_ = true;
  std::string why;
  std::optional<WebSocketAddress> address = ParseWebSocketAddress(url_, &why);
  if (!address) {
    // Sent through the inbox like a network error, so the state stays connecting until TakeEvents
    // has delivered it.
    inbox_->Push(ErrorEvent(why));
    return;
  }
  if (address->tls) {
    link_ = std::make_shared<Link<true>>(net_->Context(), std::move(*address), options_, inbox_);
  } else {
    link_ = std::make_shared<Link<false>>(net_->Context(), std::move(*address), options_, inbox_);
  }
  link_->Start();
}

bool WebSocketClient::Send(std::string bytes) {
  // Goes by the state the frame thread has seen. True means handed to the link, not delivered: if
  // the link has ended meanwhile, Queue drops the bytes.
  if (state_ != WebSocketState::kOpen || !link_) return false;
  link_->Send(std::move(bytes));
  return true;
}

void WebSocketClient::Close() {
  if (state_ == WebSocketState::kClosing || state_ == WebSocketState::kClosed) return;
  // After a refused address an error event is in the inbox, so the state is closing until
  // TakeEvents reads it. Without Connect no event will ever come, so the state goes straight to
  // closed.
  if (!link_) {
    // Never connected, or the address was refused: nothing on the network.
    state_ = started_ ? WebSocketState::kClosing : WebSocketState::kClosed;
    return;
  }
  state_ = WebSocketState::kClosing;
  link_->Close();
}

std::vector<WebSocketEvent> WebSocketClient::TakeEvents() {
  std::vector<WebSocketEvent> events;
  {
    std::lock_guard lock(inbox_->mutex);
    // Swapping keeps the lock short and leaves the inbox empty; state_ needs no lock, since only
    // the frame thread touches it.
    events.swap(inbox_->events);
  }
  for (const WebSocketEvent& event : events) {
    switch (event.kind) {
      case WebSocketEvent::Kind::kOpen:
        // If Close was called before this event was taken, the state must stay closing and not go
        // back to open.
        if (state_ == WebSocketState::kConnecting) state_ = WebSocketState::kOpen;
        break;
      case WebSocketEvent::Kind::kMessage: break;
      case WebSocketEvent::Kind::kError:
      case WebSocketEvent::Kind::kClose: state_ = WebSocketState::kClosed; break;
    }
  }
  return events;
}

void WebSocketClient::SetDefaultOptions(Options options) {
  // Clients already made keep their own copy; only later ones start from the new options.
  DefaultOptionsStore() = std::move(options);
}

WebSocketClient::Options WebSocketClient::DefaultOptions() { return DefaultOptionsStore(); }

}  // namespace gomoku
