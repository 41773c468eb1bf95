/*
 * Reads the settings file over an existing ServerSettings and splits listen addresses. Loading
 * goes from size check to JSON parse to a check of the names, and then copies the members one by
 * one through ReadText and ReadNumber, which leave a setting alone when its key is absent. Bad
 * content ends in a SettingsError, while ParseListen reports failure by its return value.
 */
#include "server/server_settings.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gomoku::server {

namespace {

constexpr std::streamsize kMaxSettingsBytes = 64 * 1024;

void ReadText(const nlohmann::json& doc, const char* key, std::string& out) {
  if (!doc.contains(key)) return;
  if (!doc[key].is_string()) throw SettingsError(std::string(key) + " must be a text");
  out = doc[key].get<std::string>();
}

// low, high and out must agree on T, which is why the int64_t setting names its type in the call
// while the int settings let it be deduced.
template <typename T>
void ReadNumber(const nlohmann::json& doc, const char* key, T low, T high, T& out) {
  if (!doc.contains(key)) return;
  const auto& v = doc[key];
  // The kind is tested first, so 5.0 and "5" are refused before get runs. A whole number beyond
  // the signed 64-bit range turns negative in get and fails the low bound.
  if (!v.is_number_integer() || v.get<int64_t>() < static_cast<int64_t>(low) ||
      v.get<int64_t>() > static_cast<int64_t>(high))
    throw SettingsError(std::string(key) + " must be a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
  out = static_cast<T>(v.get<int64_t>());
}

}  // namespace

// s is written member by member, so when a later member throws, the earlier ones already hold the
// file's values.
void LoadServerSettings(const std::string& path, ServerSettings& s) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError("cannot read the settings file " + path);
  // Asks for one byte more than the limit to tell a full file from a larger one: 65536 bytes pass,
  // 65537 are refused.
  std::string text(static_cast<size_t>(kMaxSettingsBytes) + 1, '\0');
  in.read(text.data(), kMaxSettingsBytes + 1);
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > static_cast<size_t>(kMaxSettingsBytes))
    throw SettingsError("the settings file " + path + " is larger than 64 KiB");
  // The false turns off the parser's exceptions; broken JSON comes back as a discarded value and
  // is reported with the path below.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    throw SettingsError("the settings file " + path + " is not a JSON object");
  static const char* const kKnown[] = {"listen",
                                       "publicAddress",
                                       "db",
                                       "certificate",
                                       "privateKey",
                                       "threads",
                                       "tokenLifetimeSeconds",
                                       "matchTimeoutSeconds",
                                       "matchLimitSound",
                                       "maxMessageBytes",
                                       "messagesPerSecond",
                                       "connectionsPerAddress",
                                       "idleSeconds",
                                       "tickMs",
                                       "verbose"};
  // A misspelt name such as "thread" is an error here; otherwise the default would stay in force
  // unnoticed. A new setting must be added to kKnown as well as read below.
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || key == k;
    if (!known) throw SettingsError("unknown setting " + key);
  }
  ReadText(doc, "listen", s.listen);
  ReadText(doc, "publicAddress", s.publicAddress);
  ReadText(doc, "db", s.db);
  ReadText(doc, "certificate", s.certificate);
  ReadText(doc, "privateKey", s.privateKey);
  ReadNumber(doc, "threads", 1, 256, s.threads);
  ReadNumber<int64_t>(doc, "tokenLifetimeSeconds", 1, int64_t{10} * 365 * 24 * 3600,
                      s.tokenLifetimeSeconds);
  ReadNumber(doc, "matchTimeoutSeconds", 1, 3600, s.matchTimeoutSeconds);
  ReadNumber(doc, "matchLimitSound", 5, 3600, s.matchLimitSound);
  ReadNumber(doc, "maxMessageBytes", 256, 1024 * 1024, s.maxMessageBytes);
  ReadNumber(doc, "messagesPerSecond", 1, 100000, s.messagesPerSecond);
  ReadNumber(doc, "connectionsPerAddress", 1, 1000000, s.connectionsPerAddress);
  ReadNumber(doc, "idleSeconds", 1, 86400, s.idleSeconds);
  ReadNumber(doc, "tickMs", 10, 10000, s.tickMs);
  if (doc.contains("verbose")) {
    if (!doc["verbose"].is_boolean()) throw SettingsError("verbose must be true or false");
    s.verbose = doc["verbose"].get<bool>();
  }
  // True when exactly one of the two is empty. It looks at the merged result, so a value s held
  // before the load counts too.
  if (s.certificate.empty() != s.privateKey.empty())
    throw SettingsError("certificate and privateKey go together");
}

// host and port are written just before the true return, so a failed call leaves them unchanged.
bool ParseListen(const std::string& text, std::string& host, uint16_t& port) {
  // The last colon splits the text, so "[::1]:9100" gives "[::1]" and 9100, and the brackets are
  // then removed.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string h = text.substr(0, colon);
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  unsigned long value = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    // Checking after every digit stops at 70000 and keeps value from overflowing on a long run of
    // digits.
    if (value > std::numeric_limits<uint16_t>::max()) return false;
  }
  host = h;
  port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace gomoku::server
