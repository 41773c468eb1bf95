// gomoku-server: the reference server of online play (login service, hall and
// game rooms over WebSockets). Prints one line saying where it listens once
// it accepts connections, then serves until interrupted.
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "server/game_server.h"
#include "server/server_log.h"
#include "server/server_settings.h"

namespace {

constexpr const char* kUsage =
    "Usage: gomoku-server [--listen ADDRESS:PORT] [--db FILE] [--settings FILE] [--verbose]\n"
    "\n"
    "The reference server of online play: the login service at /gobangLogin/, the hall\n"
    "and the game rooms, over WebSockets (wss when the settings name a certificate and key).\n"
    "\n"
    "  --listen ADDRESS:PORT  where to listen (default 127.0.0.1:9100, the game's default\n"
    "                         login server; port 0 picks a free port)\n"
    "  --db FILE              the SQLite file of accounts and tokens (default gomoku-server.db)\n"
    "  --settings FILE        a JSON settings file (docs/server.md); options given here win\n"
    "  --verbose              log every message (passwords and tokens masked)\n"
    "  --help                 this text\n";

}  // namespace

int main(int argc, char** argv) {
  using gomoku::server::ServerSettings;
  ServerSettings settings;
  // Empty means not given, so an option with an empty value leaves the setting as it was.
  std::string settingsFile, listen, db;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Ends the process with status 2 when the value is missing, so callers need no check; nothing
    // has been opened yet at this point. Otherwise i moves on to the value and the loop skips it.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "gomoku-server: " << arg << " needs a value\n" << kUsage;
        std::exit(2);
      }
      out = argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--listen") {
      value(listen);
    } else if (arg == "--db") {
      value(db);
    } else if (arg == "--settings") {
      value(settingsFile);
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      std::cerr << "gomoku-server: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  try {
    // Read after the whole command line and before the options are applied, so --db x wins over
    // the file wherever it stands.
    if (!settingsFile.empty()) gomoku::server::LoadServerSettings(settingsFile, settings);
  } catch (const std::exception& e) {
    std::cerr << "gomoku-server: " << e.what() << "\n";
    return 2;
  }
  if (!listen.empty()) settings.listen = listen;
  if (!db.empty()) settings.db = db;
  // The flag can only switch logging on; without it the file's choice stays.
  if (verbose) settings.verbose = true;

  gomoku::server::ServerLog log(settings.verbose);
  gomoku::server::GameServer server(settings, log);
  // A server that cannot start exits with 1, while a bad command line or settings file exits with
  // 2.
  try {
    server.Start();
  } catch (const std::exception& e) {
    log.Error(e.what());
    std::cerr << "gomoku-server: " << e.what() << "\n";
    return 1;
  }
  std::string host;
  uint16_t port = 0;
  // Needed for the host alone: the port printed below comes from the server, because a setting of
  // port 0 has a free one picked.
  gomoku::server::ParseListen(settings.listen, host, port);
  // A colon in the host means an IPv6 address, which needs brackets to keep it apart from the
  // port: ::1 with 9100 prints as [::1]:9100.
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::cout << "gomoku-server listening on " << (server.Tls() ? "wss://" : "ws://") << host << ":"
            << server.Port() << " (links handed out at " << server.PublicAddress() << ")"
            << std::endl;

  // This context carries nothing but the signal wait. run() blocks the main thread until SIGINT or
  // SIGTERM arrives, then returns as no work is left, and Stop follows. The wait must be set up
  // before run(), which would otherwise return at once and stop the server.
  boost::asio::io_context signals;
  boost::asio::signal_set set(signals, SIGINT, SIGTERM);
  set.async_wait([&](const boost::system::error_code&, int) { log.Info("stopping"); });
  signals.run();
  server.Stop();
  return 0;
}
