// A ws:// or wss:// address taken apart for connecting: whether it is secure,
// the host and port to connect to, the Host header and the request target.
//
// Operations: ParseWebSocketAddress.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gomoku {

struct WebSocketAddress {
  bool tls = false;        // wss://
  std::string host;        // a name or an IP address (an IPv6 one without its brackets)
  std::string port;        // digits; 80 for ws://, 443 for wss:// when the address names none
  std::string hostHeader;  // the host as written, with ":port" when the address gave one
  std::string target;      // the path and query, "/" when the address has none
};

// The scheme is ws or wss in any case; the port 1..65535. Refused (nullopt, the reason in
// *why): another scheme, no host, a user name, a bad port, and spaces or control characters
// anywhere (they would end up in the request). A fragment ("#...") is not sent. The reason
// never repeats the address, whose path may hold a token.
std::optional<WebSocketAddress> ParseWebSocketAddress(std::string_view url, std::string* why);

}  // namespace gomoku
