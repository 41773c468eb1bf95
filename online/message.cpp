/*
 * Builds and writes outgoing envelopes, turns received bytes into envelopes and member values, and
 * blanks secrets in text bound for the log. ParseEnvelope checks size, nesting and shape before a
 * caller sees anything. The Read functions then look a member up through Member, which throws a
 * MessageError naming the key when it is absent. The masking functions scan characters instead of
 * parsing the whole text, so they also cope with text that is cut short or is not JSON.
 */
#include "online/message.h"

#include <array>
#include <charconv>
#include <limits>
#include <system_error>

namespace gomoku::online {

namespace {

// Passwords, the login token, and the birthday of the real-name record.
constexpr std::array<std::string_view, 5> kSecretKeys = {"pass", "oldPass", "newPass", "token",
                                                         "birthday"};
// Carries its own quotes, so a masked JSON text stays JSON even where the value was a number or an
// object.
constexpr std::string_view kMask = "\"***\"";

std::string Quoted(std::string_view key) {
  std::string text = "\"";
  text += key;
  text += '"';
  return text;
}

// The member's value; MessageError when body is not an object or does not hold it.
const Json& Member(const Json& body, std::string_view key) {
  if (!body.is_object()) {
    throw MessageError("member " + Quoted(key) + " is missing: the body is not an object");
  }
  auto it = body.find(std::string(key));
  if (it == body.end()) throw MessageError("member " + Quoted(key) + " is missing");
  return *it;
}

// The text form of a scalar: a string as it is, a number as its digits, a flag as true/false.
std::string TextForm(const Json& value, std::string_view key) {
  switch (value.type()) {
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.dump();
    case Json::value_t::null: throw MessageError("member " + Quoted(key) + " is null");
    default: throw MessageError("member " + Quoted(key) + " is not a number or a text");
  }
}

// A signed integer of type T from its text form: optional spaces around it, an optional sign.
template <typename T>
T ParseInteger(const Json& body, std::string_view key) {
  // Going through the text form makes 42 and "42" read alike. A flag or a fraction also gets a
  // text here, but "true" and "1.5" are refused below as not numbers.
  const std::string text = TextForm(Member(body, key), key);
  std::string_view digits = text;
  constexpr std::string_view kSpaces = " \t\r\n";
  const auto first = digits.find_first_not_of(kSpaces);
  digits = first == std::string_view::npos ? std::string_view() : digits.substr(first);
  // For blank text digits is already empty, find_last_not_of gives npos, and npos + 1 wraps to 0,
  // so the result stays empty.
  digits = digits.substr(0, digits.find_last_not_of(kSpaces) + 1);
  // from_chars takes a leading '-' but no '+', so one plus is dropped by hand. "+-5" keeps its
  // plus and is therefore refused.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Stopping before the end catches trailing text, as in "12ab". An integer too large for T still
  // has all its digits consumed, so it passes this test and gets the range message below.
  if (digits.empty() || error == std::errc::invalid_argument ||
      end != digits.data() + digits.size()) {
    constexpr std::size_t kShown = 40;
    throw MessageError("member " + Quoted(key) +
                       " is not a number: " + Quoted(text.substr(0, kShown)));
  }
  if (error == std::errc::result_out_of_range) {
    throw MessageError("member " + Quoted(key) + " is out of range: " + text);
  }
  return value;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() &&
         (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
    ++at;
  }
  return at;
}

// One past the end of the string that opens at text[at] (a '"'), escapes skipped; the end of
// the text when it is not closed.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

// One past the end of the value that starts at text[at]: a string, an object or array (to its
// matching bracket, strings inside skipped), or a scalar up to the next separator.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  const char first = text[at];
  if (first == '"') return StringEnd(text, at);
  if (first == '{' || first == '[') {
    // Braces and brackets share one counter: {"a":[1]} goes 1, 2, 1, 0 and ends after the last
    // brace. The opening character raises it to 1 first, so the unsigned count never drops below
    // zero.
    std::size_t depth = 0;
    for (std::size_t i = at; i < text.size();) {
      const char c = text[i];
      if (c == '"') {
        i = StringEnd(text, i);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return i + 1;
      ++i;
    }
    return text.size();
  }
  // When text[at] is itself a separator the result is at, an empty value, which MaskSecrets tests
  // for.
  std::size_t i = at;
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != ' ' &&
         text[i] != '\t' && text[i] != '\r' && text[i] != '\n') {
    ++i;
  }
  return i;
}

// Whether a string token (quotes included) names a secret member, escapes read as JSON reads
// them, so "p\u0061ss" is "pass" too.
bool IsSecretKey(std::string_view token) {
  if (token.size() < 2 || token.back() != '"') return false;
  std::string name(token.substr(1, token.size() - 2));
  if (name.find('\\') != std::string::npos) {
    // Exceptions are switched off: a malformed escape gives a discarded value, which is not a
    // string, so the token counts as no secret key and nothing is thrown into the logging path.
    const Json decoded = Json::parse(token, nullptr, false);
    if (!decoded.is_string()) return false;
    name = decoded.get<std::string>();
  }
  for (std::string_view secret : kSecretKeys) {
    if (name == secret) return true;
  }
  return false;
}

}  // namespace

Json MakeEnvelope(std::string_view msgType, Json body) {
  Json envelope = Json::object();
  // The JSON type keeps insertion order, so the order of these two assignments is the order on the
  // wire.
  if (!body.is_null()) envelope["body"] = std::move(body);
  envelope["msgType"] = std::string(msgType);
  return envelope;
}

Json MakeEnvelopeWithoutBody(std::string_view msgType) { return MakeEnvelope(msgType, Json()); }

std::string Compact(const Json& envelope) {
  return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseEnvelope(std::string_view bytes, std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<Json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Tested before parsing, so an oversized message costs no parse.
  if (bytes.size() > kMaxMessageBytes) {
    return refuse("message of " + std::to_string(bytes.size()) + " bytes is above the limit of " +
                  std::to_string(kMaxMessageBytes));
  }
  struct TooDeep {};
  Json envelope;
  try {
    // The outermost container starts at depth 0, so 32 nested levels have depths 0 to 31 and the
    // 33rd arrives with 32 and is refused. Throwing stops the parse there, whereas returning false
    // would only drop that value and read on. TooDeep does not derive from Json::exception, so it
    // reaches its own catch.
    envelope = Json::parse(bytes, [](int depth, Json::parse_event_t event, Json&) {
      // depth is the number of containers around the one that starts
      if ((event == Json::parse_event_t::object_start ||
           event == Json::parse_event_t::array_start) &&
          depth >= kMaxNestingDepth) {
        throw TooDeep{};
      }
      return true;
    });
  } catch (const Json::exception& error) {
    // Malformed text, and numbers beyond a double's range (1e400), alike.
    return refuse(std::string("not JSON: ") + error.what());
  } catch (const TooDeep&) {
    return refuse("nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }
  if (!envelope.is_object()) return refuse("not a JSON object");
  auto type = envelope.find("msgType");
  if (type == envelope.end() || !type->is_string()) return refuse("no \"msgType\" text");
  return envelope;
}

std::string MessageType(const Json& envelope) {
  if (!envelope.is_object()) return {};
  auto type = envelope.find("msgType");
  return type != envelope.end() && type->is_string() ? type->get<std::string>() : std::string();
}

const Json& BodyOf(const Json& envelope) {
  // Static, so the reference returned for a missing body stays valid. Otherwise the reference
  // points into envelope, which the caller must keep alive while using it.
  static const Json kNone;
  if (!envelope.is_object()) return kNone;
  auto body = envelope.find("body");
  return body == envelope.end() ? kNone : *body;
}

int32_t ReadInt(const Json& body, std::string_view key) { return ParseInteger<int32_t>(body, key); }

int64_t ReadLong(const Json& body, std::string_view key) {
  return ParseInteger<int64_t>(body, key);
}

std::string ReadText(const Json& body, std::string_view key) {
  return TextForm(Member(body, key), key);
}

bool ReadBool(const Json& body, std::string_view key) {
  const Json& value = Member(body, key);
  if (!value.is_boolean()) throw MessageError("member " + Quoted(key) + " is not true or false");
  return value.get<bool>();
}

std::vector<Json> ReadArray(const Json& body, std::string_view key) {
  const Json& value = Member(body, key);
  // Only a wrong kind, null included, reads as empty; an absent member has already thrown in
  // Member.
  if (!value.is_array()) return {};
  return std::vector<Json>(value.begin(), value.end());
}

bool Has(const Json& body, std::string_view key) {
  return body.is_object() && body.contains(std::string(key));
}

bool IsNull(const Json& body, std::string_view key) {
  // Has must come first, because at() throws on an absent key. A missing member is thus not null.
  return Has(body, key) && body.at(std::string(key)).is_null();
}

std::string MaskSecrets(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // Text outside strings is copied one character at a time, and each string is taken whole as a
    // possible key.
    if (text[at] != '"') {
      masked += text[at++];
      continue;
    }
    const std::size_t keyEnd = StringEnd(text, at);
    masked.append(text.substr(at, keyEnd - at));
    const bool secret = IsSecretKey(text.substr(at, keyEnd - at));
    at = keyEnd;
    // Scanning resumes right after this string, so the value is walked by the same loop and
    // secrets in nested objects are found.
    if (!secret) continue;
    const std::size_t colon = SkipSpaces(text, at);
    // A string equal to a secret name but not followed by a colon is a value, as in
    // {"kind":"pass"}, and stays as it is.
    if (colon >= text.size() || text[colon] != ':') continue;
    const std::size_t value = SkipSpaces(text, colon + 1);
    const std::size_t valueEnd = ValueEnd(text, value);
    masked.append(text.substr(at, value - at));
    at = value;
    // With nothing after the colon, as in "pass":}, no mask is written and the loop goes on from
    // the separator.
    if (valueEnd > value) {
      masked += kMask;
      at = valueEnd;
    }
  }
  return masked;
}

std::string MaskUrlToken(std::string_view url, std::string_view token) {
  // An empty token would be found at every position without moving at forward, and the loop below
  // would not end.
  if (token.empty()) return std::string(url);
  std::string masked;
  std::size_t at = 0;
  for (std::size_t found; (found = url.find(token, at)) != std::string_view::npos;) {
    masked.append(url.substr(at, found - at));
    masked += "***";
    at = found + token.size();
  }
  masked.append(url.substr(at));
  return masked;
}

int64_t SecondsUntil(int64_t stampMs, int64_t nowUnixSeconds) {
  constexpr __int128 kMsPerSecond = 1000;
  // Subtracting before dividing keeps the fraction: stamp 7500 at second 10 gives -2500 / 1000 =
  // -2, while 7500 / 1000 - 10 would give -3. The 128-bit type holds the product and difference
  // for all 64-bit inputs.
  const __int128 seconds =
      (static_cast<__int128>(stampMs) - static_cast<__int128>(nowUnixSeconds) * kMsPerSecond) /
      kMsPerSecond;  // integer division truncates toward zero
  constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 kMin = std::numeric_limits<int64_t>::min();
  // Extreme inputs can give a result outside 64 bits, which is clamped to the nearest limit
  // instead of wrapping.
  return static_cast<int64_t>(seconds > kMax ? kMax : seconds < kMin ? kMin : seconds);
}

}  // namespace gomoku::online
