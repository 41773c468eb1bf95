// The message envelope: one compact UTF-8 JSON object {"body":...,"msgType":"..."} per
// WebSocket message, used by the game's online clients and by the server alike.
//
// Operations:
//   MakeEnvelope, MakeEnvelopeWithoutBody  build an envelope, "body" inserted before "msgType"
//   Compact                                the envelope's compact text, members in insertion order
//   ParseEnvelope                          one received message read back (size, UTF-8, JSON,
//                                          an object with a "msgType" text)
//   MessageType, BodyOf                    the envelope's type and body
//   ReadInt, ReadLong, ReadText, ReadBool, ReadArray, Has, IsNull
//                                          body members, numbers read through their text form
//   MaskSecrets, MaskUrlToken              log lines without passwords, tokens and
//                                          birthdays
//   SecondsUntil                           remaining whole seconds to a millisecond stamp
//
// Depends on nlohmann-json only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gomoku::online {

using Json = nlohmann::ordered_json;

// {"body":body,"msgType":type}. The body is "" for a request without fields; a null body
// (Json()) leaves the "body" member out, as MakeEnvelopeWithoutBody does.
Json MakeEnvelope(std::string_view msgType, Json body = "");
Json MakeEnvelopeWithoutBody(std::string_view msgType);

// The compact text (no spaces, members in insertion order). Text that is not valid UTF-8 is
// written with U+FFFD in place of the bad bytes, so writing never fails.
std::string Compact(const Json& envelope);

// The largest message read; a bigger one is refused whole.
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
// The deepest nesting of objects and arrays read (the envelope itself is the first level).
// Messages need four; a deeper one is refused, so that nothing that copies, compares or writes
// a received value recurses deeper than this.
inline constexpr int kMaxNestingDepth = 32;

// Parses one received message. Gives nullopt, with the reason in *why (when why is given), for
// a message above kMaxMessageBytes, text that is not UTF-8 or not JSON, nesting deeper than
// kMaxNestingDepth, a value that is not an object, or an object without a "msgType" text.
std::optional<Json> ParseEnvelope(std::string_view bytes, std::string* why);

// The "msgType" of an envelope that ParseEnvelope gave; empty when there is none.
std::string MessageType(const Json& envelope);
// The envelope's "body", or null when it has none.
const Json& BodyOf(const Json& envelope);

// A body member that cannot be read as asked: absent, of the wrong kind, or not a number. The
// text names the member. Handlers read their body inside one guarded block that catches it.
struct MessageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Numbers are read through their text form: a JSON number or a string of decimal digits
// (optionally signed, surrounding spaces allowed), parsed as a signed 32- or 64-bit integer.
int32_t ReadInt(const Json& body, std::string_view key);
int64_t ReadLong(const Json& body, std::string_view key);
// A string as it is, a number as its digits, a flag as true/false. null, an object or an array
// is a MessageError (test IsNull first where null is allowed).
std::string ReadText(const Json& body, std::string_view key);
// A JSON boolean only.
bool ReadBool(const Json& body, std::string_view key);
// The members of an array; a member that is present but not an array reads as empty.
std::vector<Json> ReadArray(const Json& body, std::string_view key);
// Whether body is an object holding key (of any value, null too).
bool Has(const Json& body, std::string_view key);
// Whether body holds key with the value null.
bool IsNull(const Json& body, std::string_view key);

// The text with the values of the members "pass", "oldPass", "newPass" and "token" replaced by
// "***", at any depth. Works on any text, JSON or not, so every logged message can go through it.
std::string MaskSecrets(std::string_view text);
// The url with every occurrence of token replaced by "***" (an empty token changes nothing).
std::string MaskUrlToken(std::string_view url, std::string_view token);

// Remaining whole seconds from now (Unix seconds) to a stamp in Unix milliseconds:
// stamp / 1000 - now, exactly, truncated toward zero (2.5 s gives 2, -2.5 s gives -2).
int64_t SecondsUntil(int64_t stampMs, int64_t nowUnixSeconds);

}  // namespace gomoku::online
