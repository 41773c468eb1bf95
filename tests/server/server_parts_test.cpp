// The server's parts without sockets: the profile rules, the routes, the
// matching queue, the AI's level, the settings file, the credentials and the
// SQLite stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "server/account_store.h"
#include "server/ai_opponent.h"
#include "server/credentials.h"
#include "server/link_route.h"
#include "server/match_queue.h"
#include "server/profile_rules.h"
#include "server/server_log.h"
#include "server/server_settings.h"
#include "server/token_store.h"
#include "tests/persistence/temp_dir.h"

namespace gomoku::server {
namespace {

using testing_support::TempDir;

// Birthday checks take the present as an argument, so this fixed instant keeps their results the
// same on whatever day the test runs.
constexpr int64_t kJan2027 = 1798761600;  // 2027-01-01T00:00:00Z

// The length is weighted: a Chinese character counts two and an ASCII letter one, with ten as the
// limit. Five Chinese characters make 10 and pass, six make 12 and fail, and three of each kind
// make 9. White space goes before the check, also inside the name, and a name with nothing left is
// refused, as is text that is not valid UTF-8.
TEST(ProfileRulesTest, Nicknames) {
  struct Case {
    const char* text;
    const char* kept;  // nullptr: refused
  };
  const Case cases[] = {
      {"五个中文字", "五个中文字"},  // length 10
      {"六个中文字符", nullptr},     // 12
      {"abcdefghij", "abcdefghij"},
      {"abcdefghijk", nullptr},
      {"a b\tc\r\nd", "abcd"},
      {" \t\r\n", nullptr},
      {"", nullptr},
      {"\xff", nullptr},
      {"\xc0\xaf", nullptr},       // overlong
      {"\xe4\xb8", nullptr},       // cut short
      {"中a中a中a", "中a中a中a"},  // 9
  };
  for (const Case& c : cases) {
    const auto kept = CleanNickname(c.text);
    if (c.kept)
      EXPECT_EQ(kept, std::optional<std::string>(c.kept)) << c.text;
    else
      EXPECT_FALSE(kept) << c.text;
  }
}

// Seen from 2027-01-01, someone born on 2009-01-01 turns eighteen that very day and is an adult,
// while 2009-01-02 is one day short. A birthday must be a real calendar date written with full
// zero padding, and neither in the future nor as early as 1899.
TEST(ProfileRulesTest, BirthdaysAndAdults) {
  struct Case {
    const char* birthday;
    bool valid, adult;
  };
  const Case cases[] = {
      {"2000-02-29", true, true},   {"2009-01-01", true, true},   {"2009-01-02", true, false},
      {"2026-12-31", true, false},  {"2027-01-02", false, false}, {"2001-02-29", false, false},
      {"1899-12-31", false, false}, {"2000-1-01", false, false},  {"20000101", false, false},
      {"2000-13-01", false, false}, {"abcd-ef-gh", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidBirthday(c.birthday, kJan2027), c.valid) << c.birthday;
    // IsAdult is asked about valid birthdays alone; the adult column of a refused row is a mere
    // filler.
    if (c.valid) {
      EXPECT_EQ(IsAdult(c.birthday, kJan2027), c.adult) << c.birthday;
    }
  }
}

// The login path works with or without its last slash and with a query behind it. Hall and room
// paths need exactly their number of parts, each of them non-empty, so an extra part or a missing
// one gives kNone with empty token and room.
TEST(LinkRouteTest, PathsNameTheirService) {
  struct Case {
    const char* target;
    LinkKind kind;
    const char* token;
    const char* room;
  };
  const Case cases[] = {
      {"/gobangLogin/", LinkKind::kLogin, "", ""},
      {"/gobangLogin", LinkKind::kLogin, "", ""},
      {"/gobangLogin/?v=1", LinkKind::kLogin, "", ""},
      {"/gameHall/abc", LinkKind::kHall, "abc", ""},
      {"/gameHall/", LinkKind::kNone, "", ""},
      {"/gameHall/a/b", LinkKind::kNone, "", ""},
      {"/gameRoom/abc/123456", LinkKind::kRoom, "abc", "123456"},
      {"/gameRoom/abc/", LinkKind::kNone, "", ""},
      {"/gameRoom//123", LinkKind::kNone, "", ""},
      {"/gameRoom/abc/1/2", LinkKind::kNone, "", ""},
      {"/", LinkKind::kNone, "", ""},
      {"/gobangLoginX", LinkKind::kNone, "", ""},
  };
  for (const Case& c : cases) {
    const LinkRoute route = ParseRoute(c.target);
    EXPECT_EQ(route.kind, c.kind) << c.target;
    EXPECT_EQ(route.token, c.token) << c.target;
    EXPECT_EQ(route.roomId, c.room) << c.target;
  }
}

// Add returns the uid of the player who was already waiting, or nothing when the caller has to
// wait. The second argument is the arrival time, which TakeWaitingSince later compares with its
// limit.
TEST(MatchQueueTest, PairsInArrivalOrderAndTimesOutTheOldest) {
  InMemoryMatchQueue queue;
  EXPECT_FALSE(queue.Add("1", 100));
  EXPECT_FALSE(queue.Add("1", 200));  // asking twice keeps one place
  EXPECT_EQ(queue.Size(), 1u);
  // The pair leaves the queue in the same call: "1" is handed back as the partner and "2" is not
  // stored, so the size drops to zero.
  EXPECT_EQ(queue.Add("2", 300), std::optional<std::string>("1"));
  EXPECT_EQ(queue.Size(), 0u);
  queue.Add("3", 400);
  EXPECT_TRUE(queue.Remove("3"));
  EXPECT_FALSE(queue.Remove("3"));
  queue.Add("4", 500);
  // The limit is inclusive. A player who arrived at 500 stays for a limit of 499 and is taken out
  // for 500.
  EXPECT_TRUE(queue.TakeWaitingSince(499).empty());
  EXPECT_EQ(queue.TakeWaitingSince(500), std::vector<std::string>{"4"});
  EXPECT_EQ(queue.Size(), 0u);
}

// Each band begins at its lower bound: level 1 at 50, level 2 at 300, level 3 at 1100 and level 4
// at 2800. The rows stand on both sides of each bound, and a negative score falls to level 0.
TEST(AiOpponentTest, LevelFollowsTheScoreBands) {
  const std::pair<int, int> cases[] = {{-5, 0},   {0, 0},    {49, 0},   {50, 1},
                                       {299, 1},  {300, 2},  {1099, 2}, {1100, 3},
                                       {2799, 3}, {2800, 4}, {6000, 4}, {99999, 4}};
  for (const auto& [score, level] : cases) EXPECT_EQ(AiLevelForScore(score), level) << score;
  ASSERT_TRUE(InitCredentials());
  // A score of 400 lies between 300 and 1099, hence level 2.
  const AiOpponent ai = MakeAiOpponent(400);
  EXPECT_EQ(ai.level, 2);
  EXPECT_EQ(ai.uid.size(), 9u);
  EXPECT_FALSE(ai.nickName.empty());
}

// A value in the file replaces the default and a missing one leaves it. An error has to name the
// setting at fault; for a certificate given alone that is the absent privateKey.
TEST(ServerSettingsTest, FileOverDefaultsAndClearErrors) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* error;  // a part of the message, nullptr when read
  };
  const Case cases[] = {
      {R"({"listen":"0.0.0.0:9200","matchTimeoutSeconds":5,"verbose":true})", nullptr},
      {R"({"threads":0})", "threads"},
      {R"({"maxMessageBytes":"16k"})", "maxMessageBytes"},
      {R"({"idleSeconds":1.5})", "idleSeconds"},
      {R"({"certificate":"a.pem"})", "privateKey"},
      {R"({"colour":"red"})", "unknown setting colour"},
      {R"([1])", "not a JSON object"},
      {R"({"listen":)", "not a JSON object"},
  };
  for (const Case& c : cases) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it. Each row overwrites the one before.
    std::ofstream(dir.File("s.json")) << c.text;
    // Fresh settings for each row keep the values of the first from reaching the later ones.
    ServerSettings s;
    if (!c.error) {
      EXPECT_NO_THROW(LoadServerSettings(dir.File("s.json"), s)) << c.text;
      EXPECT_EQ(s.listen, "0.0.0.0:9200");
      EXPECT_EQ(s.matchTimeoutSeconds, 5);
      EXPECT_TRUE(s.verbose);
      EXPECT_EQ(s.idleSeconds, 30);  // a default kept
      continue;
    }
    try {
      LoadServerSettings(dir.File("s.json"), s);
      ADD_FAILURE() << c.text << " was read";
    } catch (const SettingsError& e) {
      // Matching a part of the message leaves the rest of its wording free to change.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  // A settings file that cannot be found is an error too, not a silent return to the defaults.
  ServerSettings s;
  EXPECT_THROW(LoadServerSettings(dir.File("missing.json"), s), SettingsError);
}

// An IPv6 host is written in brackets and comes back without them. Port 0 is accepted, 65536 is
// one more than a uint16_t holds, and an empty host or trailing letters after the port are
// refused.
TEST(ServerSettingsTest, ListenAddresses) {
  const std::tuple<const char*, bool, const char*, int> cases[] = {
      {"127.0.0.1:9100", true, "127.0.0.1", 9100},
      {"[::1]:0", true, "::1", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1", false, "", 0},
      {":80", false, "", 0},
      {"h:8x", false, "", 0},
  };
  for (const auto& [text, ok, host, port] : cases) {
    std::string h;
    uint16_t p = 0;
    EXPECT_EQ(ParseListen(text, h, p), ok) << text;
    // The outputs are compared after a success alone; nothing is promised about them after a
    // refusal.
    if (ok) {
      EXPECT_EQ(h, host);
      EXPECT_EQ(p, port);
    }
  }
}

TEST(CredentialsTest, HashesVerifyOnlyTheirPassword) {
  ASSERT_TRUE(InitCredentials());
  const std::string hash = HashPassword("secret-1");
  EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
  EXPECT_EQ(hash.find("secret-1"), std::string::npos);
  EXPECT_TRUE(VerifyPassword(hash, "secret-1"));
  EXPECT_FALSE(VerifyPassword(hash, "secret-2"));
  EXPECT_FALSE(VerifyPassword(hash, ""));
  // A stored hash that is empty or malformed counts as a wrong password; VerifyPassword returns
  // false for it and does not throw.
  EXPECT_FALSE(VerifyPassword("", "secret-1"));
  EXPECT_FALSE(VerifyPassword("garbage", "secret-1"));
  EXPECT_NE(HashPassword("secret-1"), hash);  // salted
  const std::string token = NewToken();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(NewToken(), token);
}

// The inner block destroys the first store, so what the second one finds must have come from the
// file.
TEST(AccountStoreTest, AccountsPersistInTheFile) {
  TempDir dir;
  std::string uid;
  {
    SqliteAccountStore store(dir.File("a.db"));
    Account a;
    a.passHash = "h";
    a.nickName = "n";
    ASSERT_TRUE(store.Create(a));
    // Create writes the new uid into the account it is given. Numbers are handed out in sequence,
    // the first in an empty file being 100001.
    uid = a.uid;
    Account b;
    b.channelType = "tap";
    b.channelId = "x";
    ASSERT_TRUE(store.Create(b));
    EXPECT_EQ(std::stoll(b.uid), std::stoll(uid) + 1);
    a.integral = 321;
    a.singleRounds = {1, 2, 3, 4, 5};
    a.birthday = "2000-01-01";
    ASSERT_TRUE(store.Save(a));
    EXPECT_EQ(store.FindChannel("tap", "x")->uid, b.uid);
    // An empty channel id must find nothing, or logins without an id would share an account.
    EXPECT_FALSE(store.FindChannel("tap", ""));
    EXPECT_FALSE(store.Find("0"));
    // The quote and the condition after the uid must be taken as plain data; read as SQL they
    // would match every row.
    EXPECT_FALSE(store.Find(uid + "' OR '1'='1"));
  }
  // The file holds password hashes, so other users of the machine get no right to read it.
  EXPECT_EQ(
      std::filesystem::status(dir.File("a.db")).permissions() & std::filesystem::perms::others_read,
      std::filesystem::perms::none);
  SqliteAccountStore again(dir.File("a.db"));
  const auto a = again.Find(uid);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->integral, 321);
  EXPECT_EQ(a->singleRounds, (std::array<int, kAiLevels>{1, 2, 3, 4, 5}));
  EXPECT_EQ(a->birthday, "2000-01-01");
  EXPECT_EQ(std::stoll(uid), 100001);
}

// Issue and Resolve are told the time. With a lifetime of 100, a token issued at 1000 still
// resolves at 1099 and is refused at 1100.
TEST(TokenStoreTest, TokensNameTheirUidUntilTheyExpire) {
  TempDir dir;
  ASSERT_TRUE(InitCredentials());
  std::string token;
  {
    SqliteTokenStore store(dir.File("t.db"), 100);
    token = store.Issue("100001", 1000);
    EXPECT_EQ(store.Resolve(token, 1099), std::optional<std::string>("100001"));
    EXPECT_FALSE(store.Resolve(token, 1100));
    EXPECT_FALSE(store.Resolve("", 1000));
    // This has the length of a token, but g is not a hex digit.
    EXPECT_FALSE(store.Resolve(std::string(32, 'g'), 1000));
    // Issued at 2000, this one lives until 2100, so it must still resolve at 2050 after the file
    // is opened again.
    token = store.Issue("100002", 2000);
  }
  SqliteTokenStore again(dir.File("t.db"), 100);
  EXPECT_EQ(again.Resolve(token, 2050), std::optional<std::string>("100002"));
  // Only digests are kept.
  for (const char* file : {"t.db", "t.db-wal"})
    EXPECT_EQ(testing_support::ReadBytes(dir.File(file)).find(token), std::string::npos) << file;
}

// A line break inside a message is written as a question mark, so text from outside cannot start a
// log entry of its own.
TEST(ServerLogTest, LinesCarryTimeAndLevelAndNoForgedLines) {
  ServerLog log(false);
  std::vector<std::string> lines;
  log.SetSink([&](const std::string& line) { lines.push_back(line); });
  log.Info("room 12\n2027-01-01T00:00:00.000Z ERROR forged");
  log.Debug("not shown without verbose");
  // A fatal check, because lines[0] is read next. It also shows that the Debug line was dropped.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z INFO room 12\?2027.*)")))
      << lines[0];
}

}  // namespace
}  // namespace gomoku::server
