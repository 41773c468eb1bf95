/*
 * Turns a malformed message body into one logged line instead of an exception that escapes the
 * handler: the readers throw MessageError on bad input, and the guard catches it.
 */
#include "online/body_reading.h"

#include <charconv>
#include <exception>

#include "online/online_log.h"

namespace gomoku::online {

void RunGuarded(std::string_view prefix, const Json& envelope,
                const std::function<void(const Json& body)>& read,
                const std::function<void(const std::string& error)>& onError) {
  std::string error;
  try {
    read(BodyOf(envelope));
    // Returning here keeps a successful read away from the logging below.
    return;
  } catch (const std::exception& e) {
    error = e.what();
  }
  OnlineLog(std::string(prefix) + error);
  if (onError) onError(error);
}

const Json& ReadObject(const Json& body, std::string_view key) {
  if (!body.is_object()) throw MessageError("no member \"" + std::string(key) + "\"");
  const auto it = body.find(key);
  if (it == body.end()) throw MessageError("no member \"" + std::string(key) + "\"");
  if (!it->is_object()) throw MessageError("\"" + std::string(key) + "\" is not an object");
  return *it;
}

// from_chars stops at the first character it cannot use, so comparing end with the text's end
// rejects "12a"; a number too large for int fails through ec.
int ParseUid(std::string_view text, std::string_view what) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw MessageError(std::string(what) + " is not a number: \"" + std::string(text) + "\"");
  return value;
}

}  // namespace gomoku::online
