// ServerHarness: a real gomoku-server in the test process on an ephemeral
// loopback port, its database in a fresh folder, a manual clock (Unix ms),
// and every log line kept so tests can read them.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/game_server.h"
#include "server/server_log.h"
#include "tests/persistence/temp_dir.h"
#include "tests/server/ws_test_client.h"

namespace gomoku::testing_support {

class ServerHarness {
 public:
  ServerHarness() {
    settings.listen = "127.0.0.1:0";
    settings.db = dir.File("server.db");
    settings.tickMs = 10;
    settings.threads = 2;
    now = std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::system_clock::now().time_since_epoch())
              .count();
  }
  ~ServerHarness() { Stop(); }

  void Start() {
    log = std::make_unique<server::ServerLog>(true);
    log->SetSink([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
    server = std::make_unique<server::GameServer>(settings, *log, [this] { return now.load(); });
    server->Start();
  }
  void Stop() { server.reset(); }
  uint16_t Port() const { return server->Port(); }
  void Advance(std::chrono::milliseconds by) { now += by.count(); }

  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool LogHas(const std::string& text) {
    for (const auto& line : Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TempDir dir;
  server::ServerSettings settings;
  std::atomic<int64_t> now{0};
  std::unique_ptr<server::ServerLog> log;
  std::unique_ptr<server::GameServer> server;

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace gomoku::testing_support
