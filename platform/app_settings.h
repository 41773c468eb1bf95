// The build's and deployment's settings: where the servers are, the app's
// version and key, the publisher's information host, and the tap counts of
// the hidden debug sequence. They live in one JSON file,
// $XDG_CONFIG_HOME/gomoku/settings.json (or ~/.config/gomoku/settings.json),
// whose keys and defaults docs/settings.md lists. Missing keys keep their
// defaults; a file that is not valid JSON (numbers beyond a double's range
// included), is no regular file, is larger than kMaxFileBytes or cannot be
// read, or a key of the wrong type or a text too long, is reported and the
// defaults are used for what it got wrong. No secret is ever written to a
// log.
//
// Operations: DefaultPath, Load, Parse.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gomoku {

struct AppSettings {
  std::string loginServer = "ws://127.0.0.1:9100/";
  std::string appVersion;  // empty: the version of this build
  std::string appKey = "gomoku-desktop";
  std::string infoHost = "http://127.0.0.1:9180";
  std::string storeId = "gomoku-desktop";
  std::string moreGamesUrl = "http://127.0.0.1:9180/info/more.html";
  std::string serviceContact = "客服QQ：800000000";
  int debugMenuTapsBefore = 5;  // menu taps before the head tap
  int debugMenuTapsAfter = 3;   // menu taps after it
  // The CA certificates (PEM) that wss:// servers are verified against; empty: the system's.
  std::string tlsCaFile;

  // The largest settings file read; a larger one is refused unread.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  // The longest texts taken, in characters: names and keys, the contact line
  // (two lines of the settings page), and the addresses and paths.
  static constexpr size_t kMaxNameChars = 200;
  static constexpr size_t kMaxContactChars = 40;
  static constexpr size_t kMaxAddressChars = 2000;

  // $XDG_CONFIG_HOME/gomoku/settings.json when XDG_CONFIG_HOME is absolute,
  // else $HOME/.config/gomoku/settings.json; empty when neither is set.
  static std::string DefaultPath();

  // Reads path over the defaults. A missing file is no problem; everything
  // else that goes wrong is said in problems, one line each.
  static AppSettings Load(const std::string& path, std::vector<std::string>* problems);
  // The same from JSON text (source names it in problems).
  static AppSettings Parse(const std::string& text, const std::string& source,
                           std::vector<std::string>* problems);
};

}  // namespace gomoku
