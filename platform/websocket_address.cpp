/*
 * Splits a WebSocket address into the parts needed to connect. Control characters are refused
 * first, then come the scheme, the authority up to the first /, ? or #, and the target. The parts
 * stay views into the caller's url until they are copied into the result at the end. The first
 * fault found stops the parse and gives the reason.
 */
#include "platform/websocket_address.h"

#include <cctype>

namespace gomoku {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The five-digit cap keeps value at 99999 or less, so it cannot overflow; "0" and "65536" then
// fail the range, while "00080" passes as 80.
bool IsPort(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

std::optional<WebSocketAddress> ParseWebSocketAddress(std::string_view url, std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<WebSocketAddress> {
    if (why) *why = reason;
    return std::nullopt;
  };
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F)
      return refuse("the address holds a space or a control character");
  }
  WebSocketAddress address;
  std::string_view rest;
  if (StartsWithNoCase(url, "wss://")) {
    address.tls = true;
    rest = url.substr(6);
  } else if (StartsWithNoCase(url, "ws://")) {
    rest = url.substr(5);
  } else {
    return refuse("the address is not a ws:// or wss:// address");
  }
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view target =
      authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  target = target.substr(0, target.find('#'));
  if (authority.find('@') != std::string_view::npos) {
    return refuse("the address names a user, which is not supported");
  }
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return refuse("the address has an unclosed [");
    // For "[::1]:8080" close is 4, so host is "::1" and after is ":8080".
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return refuse("the address has text after its ]");
      port = after.substr(1);
      if (!IsPort(port)) return refuse("the address has a bad port");
    }
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    // IsPort refuses empty text, so "host:" ends here and an empty port further down means that
    // none was written.
    if (!IsPort(port)) return refuse("the address has a bad port");
  }
  if (host.empty()) return refuse("the address has no host");
  address.host = std::string(host);
  address.port = port.empty() ? (address.tls ? "443" : "80") : std::string(port);
  address.hostHeader = std::string(authority);
  if (target.empty() || target.front() == '?') {
    // A request target starts with a slash, so "?a=1" becomes "/?a=1".
    address.target = "/" + std::string(target);
  } else {
    address.target = std::string(target);
  }
  return address;
}

}  // namespace gomoku
