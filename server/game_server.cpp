/*
 * Accepts connections, gives each a route and passes its messages on until it closes. Start builds
 * the stores, the acceptor and the services before the threads run; Accept and ScheduleTick then
 * keep re-arming themselves on the io_context. A link enters through OnOpen, is served by
 * OnMessage and leaves through OnClosed. Login messages move to a strand on the login pool, while
 * hall and room links must first turn their token into a uid. linksMutex_ guards the link maps and
 * the per-address counts, which several threads touch.
 */
#include "server/game_server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>

#include "online/message.h"
#include "server/credentials.h"
#include "server/room_host.h"
#include "server/ws_session.h"

namespace gomoku::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using online::Json;

namespace {

int64_t SystemNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Text(std::string_view type) { return online::Compact(online::MakeEnvelope(type)); }

const char* KindName(LinkKind kind) {
  switch (kind) {
    case LinkKind::kLogin: return "login";
    case LinkKind::kHall: return "hall";
    case LinkKind::kRoom: return "room";
    case LinkKind::kNone: break;
  }
  return "?";
}

}  // namespace

GameServer::GameServer(ServerSettings settings, ServerLog& log, std::function<int64_t()> clock)
    : settings_(std::move(settings)), log_(log), clock_(clock ? std::move(clock) : SystemNowMs) {
  limits_.maxMessageBytes = static_cast<size_t>(settings_.maxMessageBytes);
  limits_.messagesPerSecond = settings_.messagesPerSecond;
}

GameServer::~GameServer() { Stop(); }

void GameServer::Start() {
  if (!InitCredentials()) throw std::runtime_error("libsodium could not be initialised");
  std::string host;
  uint16_t port = 0;
  // The address is checked before io_ exists, so after a bad one Stop has nothing to take down and
  // returns at once.
  if (!ParseListen(settings_.listen, host, port))
    throw std::runtime_error("--listen needs ADDRESS:PORT, not " + settings_.listen);
  boost::system::error_code ec;
  const auto address = net::ip::make_address(host, ec);
  if (ec) throw std::runtime_error("not an IP address: " + host);

  io_ = std::make_unique<net::io_context>(settings_.threads);
  loginPool_ = std::make_unique<net::thread_pool>(static_cast<size_t>(settings_.threads));
  if (!settings_.certificate.empty()) {
    tls_ = std::make_unique<net::ssl::context>(net::ssl::context::tls_server);
    // With these versions switched off, TLS 1.2 is the oldest a client can use.
    tls_->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                      net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                      net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use);
    tls_->use_certificate_chain_file(settings_.certificate, ec);
    if (ec) throw std::runtime_error("cannot read the certificate " + settings_.certificate);
    tls_->use_private_key_file(settings_.privateKey, net::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot read the private key " + settings_.privateKey);
  }
  accounts_ = std::make_unique<SqliteAccountStore>(settings_.db);
  tokens_ = std::make_unique<SqliteTokenStore>(settings_.db, settings_.tokenLifetimeSeconds);
  rooms_ = std::make_unique<InMemoryRoomRegistry>();

  acceptor_ = std::make_unique<tcp::acceptor>(*io_);
  const tcp::endpoint endpoint(address, port);
  acceptor_->open(endpoint.protocol(), ec);
  // Each step runs only if the one before left ec clear, so the message below names the first
  // failure. reuse_address lets a restarted server bind while old connections still linger in
  // TIME_WAIT.
  if (!ec) acceptor_->set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_->bind(endpoint, ec);
  if (!ec) acceptor_->listen(net::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + settings_.listen + ": " + ec.message());
  // Read back from the socket because port 0 lets the system choose one, and the public address
  // below needs the real number.
  port_ = acceptor_->local_endpoint().port();

  if (!settings_.publicAddress.empty()) {
    publicAddress_ = settings_.publicAddress;
    while (!publicAddress_.empty() && publicAddress_.back() == '/') publicAddress_.pop_back();
  } else {
    // An IPv6 address needs brackets, or its own colons would run into the one before the port.
    const std::string shown = address.is_v6() ? "[" + host + "]" : host;
    publicAddress_ = std::string(tls_ ? "wss://" : "ws://") + shown + ":" + std::to_string(port_);
  }
  // The context refers to io_, accounts_ and rooms_ and does not own them, so they are built
  // first. The login service and the hall need the finished context.
  ctx_ = std::make_unique<ServerContext>(ServerContext{
      *io_, *accounts_, *rooms_, log_, clock_, settings_, publicAddress_ + std::string(kHallPath),
      publicAddress_ + std::string(kRoomPath)});
  login_ = std::make_unique<LoginService>(*accounts_, *tokens_, ctx_->hallPrefix);
  hall_ = std::make_unique<Hall>(*ctx_);
  ticker_ = std::make_unique<net::steady_timer>(*io_);

  // The first accept and the first tick are queued before the threads start; run() returns at once
  // on a context without work.
  Accept();
  ScheduleTick();
  for (int i = 0; i < settings_.threads; ++i) threads_.emplace_back([this] { io_->run(); });
  log_.Info("listening on " + publicAddress_ + (tls_ ? " (TLS)" : ""));
}

// Does nothing before Start has made io_ or on a second call. The threads are joined before any
// member goes, so no handler sees a half-dismantled server. It must not be called from one of
// those threads, which would then join itself.
void GameServer::Stop() {
  if (stopped_ || !io_) return;
  stopped_ = true;
  io_->stop();
  for (auto& t : threads_) t.join();
  threads_.clear();
  // Login work still waiting in the pool is dropped; join waits for the work already running.
  loginPool_->stop();
  loginPool_->join();
  {
    // Their strands go before the pool that made them.
    std::lock_guard lock(linksMutex_);
    loginLinks_.clear();
  }
  loginPool_.reset();
  ticker_.reset();
  acceptor_.reset();
  // The rooms' and the hall's strands go before the context that made them;
  // the handlers still queued (holding links and rooms) go with the context.
  hall_.reset();
  login_.reset();
  rooms_.reset();
  io_.reset();
  // Rooms held by queued handlers can live until io_ is gone, and they were made with this
  // context, so it goes after io_. The stores it refers to go last.
  ctx_.reset();
  tokens_.reset();
  accounts_.reset();
}

// Each socket gets a strand of its own as executor, so handlers run through it do not overlap even
// with several threads. Every path except the aborted one ends in another Accept; a new early
// return without it would stop the server from taking connections.
void GameServer::Accept() {
  acceptor_->async_accept(
      net::make_strand(*io_), [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec) {
          if (ec == net::error::operation_aborted) return;
          log_.Warn("accept: " + ec.message());
          return Accept();
        }
        boost::system::error_code peerError;
        const auto peer = socket.remote_endpoint(peerError);
        // A peer that is already gone has no address to read; such connections share the count
        // under "?".
        const std::string address = peerError ? "?" : peer.address().to_string();
        {
          std::lock_guard lock(linksMutex_);
          int& open = perAddress_[address];
          // With a limit of 3, the fourth connection finds open == 3 and is closed before it is
          // counted. It has no ticket yet, so nothing is subtracted for it later.
          if (open >= settings_.connectionsPerAddress) {
            log_.Warn("refused a connection from " + address + ": " + std::to_string(open) +
                      " open already");
            socket.close(peerError);
            return Accept();
          }
          ++open;
        }
        // The pointer is null, but a shared_ptr still runs its deleter when the last copy goes.
        // The count therefore drops once per connection, however its session ends, and an address
        // with none open leaves the map.
        std::shared_ptr<void> ticket(nullptr, [this, address](void*) {
          std::lock_guard lock(linksMutex_);
          if (--perAddress_[address] <= 0) perAddress_.erase(address);
        });
        // Messages are small and answered at once: no waiting to fill a segment.
        socket.set_option(tcp::no_delay(true), peerError);
        const uint64_t id = nextLinkId_++;
        if (tls_)
          StartTlsSession(std::move(socket), *tls_, *this, limits_, id, std::move(ticket));
        else
          StartPlainSession(std::move(socket), *this, limits_, id, std::move(ticket));
        Accept();
      });
}

// The next wait starts only after OnTick returns, so two ticks never overlap and a slow one delays
// the next. An error, such as a cancelled timer, ends the chain.
void GameServer::ScheduleTick() {
  ticker_->expires_after(std::chrono::milliseconds(settings_.tickMs));
  ticker_->async_wait([this](boost::system::error_code ec) {
    if (ec) return;
    OnTick();
    ScheduleTick();
  });
}

void GameServer::OnTick() {
  const int64_t now = NowMs();
  hall_->Tick(now);
  for (const auto& host : rooms_->All()) host->Tick(now);
  // Idle links are collected under the lock and closed after it is released, because OnClosed
  // takes the same mutex.
  std::vector<std::shared_ptr<Link>> idle;
  {
    std::lock_guard lock(linksMutex_);
    for (auto it = links_.begin(); it != links_.end();) {
      auto link = it->second.lock();
      // The map holds links weakly; an entry whose link has gone without OnClosed is removed here.
      if (!link) {
        it = links_.erase(it);
        continue;
      }
      // With idleSeconds at 60, a link silent for 60000 ms stays and one silent for 60001 ms is
      // taken. The product is made in 64 bits, so a large setting does not overflow. TakeIdleClose
      // is asked only once the time is past.
      if (now - link->LastActiveMs() > int64_t{settings_.idleSeconds} * 1000 &&
          link->TakeIdleClose())
        idle.push_back(std::move(link));
      ++it;
    }
  }
  for (const auto& link : idle) {
    log_.Info(Describe(*link) + " closed: idle for " + std::to_string(settings_.idleSeconds) +
              " s");
    link->Close();
  }
}

// Gives log lines one form, such as "hall link 7 (ADDRESS, uid 100001)". The uid part is missing
// until OnOpen has resolved the token.
std::string GameServer::Describe(const Link& link) const {
  std::string text = std::string(KindName(link.Route().kind)) + " link " +
                     std::to_string(link.Id()) + " (" + link.Address();
  if (!link.Uid().empty()) text += ", uid " + link.Uid();
  return text + ")";
}

void GameServer::OnOpen(const std::shared_ptr<Link>& link) {
  {
    // Links are registered before their token is checked, so the idle check covers refused ones
    // too.
    std::lock_guard lock(linksMutex_);
    links_[link->Id()] = link;
    // Each login link gets its own strand on the pool: its requests run one after another, while
    // those of other links can run beside them.
    if (link->Route().kind == LinkKind::kLogin)
      loginLinks_[link->Id()] = std::make_shared<LoginState>(
          LoginState{{}, net::make_strand(loginPool_->get_executor())});
  }
  const LinkRoute& route = link->Route();
  if (route.kind == LinkKind::kLogin) {
    log_.Debug(Describe(*link) + " opened");
    return;
  }
  // The token store counts in Unix seconds, the clock in milliseconds.
  const auto uid = tokens_->Resolve(route.token, NowMs() / 1000);
  if (!uid) {
    log_.Info(Describe(*link) + ": a token that is not valid");
    link->Send(Text("LOGIN_FAILURE_S2C"));
    link->Close();
    return;
  }
  // Set only once the token holds. OnClosed reads an empty uid as a link that never reached the
  // hall or a room.
  link->SetUid(*uid);
  log_.Debug(Describe(*link) + " opened");
  if (route.kind == LinkKind::kHall) {
    hall_->Open(link);
    return;
  }
  const auto host = rooms_->Find(route.roomId);
  if (!host) {
    log_.Info(Describe(*link) + ": no room " + route.roomId);
    link->Send(Text("JOIN_ROOM_ERROR_S2C"));
    link->Close();
    return;
  }
  host->Attach(link);
}

void GameServer::OnMessage(const std::shared_ptr<Link>& link, std::string_view text) {
  if (log_.Verbose()) log_.Debug(Describe(*link) + " <- " + online::MaskSecrets(text));
  std::string why;
  auto envelope = online::ParseEnvelope(text, &why);
  // A malformed message is logged and skipped; the link stays open.
  if (!envelope) {
    log_.Info(Describe(*link) + ": a message skipped: " + why);
    return;
  }
  const std::string type = online::MessageType(*envelope);
  if (link->Route().kind == LinkKind::kLogin) {
    // The lock covers only the lookup. The copied pointer keeps the state alive for work still
    // queued when OnClosed erases the map entry.
    std::shared_ptr<LoginState> state;
    {
      std::lock_guard lock(linksMutex_);
      if (const auto it = loginLinks_.find(link->Id()); it != loginLinks_.end()) state = it->second;
    }
    if (!state) return;
    // Heartbeats too, so every answer keeps the order of the requests.
    net::post(state->strand, [this, link, state, type, envelope = std::move(*envelope)] {
      HandleLogin(link, *state, type, online::BodyOf(envelope));
    });
    return;
  }
  // Only hall and room links get here. Their heartbeats are answered at once, without waiting for
  // the hall's or the room's other work.
  if (type == "HEART_C2S") {
    link->Send(online::Compact(online::MakeEnvelope("HEART_S2C")));
    return;
  }
  Json body = online::BodyOf(*envelope);
  switch (link->Route().kind) {
    case LinkKind::kLogin: return;
    case LinkKind::kHall: hall_->Message(link, type, std::move(body)); return;
    case LinkKind::kRoom:
      // The room is looked up again for each message, so one sent to a room that has since been
      // removed is dropped.
      if (const auto host = rooms_->Find(link->Route().roomId))
        host->Message(link, type, std::move(body));
      return;
    case LinkKind::kNone: return;
  }
}

// Runs on the link's strand in the login pool, so state.login needs no lock. Handle fills replies
// and returns a reason for the log; the two are independent, so replies go out even when the
// request was refused.
void GameServer::HandleLogin(const std::shared_ptr<Link>& link, LoginState& state,
                             const std::string& type, const Json& body) {
  if (type == "HEART_C2S") {
    link->Send(online::Compact(online::MakeEnvelope("HEART_S2C")));
    return;
  }
  std::vector<std::string> replies;
  const std::string refused = login_->Handle(state.login, type, body, NowMs() / 1000, &replies);
  if (!refused.empty()) log_.Info(Describe(*link) + ": " + type + " refused: " + refused);
  for (auto& reply : replies) {
    // Logged before the send, which moves the text away, and masked because login replies can
    // carry secrets.
    if (log_.Verbose()) log_.Debug(Describe(*link) + " -> " + online::MaskSecrets(reply));
    link->Send(std::move(reply));
  }
}

// The maps are cleared first, for every kind of link. Login links never get a uid, so they stop at
// the check below along with links whose token was refused.
void GameServer::OnClosed(const std::shared_ptr<Link>& link) {
  {
    std::lock_guard lock(linksMutex_);
    links_.erase(link->Id());
    loginLinks_.erase(link->Id());
  }
  log_.Debug(Describe(*link) + " closed");
  if (link->Uid().empty()) return;
  if (link->Route().kind == LinkKind::kHall) {
    hall_->Closed(link);
  } else if (link->Route().kind == LinkKind::kRoom) {
    if (const auto host = rooms_->Find(link->Route().roomId)) host->Detach(link);
  }
}

// Only logs; the link is not closed here.
void GameServer::OnLimit(const std::shared_ptr<Link>& link, std::string_view why) {
  log_.Warn(Describe(*link) + " closed: " + std::string(why));
}

}  // namespace gomoku::server
