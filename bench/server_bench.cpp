// The server under load: N games at once, each played by two clients (one
// thread per game, real sockets on loopback) against one in-process server.
// Each client logs in; the two meet in a friend room, get ready and play
// random legal moves until the game ends or kMovesPerGame moves, with a pause
// after each move (the second argument). Reported:
// messages relayed per second, the p50 and p99 relay latency of a move (sent
// by one client, received by the other), and the server's memory per game
// (resident memory grown while the games' links and rooms were opened, over
// the games).
//
//   build/release/bench/server_bench [--benchmark_filter=Games/2000]
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "server/game_server.h"
#include "tests/server/ws_test_client.h"

namespace {

using gomoku::online::Json;
using gomoku::online::MakeEnvelope;
using gomoku::testing_support::WsTestClient;

constexpr int kMovesPerGame = 60;
constexpr int kBoardPoints = 15;

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

struct Client {
  boost::asio::io_context* io = nullptr;  // the game thread's, shared by its clients
  std::string uid, token;
  std::unique_ptr<WsTestClient> hall, room;
};

bool LogIn(uint16_t port, Client& c) {
  WsTestClient login("", c.io);
  if (!login.Open(port, "/gobangLogin/")) return false;
  login.Send(MakeEnvelope("QUICK_START_C2S", Json{{"headIndex", 0}}));
  const auto answer = login.NextOf("LOGIN_S2C", std::chrono::seconds(120));
  if (!answer) return false;
  c.uid = (*answer)["body"]["uid"];
  c.token = (*answer)["body"]["token"];
  login.Close();
  c.hall = std::make_unique<WsTestClient>("", c.io);
  return c.hall->Open(port, "/gameHall/" + c.token);
}

bool Sit(uint16_t port, Client& owner, Client& guest) {
  owner.hall->Send(MakeEnvelope("CREATE_ROOM_C2S", Json{{"limitSound", 600},
                                                        {"round", 1},
                                                        {"backOne", false},
                                                        {"noHands", false},
                                                        {"banState", false}}));
  const auto created = owner.hall->Until("CREATE_ROOM_S2C");
  if (!created) return false;
  const std::string roomId = (*created)["body"]["roomId"];
  guest.hall->Send(MakeEnvelope("JOIN_ROOM_C2S", Json{{"roomId", roomId}}));
  if (!guest.hall->Until("JOIN_ROOM_S2C")) return false;
  // The hall links are not needed while the game is played.
  owner.hall.reset();
  guest.hall.reset();
  for (Client* c : {&owner, &guest}) {
    c->room = std::make_unique<WsTestClient>("", c->io);
    if (!c->room->Open(port, "/gameRoom/" + c->token + "/" + roomId)) return false;
  }
  return true;
}

// Reads up to the relay of a move; false at the end of the game (or of the link).
bool UntilMove(WsTestClient& link) {
  for (;;) {
    const auto message = link.Next(std::chrono::seconds(60));
    if (!message) return false;
    const std::string type = message->value("msgType", "");
    if (type == "PLAY_CHESS_S2C") return true;
    if (type == "ROOM_SETTLE_S2C") return false;
  }
}

struct GameResult {
  std::vector<double> latenciesMs;
  int messages = 0;
  bool ok = false;
};

void Play(Client& a, Client& b, uint32_t seed, std::chrono::milliseconds pace, GameResult& out) {
  for (Client* c : {&a, &b}) c->room->Send(MakeEnvelope("USER_READY_C2S", Json{{"ready", true}}));
  const auto start = a.room->Until("GAME_START_S2C", std::chrono::seconds(60));
  if (!start || !b.room->Until("GAME_START_S2C", std::chrono::seconds(60))) return;
  Client* mover = (*start)["body"]["firstUserId"] == a.uid ? &a : &b;
  Client* other = mover == &a ? &b : &a;
  std::mt19937 random(seed);
  // Games start spread over one pause, as real games are not in step.
  if (pace.count() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % pace.count()));
  std::vector<int> free;
  for (int y = 0; y < kBoardPoints; ++y)
    for (int x = 0; x < kBoardPoints; ++x) free.push_back(x + 16 * y);
  std::shuffle(free.begin(), free.end(), random);
  for (int move = 0; move < kMovesPerGame && !free.empty(); ++move) {
    const int point = free.back();
    free.pop_back();
    const auto sent = std::chrono::steady_clock::now();
    mover->room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", point}}));
    if (!UntilMove(*other->room)) break;
    out.latenciesMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    if (!UntilMove(*mover->room)) break;
    out.messages += 2;
    std::swap(mover, other);
    if (pace.count() > 0) std::this_thread::sleep_for(pace);
  }
  out.ok = true;
}

void BM_Games(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const std::chrono::milliseconds pace(state.range(1));
  std::string dir = (std::filesystem::temp_directory_path() / "gomoku-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return state.SkipWithError("no temporary folder");
  gomoku::server::ServerSettings settings;
  settings.listen = "127.0.0.1:0";
  settings.db = dir + "/bench.db";
  settings.connectionsPerAddress = 1000000;
  settings.messagesPerSecond = 100000;
  settings.idleSeconds = 3600;
  gomoku::server::ServerLog log(false);
  log.SetSink([](const std::string&) {});
  for (auto _ : state) {
    gomoku::server::GameServer server(settings, log);
    server.Start();
    const uint16_t port = server.Port();
    std::vector<Client> clients(2 * static_cast<size_t>(games));
    std::vector<GameResult> results(static_cast<size_t>(games));
    std::atomic<int> ready{0};
    std::barrier sync(games + 1);
    const long before = ResidentKiB();
    std::vector<std::thread> threads;
    for (int g = 0; g < games; ++g) {
      threads.emplace_back([&, g] {
        boost::asio::io_context io;
        Client& a = clients[2 * static_cast<size_t>(g)];
        Client& b = clients[2 * static_cast<size_t>(g) + 1];
        a.io = b.io = &io;
        const bool seated = LogIn(port, a) && LogIn(port, b) && Sit(port, a, b);
        if (seated) ++ready;
        sync.arrive_and_wait();  // every game seated
        sync.arrive_and_wait();  // memory measured; play
        if (seated) Play(a, b, static_cast<uint32_t>(g), pace, results[static_cast<size_t>(g)]);
        a.room.reset();
        b.room.reset();
      });
    }
    sync.arrive_and_wait();
    const long after = ResidentKiB();
    const auto begin = std::chrono::steady_clock::now();
    sync.arrive_and_wait();
    for (auto& t : threads) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::vector<double> all;
    int messages = 0, finished = 0;
    for (const auto& r : results) {
      all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
      messages += r.messages;
      finished += r.ok ? 1 : 0;
    }
    std::sort(all.begin(), all.end());
    auto at = [&](double q) {
      return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(q * all.size()))];
    };
    state.counters["games_seated"] = ready.load();
    state.counters["games_played"] = finished;
    state.counters["msgs_per_s"] = seconds > 0 ? messages / seconds : 0;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["KiB_per_game"] = games ? static_cast<double>(after - before) / games : 0;
    state.SetIterationTime(seconds);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
// {games, pause in ms after each move}: without a pause every game plays as
// fast as its links go (latency is then mostly queueing); with one the games
// are nearer real play, which is far slower still.
BENCHMARK(BM_Games)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({1000, 250})
    ->Args({2000, 250})
    ->Args({3000, 250})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
