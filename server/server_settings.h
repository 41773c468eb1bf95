// ServerSettings: everything the server can be told, with its defaults, and
// the reader of the settings file (one JSON object; members left out keep
// their defaults; a member of the wrong kind or out of range is an error
// naming it). The command line's options override the file.
//
//   LoadServerSettings(path, settings)   // reads the file over settings (throws SettingsError)
//   ParseListen("ADDRESS:PORT", host, port)
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace gomoku::server {

struct ServerSettings {
  std::string listen = "127.0.0.1:9100";  // where the game's default login server points
  std::string publicAddress;  // "ws://host:port" the links are handed out at; empty: the listen
                              // address (wss:// with a certificate)
  std::string db = "gomoku-server.db";
  std::string certificate;  // PEM chain and key: both given, the server speaks wss
  std::string privateKey;
  int threads = 4;
  int64_t tokenLifetimeSeconds = 7 * 24 * 3600;
  int matchTimeoutSeconds = 20;  // alone in the queue this long: an AI opponent
  int matchLimitSound = 60;      // seconds per move of a random match (a human or the AI)
  int maxMessageBytes = 16 * 1024;
  int messagesPerSecond = 30;  // more in one second from one link: the link is closed
  int connectionsPerAddress = 32;
  int idleSeconds = 30;  // no message (heartbeats count) this long: the link is closed
  int tickMs = 100;      // how often deadlines are looked at
  bool verbose = false;
};

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void LoadServerSettings(const std::string& path, ServerSettings& settings);
// "host:port" (a port of 0 to 65535); false for anything else.
bool ParseListen(const std::string& text, std::string& host, uint16_t& port);

}  // namespace gomoku::server
