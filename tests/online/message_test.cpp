/*
 * Pins down the text format of the online messages and the helpers that build, parse, read and
 * mask it. An envelope is a JSON object with a msgType and an optional body: MakeEnvelope and
 * Compact write it, ParseEnvelope accepts or refuses received bytes, and the Read functions take
 * members out of the body, throwing MessageError for what they cannot read. SecondsUntil turns a
 * millisecond stamp into seconds from now. The masking functions work on finished text, so they
 * must also cope with text that is cut short or is no JSON. Many tests are tables of cases, and a
 * new rule usually needs just one more row.
 */
#include "online/message.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace gomoku::online {
namespace {

using namespace std::string_literals;

TEST(Envelope, HeartbeatIsExactlyThe33ByteText) {
  const std::string text = Compact(MakeEnvelope("HEART_C2S"));
  EXPECT_EQ(text, R"({"body":"","msgType":"HEART_C2S"})");
  EXPECT_EQ(text.size(), 33u);
}

// The text is compared byte for byte, so a Json type that sorted its keys would fail here: aName
// would move to the front, and body would no longer follow the order of insertion.
TEST(Envelope, WritesBodyFirstAndKeepsTheBodysInsertionOrder) {
  Json body = Json::object();
  body["uid"] = "u7";
  body["chessIndex"] = 112;
  body["backOne"] = true;
  body["aName"] = "z";  // inserted last, stays last although it sorts first
  EXPECT_EQ(Compact(MakeEnvelope("PLAY_CHESS_C2S", body)),
            R"({"body":{"uid":"u7","chessIndex":112,"backOne":true,"aName":"z"},)"
            R"("msgType":"PLAY_CHESS_C2S"})");
  EXPECT_EQ(Compact(MakeEnvelopeWithoutBody("CANCEL_MATCH_C2S")),
            R"({"msgType":"CANCEL_MATCH_C2S"})");
  // A null body leaves the member out, just as MakeEnvelopeWithoutBody does. Giving no body
  // argument at all writes "body":"" instead, as the heartbeat shows.
  EXPECT_EQ(Compact(MakeEnvelope("CANCEL_MATCH_C2S", Json())), R"({"msgType":"CANCEL_MATCH_C2S"})");
  // A JSON array carried inside a string, as the statistics are sent.
  EXPECT_EQ(Compact(MakeEnvelope("S", Json{{"numberOfSingleRounds", "[3,0,1,0,0]"}})),
            R"({"body":{"numberOfSingleRounds":"[3,0,1,0,0]"},"msgType":"S"})");
}

TEST(Envelope, WritingTextThatIsNotUtf8ReplacesTheBadBytesInsteadOfThrowing) {
  // The literal is split after \xFF because b is a hex digit and would be read as part of the
  // escape. The expected text below is split after \xBD for the same reason.
  const std::string text = Compact(MakeEnvelope("N", Json{{"nickName", "a\xFF"s + "b"}}));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. It takes the place of the
  // single bad byte, and the letters around it stay.
  EXPECT_EQ(text,
            "{\"body\":{\"nickName\":\"a\xEF\xBF\xBD"
            "b\"},\"msgType\":\"N\"}");
}

TEST(Envelope, ParsesAWholeEnvelopeAndReadsItsTypeAndBody) {
  std::string why;
  auto envelope = ParseEnvelope(R"({"msgType":"ROOM_INFO_S2C","body":{"roomId":"12"}})", &why);
  ASSERT_TRUE(envelope) << why;
  EXPECT_EQ(MessageType(*envelope), "ROOM_INFO_S2C");
  EXPECT_EQ(ReadInt(BodyOf(*envelope), "roomId"), 12);
  auto bare = ParseEnvelope(R"({"msgType":"HEART_S2C"})", &why);
  ASSERT_TRUE(bare) << why;
  // A missing body reads as null and is no parse error, so a handler can be given a message that
  // has none.
  EXPECT_TRUE(BodyOf(*bare).is_null());
  // A value that is not an object has the empty type; asking for it does not throw.
  EXPECT_EQ(MessageType(Json(5)), "");
}

// Every row must be refused with a reason that contains the given part, so the kinds of failure
// stay apart in the log.
TEST(Envelope, RefusesWhatIsNotOneEnvelopeAndSaysWhy) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;  // a part of the reason
  };
  // Well-formed JSON whose body alone has as many bytes as the limit, so the wrapping takes it
  // over. Size is the one reason left to refuse it.
  const std::string big = R"({"msgType":"X","body":")" + std::string(kMaxMessageBytes, 'a') + "\"}";
  // A bad byte inside a string is reported as UTF-8, while the same kind of byte outside a string
  // is simply not JSON. 1e400 and an exponent of 513 are beyond the range of a double and are
  // refused, not read as infinity.
  for (const Case& c : {
           Case{"empty", "", "not JSON"},
           Case{"not JSON", "hello", "not JSON"},
           Case{"cut short", R"({"msgType":"X","bo)", "not JSON"},
           Case{"two values", R"({"msgType":"X"} {"msgType":"Y"})", "not JSON"},
           Case{"a number beyond a double", R"({"msgType":"X","body":{"n":1e400}})", "not JSON"},
           Case{"a negative one", R"({"msgType":"X","body":-849E0513})", "not JSON"},
           Case{"bad UTF-8 in a string", "{\"msgType\":\"X\xC3(\"}", "UTF-8"},
           Case{"a lone continuation byte", "{\"msgType\":\"\x80\"}", "UTF-8"},
           Case{"a bad byte outside a string", "{\"msgType\":\"X\"}\xFF", "not JSON"},
           Case{"an array", R"([{"msgType":"X"}])", "not a JSON object"},
           Case{"a text", R"("msgType")", "not a JSON object"},
           Case{"null", "null", "not a JSON object"},
           Case{"no msgType", R"({"body":""})", "msgType"},
           Case{"msgType a number", R"({"msgType":7,"body":""})", "msgType"},
           Case{"msgType null", R"({"msgType":null})", "msgType"},
           Case{"too large", big, "above the limit"},
       }) {
    std::string why;
    EXPECT_FALSE(ParseEnvelope(c.bytes, &why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    // The reason is optional: a null pointer must be accepted on the failing path too.
    EXPECT_FALSE(ParseEnvelope(c.bytes, nullptr)) << c.name;
  }
}

TEST(Envelope, TakesAMessageOfExactlyTheLimit) {
  const std::string head = R"({"msgType":"X","body":")";
  const std::string tail = "\"}";
  // The filler is the limit less the wrapping, which makes the whole message exactly
  // kMaxMessageBytes long. The limit itself is still allowed.
  const std::string exact =
      head + std::string(kMaxMessageBytes - head.size() - tail.size(), 'a') + tail;
  ASSERT_EQ(exact.size(), kMaxMessageBytes);
  std::string why;
  EXPECT_TRUE(ParseEnvelope(exact, &why)) << why;
}

TEST(Envelope, RefusesNestingDeeperThanTheLimit) {
  // An envelope (the first level) whose body nests arrays or objects to the given level.
  auto nested = [](int levels, bool objects) {
    std::string text = R"({"msgType":"X","body":)";
    // Starts at 1 because the envelope is the first level. With levels = 3 and arrays the result
    // is {"msgType":"X","body":[[]]}, with objects {"msgType":"X","body":{"k":{"k":null}}}.
    for (int i = 1; i < levels; ++i) text += objects ? R"({"k":)" : "[";
    // An innermost array may be empty, but "k": needs a value. Null adds no level of its own.
    text += objects ? "null" : "";
    for (int i = 1; i < levels; ++i) text += objects ? "}" : "]";
    return text + "}";
  };
  for (bool objects : {false, true}) {
    std::string why;
    EXPECT_TRUE(ParseEnvelope(nested(kMaxNestingDepth, objects), &why)) << why;
    // One level too many tests the exact edge. 10000 levels take about 60 KB with objects, so
    // depth has to be checked apart from size.
    for (int levels : {kMaxNestingDepth + 1, 10000}) {  // 10000 levels fit in the size limit
      EXPECT_FALSE(ParseEnvelope(nested(levels, objects), &why)) << levels;
      EXPECT_NE(why.find("nested deeper than 32 levels"), std::string::npos) << why;
    }
  }
}

// A number and its text must give the same result. A leading plus and surrounding spaces are
// accepted, and both ends of the 32-bit range are still valid.
TEST(BodyReaders, ReadIntegersThroughTheirTextForm) {
  struct Case {
    const char* json;
    int32_t value;
  };
  for (const Case& c : {
           Case{R"({"chessIndex":112})", 112},
           Case{R"({"chessIndex":"112"})", 112},
           Case{R"({"chessIndex":-1})", -1},
           Case{R"({"chessIndex":"-1"})", -1},
           Case{R"({"chessIndex":"+7"})", 7},
           Case{R"({"chessIndex":" 42 "})", 42},
           Case{R"({"chessIndex":2147483647})", std::numeric_limits<int32_t>::max()},
           Case{R"({"chessIndex":"-2147483648"})", std::numeric_limits<int32_t>::min()},
       }) {
    EXPECT_EQ(ReadInt(Json::parse(c.json), "chessIndex"), c.value) << c.json;
  }
}

TEST(BodyReaders, Read64BitStamps) {
  struct Case {
    const char* json;
    int64_t value;
  };
  for (const Case& c : {
           Case{R"({"endTime":1767225600123})", 1767225600123},
           Case{R"({"endTime":"1767225600123"})", 1767225600123},
           Case{R"({"endTime":"9223372036854775807"})", std::numeric_limits<int64_t>::max()},
           Case{R"({"endTime":-5})", -5},
       }) {
    EXPECT_EQ(ReadLong(Json::parse(c.json), "endTime"), c.value) << c.json;
  }
  // The stamp does not fit into 32 bits. ReadInt has to throw, because a shortened value would
  // look like a real one.
  EXPECT_THROW(ReadInt(Json::parse(R"({"endTime":1767225600123})"), "endTime"), MessageError);
  // One above the largest 64-bit value, given as text. The number in the next check is 2^64 - 1,
  // which JSON can hold as an unsigned value but int64_t cannot.
  EXPECT_THROW(ReadLong(Json::parse(R"({"endTime":"9223372036854775808"})"), "endTime"),
               MessageError);
  EXPECT_THROW(ReadLong(Json::parse(R"({"endTime":18446744073709551615})"), "endTime"),
               MessageError);
}

TEST(BodyReaders, FailWithTheMembersNameWhenItCannotBeRead) {
  struct Case {
    const char* name;
    std::function<void(const Json&)> read;
    const char* json;
  };
  // The wrappers drop the results and give the readers one common signature. They all ask for
  // "seat", so a single check on the error text serves the whole table.
  auto readInt = [](const Json& b) { ReadInt(b, "seat"); };
  auto readLong = [](const Json& b) { ReadLong(b, "seat"); };
  auto readText = [](const Json& b) { ReadText(b, "seat"); };
  auto readBool = [](const Json& b) { ReadBool(b, "seat"); };
  auto readArray = [](const Json& b) { ReadArray(b, "seat"); };
  // Whole text must be a number: "12x" fails after two good digits and "1e3" is not taken as 1000.
  // 112.0 is refused too, although its value is whole, since its text form has a decimal point. An
  // absent member is an error for each reader, also when the body is a text or null.
  for (const Case& c : {
           Case{"int missing", readInt, R"({"other":1})"},
           Case{"int of an empty body", readInt, R"("")"},
           Case{"int of a null body", readInt, "null"},
           Case{"int not digits", readInt, R"({"seat":"abc"})"},
           Case{"int digits then text", readInt, R"({"seat":"12x"})"},
           Case{"int empty text", readInt, R"({"seat":""})"},
           Case{"int a sign alone", readInt, R"({"seat":"-"})"},
           Case{"int two signs", readInt, R"({"seat":"+-3"})"},
           Case{"int a fraction", readInt, R"({"seat":1.5})"},
           Case{"int a whole float", readInt, R"({"seat":112.0})"},
           Case{"int too big", readInt, R"({"seat":"2147483648"})"},
           Case{"int a flag", readInt, R"({"seat":true})"},
           Case{"int null", readInt, R"({"seat":null})"},
           Case{"int an object", readInt, R"({"seat":{"v":1}})"},
           Case{"int an array", readInt, R"({"seat":[1]})"},
           Case{"long missing", readLong, R"({})"},
           Case{"long not digits", readLong, R"({"seat":"1e3"})"},
           Case{"text missing", readText, R"({})"},
           Case{"text null", readText, R"({"seat":null})"},
           Case{"text an object", readText, R"({"seat":{}})"},
           Case{"text an array", readText, R"({"seat":[]})"},
           Case{"bool missing", readBool, R"({})"},
           Case{"bool a text", readBool, R"({"seat":"true"})"},
           Case{"bool a number", readBool, R"({"seat":1})"},
           Case{"array missing", readArray, R"({"other":[]})"},
           Case{"array of a text body", readArray, R"("")"},
       }) {
    try {
      c.read(Json::parse(c.json));
      // Reports the case and goes on with the next row. An exception other than MessageError is
      // not caught and fails the test.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const MessageError& error) {
      // The name is looked for with its quotes, so the message must name the member as such.
      EXPECT_NE(std::string(error.what()).find("\"seat\""), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
}

TEST(BodyReaders, ReadTextsFlagsAndNull) {
  const Json body = Json::parse(
      R"({"nickName":"五子","score":300,"big":-12,"ready":true,"addr":null,"no":false})");
  EXPECT_EQ(ReadText(body, "nickName"), "五子");
  // Numbers and flags are given as their JSON text; null, objects and arrays are refused, as the
  // table of failures shows.
  EXPECT_EQ(ReadText(body, "score"), "300");
  EXPECT_EQ(ReadText(body, "big"), "-12");
  EXPECT_EQ(ReadText(body, "ready"), "true");
  EXPECT_TRUE(ReadBool(body, "ready"));
  EXPECT_FALSE(ReadBool(body, "no"));
  // Has and IsNull together tell three states apart: absent is false and false, null is true and
  // true, and a value is true and false.
  EXPECT_TRUE(Has(body, "addr"));
  EXPECT_TRUE(IsNull(body, "addr"));
  EXPECT_FALSE(IsNull(body, "nickName"));
  EXPECT_FALSE(Has(body, "absent"));
  EXPECT_FALSE(IsNull(body, "absent"));
  // A body that is a text or null has no members; both questions answer false instead of throwing.
  EXPECT_FALSE(Has(Json(""), "nickName"));
  EXPECT_FALSE(IsNull(Json(), "nickName"));
}

// A member that is there but is no array reads as empty, while an absent one throws, as the
// failure table shows. A text such as "[1,2]" is not parsed as an array.
TEST(BodyReaders, ReadAnArrayThatIsNotAnArrayAsEmpty) {
  struct Case {
    const char* json;
    size_t size;
  };
  for (const Case& c : {
           Case{R"({"playerList":[{"uid":"a"},{"uid":"b"}]})", 2},
           Case{R"({"playerList":[]})", 0},
           Case{R"({"playerList":""})", 0},
           Case{R"({"playerList":"[1,2]"})", 0},
           Case{R"({"playerList":{"uid":"a"}})", 0},
           Case{R"({"playerList":7})", 0},
           Case{R"({"playerList":null})", 0},
       }) {
    EXPECT_EQ(ReadArray(Json::parse(c.json), "playerList").size(), c.size) << c.json;
  }
  const auto players = ReadArray(Json::parse(R"({"playerList":[{"uid":"a"},3]})"), "playerList");
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(ReadText(players[0], "uid"), "a");
  // Elements come back as they are, with no check of their type, so the caller has to look before
  // reading the 3 as a player.
  EXPECT_EQ(players[1], 3);
}

// The stamp is in milliseconds and now is in seconds. The difference is formed before the
// division: 2500 ms ago is -2500 / 1000 = -2. Dividing the stamp first would give kNow - 3 and so
// -3.
TEST(Stamps, SecondsUntilTruncatesTowardZero) {
  struct Case {
    int64_t stampMs;
    int64_t now;
    int64_t seconds;
  };
  constexpr int64_t kNow = 1767225600;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // The last rows go beyond 64 bits: now times 1000 would overflow, and the true difference does
  // not fit. The result must then stop at the smallest or largest value instead of wrapping round
  // to the other sign.
  for (const Case& c : {
           Case{kNow * 1000 + 3000, kNow, 3},
           Case{kNow * 1000 + 2999, kNow, 2},
           Case{kNow * 1000 + 2500, kNow, 2},
           Case{kNow * 1000 + 999, kNow, 0},
           Case{kNow * 1000, kNow, 0},
           Case{kNow * 1000 - 999, kNow, 0},
           Case{kNow * 1000 - 2500, kNow, -2},
           Case{kNow * 1000 - 3000, kNow, -3},
           Case{0, kNow, -kNow},
           Case{-1500, 0, -1},
           Case{kMax, 0, kMax / 1000},
           Case{kMin, kMax, kMin},  // far beyond any range: held at the end
           Case{kMax, kMin, kMax},
       }) {
    EXPECT_EQ(SecondsUntil(c.stampMs, c.now), c.seconds) << c.stampMs << " at " << c.now;
  }
}

// Works on the raw text and leaves everything but the masked values unchanged, down to the spaces.
TEST(Masking, MasksPasswordsAndTokensOfTheLoginMessages) {
  struct Case {
    const char* name;
    std::string text;
    std::string masked;
  };
  for (const Case& c : {
           Case{"LOGIN_C2S",
                R"({"body":{"uid":"10023","pass":"s3cr3t","headIndex":2},"msgType":"LOGIN_C2S"})",
                R"({"body":{"uid":"10023","pass":"***","headIndex":2},"msgType":"LOGIN_C2S"})"},
           Case{"LOGIN_S2C",
                R"({"body":{"code":0,"uid":"10023","gameHall":"ws://h/gameHall/",)"
                R"("token":"0123456789abcdef","pass":"s3cr3t","head":"1"},"msgType":"LOGIN_S2C"})",
                R"({"body":{"code":0,"uid":"10023","gameHall":"ws://h/gameHall/",)"
                R"("token":"***","pass":"***","head":"1"},"msgType":"LOGIN_S2C"})"},
           Case{"UPDATE_PASS_C2S",
                R"({"body":{"oldPass":"old1","newPass":"new2"},"msgType":"UPDATE_PASS_C2S"})",
                R"({"body":{"oldPass":"***","newPass":"***"},"msgType":"UPDATE_PASS_C2S"})"},
           Case{"REAL_NAME_AUTHENTICATION_C2S",
                R"({"body":{"birthday":"2001-02-03"},"msgType":"REAL_NAME_AUTHENTICATION_C2S"})",
                R"({"body":{"birthday":"***"},"msgType":"REAL_NAME_AUTHENTICATION_C2S"})"},
           Case{"spaces and a number", R"({ "pass" :  123456 , "uid": 1 })",
                R"({ "pass" :  "***" , "uid": 1 })"},
           Case{"escaped quote in the value", R"({"pass":"a\"b,c}","uid":"1"})",
                R"({"pass":"***","uid":"1"})"},
           Case{"escaped key", R"({"p\u0061ss":"s3cr3t"})", R"({"p\u0061ss":"***"})"},
           Case{"an object as the value", R"({"token":{"a":"x","b":["]"]},"k":1})",
                R"({"token":"***","k":1})"},
           Case{"null", R"({"token":null})", R"({"token":"***"})"},
           Case{"cut short", R"({"body":{"pass":"s3cr)", R"({"body":{"pass":"***")"},
           Case{"the word as a value stays", R"({"nickName":"pass","head":"token"})",
                R"({"nickName":"pass","head":"token"})"},
           Case{"other keys stay", R"({"passWord":"x","tokens":"y"})",
                R"({"passWord":"x","tokens":"y"})"},
           Case{"not JSON", "hello pass: x", "hello pass: x"},
           Case{"a key at the end", R"({"pass")", R"({"pass")"},
           Case{"a key and colon at the end", R"({"pass":)", R"({"pass":)"},
       }) {
    EXPECT_EQ(MaskSecrets(c.text), c.masked) << c.name;
  }
}

TEST(Masking, MaskedMessagesStayJsonAndLoseNothingElse) {
  Json body = Json::object();
  body["uid"] = "10023";
  // The value holds a quote and a backslash, both escaped in the written text. Masking that
  // stopped at the escaped quote would leave the tail, which is why zq is searched for below.
  body["pass"] = "p\"a\\zq";
  body["token"] = "t0k";
  body["nickName"] = "五子";
  const std::string text = Compact(MakeEnvelope("LOGIN_S2C", body));
  const std::string masked = MaskSecrets(text);
  EXPECT_EQ(masked.find("t0k"), std::string::npos);
  EXPECT_EQ(masked.find("zq"), std::string::npos);
  // Parsing throws if the masking damaged a quote or a bracket, so this line also checks that the
  // result is still JSON.
  const Json back = Json::parse(masked);
  EXPECT_EQ(back["body"]["uid"], "10023");
  EXPECT_EQ(back["body"]["pass"], "***");
  EXPECT_EQ(back["body"]["token"], "***");
  EXPECT_EQ(back["body"]["nickName"], "五子");
  EXPECT_EQ(back["msgType"], "LOGIN_S2C");
}

TEST(Masking, MasksTheTokenInsideUrls) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  EXPECT_EQ(MaskUrlToken("ws://127.0.0.1:9000/gameHall/" + token, token),
            "ws://127.0.0.1:9000/gameHall/***");
  EXPECT_EQ(MaskUrlToken("wss://room.example/game/" + token + "/123456", token),
            "wss://room.example/game/***/123456");
  // Each occurrence is replaced, not just the first.
  EXPECT_EQ(MaskUrlToken("ws://h/" + token + "/" + token, token), "ws://h/***/***");
  EXPECT_EQ(MaskUrlToken("ws://h/gameHall/", token), "ws://h/gameHall/");
  // An empty token must change nothing. An empty text is found at every position, so a plain
  // search and replace would have no sensible end.
  EXPECT_EQ(MaskUrlToken("ws://h/gameHall/", ""), "ws://h/gameHall/");
}

}  // namespace
}  // namespace gomoku::online
