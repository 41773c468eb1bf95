/*
 * Serves WebSocket links on one background thread and lets test threads steer and inspect them. A
 * link goes from the accept loop through an optional TLS handshake and the HTTP upgrade request
 * into a read loop, where each message is logged, given to the script, and its replies queued for
 * writing one at a time. Logs, counters and the script are shared under one mutex; sends, closes
 * and drops are posted to the network thread and return before they take effect. Tests therefore
 * poll with WaitUntil for the result. Certificates for TLS servers are made on first use by
 * running openssl.
 */
#include "tests/online/ws_test_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace gomoku::testing_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

namespace {

// Owns the temporary folder and the key and certificate files in it. The paths are filled in
// before the files exist, so a failed command leaves paths to missing files along with a test
// failure.
class CertificateFolder {
 public:
  CertificateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gomoku-certs-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards. On
    // failure `dir_` stays empty, and the destructor then has nothing to remove.
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
      return;
    }
    dir_ = pattern;
    auto file = [this](const char* name) { return (dir_ / name).string(); };
    certificates_.caFile = file("ca.pem");
    certificates_.otherCaFile = file("other-ca.pem");
    certificates_.certFile = file("server.pem");
    certificates_.keyFile = file("server.key");
    certificates_.wrongNameCertFile = file("elsewhere.pem");
    certificates_.wrongNameKeyFile = file("elsewhere.key");
    const std::string d = dir_.string() + "/";
    // `-nodes` leaves the keys unencrypted, so the server can load them without a passphrase.
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string ca =
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign";
    Write(d + "localhost.ext",
          "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
          "extendedKeyUsage=serverAuth\n");
    Write(d + "elsewhere.ext",
          "subjectAltName=DNS:elsewhere.test\nbasicConstraints=CA:FALSE\n"
          "extendedKeyUsage=serverAuth\n");
    // Order matters: the first CA must exist before it can sign, and each signing request comes
    // just before the command that signs it. The first failure ends the run, since later commands
    // may need its output.
    for (const std::string& command : {
             "openssl req -x509" + key + " -keyout " + d + "ca.key -out " + d +
                 "ca.pem -days 2 -subj /CN=GomokuTestCA" + ca,
             "openssl req -x509" + key + " -keyout " + d + "other-ca.key -out " + d +
                 "other-ca.pem -days 2 -subj /CN=GomokuOtherCA" + ca,
             "openssl req" + key + " -keyout " + d + "server.key -out " + d +
                 "server.csr -subj /CN=localhost",
             "openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d +
                 "ca.key -CAcreateserial -out " + d + "server.pem -days 2 -extfile " + d +
                 "localhost.ext",
             "openssl req" + key + " -keyout " + d + "elsewhere.key -out " + d +
                 "elsewhere.csr -subj /CN=elsewhere.test",
             "openssl x509 -req -in " + d + "elsewhere.csr -CA " + d + "ca.pem -CAkey " + d +
                 "ca.key -CAcreateserial -out " + d + "elsewhere.pem -days 2 -extfile " + d +
                 "elsewhere.ext",
         }) {
      if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        ADD_FAILURE() << "the test certificates could not be made: " << command;
        return;
      }
    }
  }
  ~CertificateFolder() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  const TestCertificates& Certificates() const { return certificates_; }

 private:
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  std::filesystem::path dir_;
  TestCertificates certificates_;
};

// Hides whether a link is plain or TLS, so that both kinds fit in one session list.
class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void Send(std::string bytes, bool binary) = 0;
  virtual void Close(uint16_t code) = 0;
  virtual void Drop() = 0;
};

}  // namespace

const TestCertificates& TestCertificates::Get() {
  // Built on the first call and destroyed at program exit, so a test program that never asks for
  // certificates never runs openssl.
  static const CertificateFolder folder;
  return folder.Certificates();
}

struct WsTestServer::Impl {
  std::optional<ssl::context> tls;  // before context: the sessions refer to it
  asio::io_context context{1};
  tcp::acceptor acceptor{context};
  std::thread thread;

  // Guards the fields from `script` to `handshakes`, which test threads and the network thread
  // both use.
  mutable std::mutex mutex;
  Script script = EchoAndAnswerHeartbeats();
  std::vector<ReceivedMessage> received;
  std::vector<std::string> paths;
  std::vector<std::vector<std::string>> headers;
  // Falls again when a link ends, while `handshakes` only rises: after one client has connected,
  // dropped and reconnected, `open` is 1 and `handshakes` is 2.
  int open = 0;
  int handshakes = 0;
  // Weak, because a session is kept alive by its own pending handlers and goes away when the last
  // of them finishes.
  std::vector<std::weak_ptr<SessionBase>> sessions;  // the network thread's

  void Accept();
  template <typename Fn>
  void ForEachSession(Fn fn) {
    // Posting keeps `sessions` on the network thread without a lock. `fn` is copied because the
    // caller may have returned before it runs.
    asio::post(context, [this, fn] {
      for (auto& weak : sessions) {
        if (auto session = weak.lock()) fn(*session);
      }
    });
  }
};

namespace {

// One link, plain or TLS. Its handlers run on the strand its socket was accepted with, so its own
// fields need no lock, and each pending operation holds a shared pointer to it.
template <bool kTls>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<kTls>> {
  using Stream = std::conditional_t<kTls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

 public:
  Session(WsTestServer::Impl& server, tcp::socket socket)
      : server_(server), ws_(MakeStream(server, std::move(socket))) {}

  // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
  // session. If the TLS handshake fails, no further operation starts and the link is never logged.
  void Start() {
    asio::dispatch(ws_.get_executor(), [self = this->shared_from_this()] {
      if constexpr (kTls) {
        self->ws_.next_layer().async_handshake(ssl::stream_base::server, [self](ErrorCode error) {
          if (!error) self->ReadRequest();
        });
      } else {
        self->ReadRequest();
      }
    });
  }

  void Send(std::string bytes, bool binary) override {
    asio::post(ws_.get_executor(),
               [self = this->shared_from_this(), bytes, binary] { self->Queue(bytes, binary); });
  }

  void Close(uint16_t code) override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this(), code] {
      if (self->ended_) return;
      // The code is stored even when the close can't start yet. With two messages still queued,
      // the handler of the second write finds the queue empty and starts the close; before the
      // handshake is done, Accept's handler sees to it.
      self->closeCode_ = code;
      if (self->open_ && self->writes_.empty() && !self->closing_) self->StartClose();
    });
  }

  void Drop() override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this()] {
      ErrorCode ignored;
      // Acts on the TCP socket beneath WebSocket and TLS, so the peer gets no close frame. The
      // pending read then fails, and OnRead lowers the open count.
      beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
  }

 private:
  static Stream MakeStream(WsTestServer::Impl& server, tcp::socket socket) {
    if constexpr (kTls) {
      return Stream(std::move(socket), *server.tls);
    } else {
      return Stream(std::move(socket));
    }
  }

  void ReadRequest() {
    // The request is read separately from the WebSocket accept, so its target and header names can
    // be logged first.
    http::async_read(ws_.next_layer(), buffer_, request_,
                     [self = this->shared_from_this()](ErrorCode error, std::size_t) {
                       if (!error) self->Accept();
                     });
  }

  void Accept() {
    {
      // Both lists grow under one lock, so the same index in `paths` and `headers` means the same
      // link. This happens before the upgrade is answered, so a refused request is logged too.
      std::lock_guard lock(server_.mutex);
      path_ = std::string(request_.target());
      server_.paths.push_back(path_);
      std::vector<std::string> names;
      for (const auto& field : request_) names.emplace_back(field.name_string());
      server_.headers.push_back(std::move(names));
    }
    // Handshakes get 30 seconds, but there is no idle limit and no keep-alive ping, so a quiet
    // link stays open as long as a test needs it.
    ws_.set_option(websocket::stream_base::timeout{std::chrono::seconds(30),
                                                   websocket::stream_base::none(), false});
    ws_.async_accept(request_, [self = this->shared_from_this()](ErrorCode error) {
      if (error) return;
      self->open_ = true;
      {
        std::lock_guard lock(self->server_.mutex);
        ++self->server_.handshakes;
        ++self->server_.open;
      }
      self->Read();
      // What the test asked for while the handshake was finishing.
      if (!self->writes_.empty()) {
        self->Write();
      } else if (self->closeCode_) {
        self->StartClose();
      }
    });
  }

  void Read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](ErrorCode error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(ErrorCode error) {
    if (error) {
      // Any read error ends the link, whether from a client's close, a drop or the server's own
      // close. No new read is started, which lets the session expire.
      ended_ = true;
      if (open_) {
        open_ = false;
        std::lock_guard lock(server_.mutex);
        --server_.open;
      }
      return;
    }
    ReceivedMessage message{path_, beast::buffers_to_string(buffer_.data()), ws_.got_binary()};
    // Without this the next message would be appended to this one.
    buffer_.consume(buffer_.size());
    WsTestServer::Script script;
    {
      std::lock_guard lock(server_.mutex);
      server_.received.push_back(message);
      // The script is copied out and run without the lock, so it may itself call Received or
      // SetScript without deadlock. The message is logged before any reply, so a client that has
      // its reply can count on finding the message in Received.
      script = server_.script;
    }
    for (std::string& reply : script(message)) Queue(std::move(reply), message.binary);
    Read();
  }

  // Messages asked for before the handshake has finished wait for it.
  void Queue(std::string bytes, bool binary) {
    // Once a close has been requested, later messages are discarded, script replies included.
    if (ended_ || closeCode_) return;
    writes_.push_back({std::move(bytes), binary});
    // A size of 1 means no write is in progress, and only one may be at a time. Queue A and it is
    // written at once; queue B meanwhile and the size is 2, so B waits for A's handler.
    if (open_ && writes_.size() == 1) Write();
  }

  void StartClose() {
    closing_ = true;
    ws_.async_close(*closeCode_, [self = this->shared_from_this()](ErrorCode) {});
  }

  void Write() {
    ws_.binary(writes_.front().second);
    // The buffer only refers to the string, so the entry stays at the front until the handler pops
    // it. Appending to a deque doesn't move its existing elements.
    ws_.async_write(asio::buffer(writes_.front().first),
                    [self = this->shared_from_this()](ErrorCode error, std::size_t) {
                      self->writes_.pop_front();
                      if (error) return;
                      if (!self->writes_.empty()) {
                        self->Write();
                      } else if (self->closeCode_ && !self->closing_) {
                        self->StartClose();
                      }
                    });
  }

  WsTestServer::Impl& server_;
  Stream ws_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  std::string path_;
  std::deque<std::pair<std::string, bool>> writes_;
  bool open_ = false;
  bool ended_ = false;
  bool closing_ = false;
  std::optional<uint16_t>
      closeCode_;  // the close the test asked for, after the writes asked before
};

}  // namespace

void WsTestServer::Impl::Accept() {
  // Each connection gets its own strand. An accept error ends the loop; otherwise the handler arms
  // the next accept as its last step.
  acceptor.async_accept(asio::make_strand(context), [this](ErrorCode error, tcp::socket socket) {
    if (error) return;
    std::shared_ptr<SessionBase> session;
    if (tls) {
      auto s = std::make_shared<Session<true>>(*this, std::move(socket));
      s->Start();
      session = s;
    } else {
      auto s = std::make_shared<Session<false>>(*this, std::move(socket));
      s->Start();
      session = s;
    }
    std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
    sessions.push_back(session);
    Accept();
  });
}

WsTestServer::WsTestServer(std::optional<ServerTls> tls) : impl_(std::make_unique<Impl>()) {
  if (tls) {
    impl_->tls.emplace(ssl::context::tls_server);
    impl_->tls->use_certificate_chain_file(tls->certFile);
    impl_->tls->use_private_key_file(tls->keyFile, ssl::context::pem);
  }
  // Port 0 lets the system pick a free port, so servers can run side by side.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  // Must come before the thread starts: run() returns at once when the context has no work.
  impl_->Accept();
  impl_->thread = std::thread([impl = impl_.get()] { impl->context.run(); });
}

WsTestServer::~WsTestServer() {
  // The thread has to be joined before Impl is destroyed, because its handlers use Impl's members.
  impl_->context.stop();
  impl_->thread.join();
}

uint16_t WsTestServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

std::string WsTestServer::Url(const std::string& path, const std::string& host) const {
  return std::string(impl_->tls ? "wss://" : "ws://") + host + ":" + std::to_string(Port()) + path;
}

WsTestServer::Script WsTestServer::EchoAndAnswerHeartbeats() {
  return [](const ReceivedMessage& message) -> std::vector<std::string> {
    if (message.bytes.find("\"msgType\":\"HEART_C2S\"") != std::string::npos) {
      return {R"({"body":"","msgType":"HEART_S2C"})"};
    }
    return {message.bytes};
  };
}

WsTestServer::Script WsTestServer::AnswerHeartbeatsOnly() {
  return [](const ReceivedMessage& message) -> std::vector<std::string> {
    if (message.bytes.find("\"msgType\":\"HEART_C2S\"") != std::string::npos) {
      return {R"({"body":"","msgType":"HEART_S2C"})"};
    }
    return {};
  };
}

WsTestServer::Script WsTestServer::Silent() {
  return [](const ReceivedMessage&) { return std::vector<std::string>(); };
}

void WsTestServer::SetScript(Script script) {
  std::lock_guard lock(impl_->mutex);
  impl_->script = std::move(script);
}

std::vector<ReceivedMessage> WsTestServer::Received() const {
  // Returns a copy of the whole log, which is never cleared; callers remember an index to find
  // what is new.
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

std::vector<std::string> WsTestServer::Paths() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->paths;
}

std::vector<std::vector<std::string>> WsTestServer::RequestHeaders() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->headers;
}

int WsTestServer::OpenLinks() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->open;
}

int WsTestServer::Handshakes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->handshakes;
}

void WsTestServer::SendToAll(const std::string& bytes, bool binary) {
  impl_->ForEachSession([bytes, binary](SessionBase& s) { s.Send(bytes, binary); });
}

void WsTestServer::CloseAll(uint16_t code) {
  impl_->ForEachSession([code](SessionBase& s) { s.Close(code); });
}

void WsTestServer::DropAll() {
  impl_->ForEachSession([](SessionBase& s) { s.Drop(); });
}

// The acceptor listens, but nothing accepts or runs the context. The system completes the TCP
// connection, and the client's upgrade request then goes unanswered.
struct SilentListener::Impl {
  asio::io_context context;
  tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
};

SilentListener::SilentListener() : impl_(std::make_unique<Impl>()) {}
SilentListener::~SilentListener() = default;
uint16_t SilentListener::Port() const { return impl_->acceptor.local_endpoint().port(); }
std::string SilentListener::Url(const std::string& path) const {
  return "ws://127.0.0.1:" + std::to_string(Port()) + path;
}

// Each round pumps first and then checks, so even a zero limit gives one full try. The clock is
// read only between rounds, so a slow `pump` or `done` can run past the limit.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& pump,
               std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (pump) pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace gomoku::testing_support
