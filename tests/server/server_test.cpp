// The real server on a loopback port, talked to by test clients over real
// WebSockets: login, tokens, matching, friend rooms, limits and bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "tests/server/server_harness.h"

namespace gomoku::testing_support {
namespace {

using online::Json;
using online::MakeEnvelope;
using namespace std::chrono_literals;

// What a test needs to come back as the same player; body keeps the whole answer for closer
// checks.
struct Login {
  std::string uid, pass, token;
  Json body;
};

// GoogleTest builds a new fixture for each test, so each one has its own server. A test that needs
// other settings changes them and then restarts the server with Stop and Start.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override { server.Start(); }

  std::unique_ptr<WsTestClient> Connect(const std::string& target) {
    auto client = std::make_unique<WsTestClient>();
    // EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(client->Open(server.Port(), target)) << target;
    return client;
  }

  // One login message on a fresh login link; the LOGIN_S2C body.
  Json LoginWith(const Json& envelope, std::unique_ptr<WsTestClient>* keep = nullptr) {
    auto client = Connect("/gobangLogin/");
    client->Send(envelope);
    const auto answer = client->NextOf("LOGIN_S2C");
    EXPECT_TRUE(answer.has_value());
    // Without keep the link is destroyed on return, which suits tests that want the answer alone.
    // Statistics are sent over the login link itself, so those tests take it over.
    if (keep) *keep = std::move(client);
    return answer ? (*answer)["body"] : Json();
  }

  // Creates a new account and logs it in. The default of -1 for code makes an answer without a
  // code fail the check.
  Login QuickStart(int head = -1) {
    const Json body = LoginWith(MakeEnvelope("QUICK_START_C2S", Json{{"headIndex", head}}));
    EXPECT_EQ(body.value("code", -1), 0) << body.dump();
    return {body.value("uid", ""), body.value("pass", ""), body.value("token", ""), body};
  }

  std::unique_ptr<WsTestClient> Hall(const Login& login) {
    auto hall = Connect("/gameHall/" + login.token);
    // Opening proves little, since a link with a bad token is opened as well and then told of its
    // failure. An answered heartbeat shows that the token was accepted.
    EXPECT_TRUE(hall->Heartbeat()) << "the hall link is not served";
    return hall;
  }

  // The address the server is expected to hand out. The port is read at each call, so it stays
  // right after a restart.
  std::string Prefix() { return "ws://127.0.0.1:" + std::to_string(server.Port()); }

  ServerHarness server;
};

TEST_F(ServerTest, QuickStartGivesTheWholeLoginAnswerInItsOrder) {
  const Login login = QuickStart(2);
  std::vector<std::string> keys;
  for (const auto& [key, value] : login.body.items()) keys.push_back(key);
  // This compares the order as well as the names, so Json has to keep the keys as they arrived and
  // not sort them.
  EXPECT_EQ(keys, (std::vector<std::string>{"code", "uid", "gameHall", "nickName", "token", "pass",
                                            "head", "numberOfRealNames", "adult"}));
  EXPECT_FALSE(login.uid.empty());
  EXPECT_EQ(login.uid.find_first_not_of("0123456789"), std::string::npos) << login.uid;
  EXPECT_EQ(login.body["gameHall"], Prefix() + "/gameHall/");
  EXPECT_EQ(login.token.size(), 32u);
  EXPECT_GE(login.pass.size(), 16u);
  // The head was sent as the number 2 and comes back as a string, while numberOfRealNames is a
  // number.
  EXPECT_EQ(login.body["head"], "2");
  EXPECT_EQ(login.body["numberOfRealNames"], 0);
  // A second account is another uid with another password and token.
  const Login other = QuickStart();
  EXPECT_NE(other.uid, login.uid);
  EXPECT_NE(other.pass, login.pass);
  EXPECT_NE(other.token, login.token);
  // The registration form's request has no body at all.
  EXPECT_EQ(LoginWith(online::MakeEnvelopeWithoutBody("QUICK_START_C2S"))["code"], 0);
}

TEST_F(ServerTest, LoginChecksTheUidAndPassword) {
  const Login login = QuickStart();
  const Json again = LoginWith(
      MakeEnvelope("LOGIN_C2S", Json{{"uid", login.uid}, {"pass", login.pass}, {"headIndex", -1}}));
  EXPECT_EQ(again["code"], 0);
  EXPECT_EQ(again["uid"], login.uid);
  EXPECT_EQ(again["pass"], login.pass);
  // Each login issues another token, while uid and password stay as they were.
  EXPECT_NE(again["token"], login.token);

  struct Case {
    const char* what;
    Json body;
  };
  const Case refused[] = {
      {"wrong password", {{"uid", login.uid}, {"pass", "not-the-pass"}, {"headIndex", 0}}},
      {"empty password", {{"uid", login.uid}, {"pass", ""}, {"headIndex", 0}}},
      {"unknown uid", {{"uid", "999999"}, {"pass", login.pass}, {"headIndex", 0}}},
      {"uid not a number", {{"uid", "1 OR 1=1"}, {"pass", login.pass}, {"headIndex", 0}}},
  };
  for (const Case& c : refused) {
    const Json answer = LoginWith(MakeEnvelope("LOGIN_C2S", c.body));
    // The whole body is compared. Every refusal looks the same, so the answer does not tell an
    // unknown uid from a wrong password.
    EXPECT_EQ(answer, (Json{{"code", 2}})) << c.what;
  }
  // Neither the password nor the tokens reach the log.
  for (const std::string& line : server.Lines()) {
    EXPECT_EQ(line.find(login.pass), std::string::npos) << line;
    EXPECT_EQ(line.find(login.token), std::string::npos) << line;
  }
}

// An account is found by channel type and channel id together. The client sends CHANNEL_LOGIN_S2C
// and gets the same LOGIN_S2C answer as for the other logins.
TEST_F(ServerTest, PlatformLoginFindsOrCreatesTheAccountOfAPlatformAccount) {
  auto channel = [&](const char* type, const char* id) {
    return LoginWith(MakeEnvelope(
        "CHANNEL_LOGIN_S2C", Json{{"channelId", id}, {"channelType", type}, {"headIndex", 1}}));
  };
  const Json first = channel("tap", "player-7");
  ASSERT_EQ(first["code"], 0);
  EXPECT_FALSE(first["pass"].get<std::string>().empty());
  const Json again = channel("tap", "player-7");
  EXPECT_EQ(again["code"], 0);
  EXPECT_EQ(again["uid"], first["uid"]);
  // The same id under another type belongs to a different account.
  EXPECT_NE(channel("other", "player-7")["uid"], first["uid"]);
  // An empty id is refused with code 2, the code of a failed password login.
  EXPECT_EQ(channel("tap", "")["code"], 2);
  // The issued password also opens the account.
  EXPECT_EQ(LoginWith(MakeEnvelope(
                "LOGIN_C2S",
                Json{{"uid", first["uid"]}, {"pass", first["pass"]}, {"headIndex", 1}}))["code"],
            0);
}

// The two lists travel as strings that contain JSON, which lets a test put malformed text into
// them; the server answers with real arrays.
Json Sync(const std::string& rounds, const std::string& wins, int experience) {
  return MakeEnvelope("SYNCHRONIZE_DATA_C2S", Json{{"numberOfSingleRounds", rounds},
                                                   {"singleMachineWins", wins},
                                                   {"experience", experience}});
}

// Each level is merged on its own by taking the larger value, so devices can report in whatever
// order without losing counts.
TEST_F(ServerTest, StatisticsKeepTheLargerCountsOfEachLevel) {
  std::unique_ptr<WsTestClient> link;
  const Json body = LoginWith(MakeEnvelope("QUICK_START_C2S", Json{{"headIndex", 0}}), &link);
  link->Send(Sync("[5,0,0,0,0]", "[2,0,0,0,0]", 120));
  auto answer = link->NextOf("SYNCHRONIZE_DATA_S2C");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["body"]["numberOfSingleRounds"], Json::parse("[5,0,0,0,0]"));

  // The next device has played level 0 less and level 1 more.
  std::unique_ptr<WsTestClient> second;
  LoginWith(MakeEnvelope("LOGIN_C2S",
                         Json{{"uid", body["uid"]}, {"pass", body["pass"]}, {"headIndex", 0}}),
            &second);
  // Merged with the first report, rounds become max(5,3), max(0,4) = 5, 4 and wins become
  // max(2,1), max(0,3) = 2, 3. Experience follows the same rule: max(120,50) = 120.
  second->Send(Sync("[3,4,0,0,0]", "[1,3,0,0,0]", 50));
  answer = second->NextOf("SYNCHRONIZE_DATA_S2C");
  ASSERT_TRUE(answer);
  // This refers into answer, so it must not be used after answer is assigned again below.
  const Json& s = (*answer)["body"];
  EXPECT_EQ(s["numberOfSingleRounds"], Json::parse("[5,4,0,0,0]"));
  EXPECT_EQ(s["singleMachineWins"], Json::parse("[2,3,0,0,0]"));
  EXPECT_EQ(s["experience"], 120);
  // Solo counts do not touch the score or the online win and game totals.
  EXPECT_EQ(s["integral"], 0);
  EXPECT_EQ(s["win"], 0);
  EXPECT_EQ(s["total"], 0);

  // Counts that are not five game counts are refused and change nothing.
  for (const auto& [rounds, wins] :
       std::vector<std::pair<std::string, std::string>>{{"[9,9,9,9]", "[0,0,0,0,0]"},
                                                        {"[9,9,9,9,-1]", "[0,0,0,0,0]"},
                                                        {"not json", "[0,0,0,0,0]"},
                                                        {"[9,9,9,9,9]", "{}"}}) {
    // The rows are a list of four, a negative count, text that is not JSON, and an object in place
    // of the wins. The heartbeat after each shows that the link is still served.
    second->Send(Sync(rounds, wins, 999));
    EXPECT_TRUE(second->Heartbeat()) << rounds << " " << wins;
  }
  // Zeros cannot raise a maximum, so this report just reads back what is stored. A 9 here would
  // mean that a refused report had been taken in.
  second->Send(Sync("[0,0,0,0,0]", "[0,0,0,0,0]", 0));
  answer = second->NextOf("SYNCHRONIZE_DATA_S2C");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["body"]["numberOfSingleRounds"], Json::parse("[5,4,0,0,0]"));
}

// Before a login the link has no account to credit. The report is passed over and the link stays
// open.
TEST_F(ServerTest, StatisticsBeforeALoginAreRefused) {
  auto link = Connect("/gobangLogin/");
  link->Send(Sync("[5,0,0,0,0]", "[2,0,0,0,0]", 1));
  EXPECT_TRUE(link->Heartbeat());
}

TEST_F(ServerTest, AHallOrRoomLinkWithoutAValidTokenIsToldSoAndClosed) {
  const Login login = QuickStart();
  // The first and last tokens have the right length but were not issued; the second has the wrong
  // length. All three must end the same way.
  for (const std::string target : {"/gameHall/00000000000000000000000000000000", "/gameHall/short",
                                   "/gameRoom/00000000000000000000000000000000/123456"}) {
    auto link = Connect(target);
    // Next takes the very first message, so nothing may be sent ahead of the refusal.
    const auto answer = link->Next();
    ASSERT_TRUE(answer) << target;
    EXPECT_EQ((*answer)["msgType"], "LOGIN_FAILURE_S2C") << target;
    EXPECT_TRUE(link->Closed()) << target;
  }
  // A valid token at a room that does not exist.
  auto room = Connect("/gameRoom/" + login.token + "/123456");
  const auto answer = room->Next();
  ASSERT_TRUE(answer);
  // The token is accepted here, so the refusal speaks of the room and not of the login.
  EXPECT_EQ((*answer)["msgType"], "JOIN_ROOM_ERROR_S2C");
  EXPECT_TRUE(room->Closed());
  // A path of no service is no upgrade at all.
  WsTestClient nowhere;
  EXPECT_FALSE(nowhere.Open(server.Port(), "/elsewhere/"));
}

TEST_F(ServerTest, TokensExpireAndSurviveARestart) {
  server.settings.tokenLifetimeSeconds = 3600;
  // The lifetime was changed on a running server, so a restart follows before a token is issued
  // under it.
  server.Stop();
  server.Start();
  const Login login = QuickStart();
  server.Stop();
  server.Start();  // the same database file
  // The token was issued before the restart, so it must have been read back from the database.
  Hall(login);
  // One second past the lifetime of 3600, by moving the server's clock instead of waiting.
  server.Advance(3601s);
  auto late = Connect("/gameHall/" + login.token);
  const auto answer = late->Next();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["msgType"], "LOGIN_FAILURE_S2C");
  // A new login gives a token that is valid now.
  const Json again = LoginWith(
      MakeEnvelope("LOGIN_C2S", Json{{"uid", login.uid}, {"pass", login.pass}, {"headIndex", -1}}));
  Hall({login.uid, login.pass, again["token"], again});
}

TEST_F(ServerTest, TwoWaitingPlayersAreMatchedInOneRoom) {
  const Login a = QuickStart(), b = QuickStart();
  auto hallA = Hall(a), hallB = Hall(b);
  hallA->Send(MakeEnvelope("MATCH_C2S"));
  // Waiting for this answer makes sure that the first player is in the queue before the second
  // asks.
  const auto matching = hallA->Next();
  ASSERT_TRUE(matching);
  EXPECT_EQ((*matching)["msgType"], "MATCH_S2C");
  hallB->Send(MakeEnvelope("MATCH_C2S"));
  const auto toA = hallA->NextOf("MATCH_SUCCESS_S2C");
  const auto toB = hallB->NextOf("MATCH_SUCCESS_S2C");
  ASSERT_TRUE(toA && toB);
  // Equal bodies mean that both were given the same room number and address.
  EXPECT_EQ((*toA)["body"], (*toB)["body"]);
  EXPECT_EQ((*toA)["body"]["gameAddress"], Prefix() + "/gameRoom/");
  const std::string roomId = (*toA)["body"]["roomId"];
  EXPECT_EQ(roomId.size(), 6u);

  // Both seated players may open the room; a third may not.
  auto roomA = Connect("/gameRoom/" + a.token + "/" + roomId);
  EXPECT_TRUE(roomA->Until("ROOM_INFO_S2C"));
  const Login c = QuickStart();
  // This token is valid, but its player has no seat in the room, and a seat is what the room asks
  // for.
  auto intruder = Connect("/gameRoom/" + c.token + "/" + roomId);
  const auto refused = intruder->NextOf("JOIN_ROOM_ERROR_S2C");
  EXPECT_TRUE(refused);
  EXPECT_TRUE(intruder->Closed());

  // A seated player whose hall link comes back is told where the room is.
  hallA->Close();
  auto back = Connect("/gameHall/" + a.token);
  const auto notice = back->NextOf("RECONNECTION_S2C");
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)["body"]["roomId"], roomId);
  EXPECT_EQ((*notice)["body"]["gameAddress"], Prefix() + "/gameRoom/");
  // Type 0 marks a room made by matching; a friend room reports 1.
  EXPECT_EQ((*notice)["body"]["roomInfo"]["roomType"], 0);
}

TEST_F(ServerTest, ACancelledMatchLeavesTheQueue) {
  const Login a = QuickStart(), b = QuickStart();
  auto hallA = Hall(a), hallB = Hall(b);
  hallA->Send(MakeEnvelope("MATCH_C2S"));
  hallA->Send(MakeEnvelope("CANCEL_MATCH_C2S"));
  EXPECT_TRUE(hallA->NextOf("MATCH_S2C"));
  // Messages of one link are handled in order, so an answered heartbeat means that the cancel has
  // been carried out. Without this wait the second player could still be paired with the first.
  EXPECT_TRUE(hallA->Heartbeat());
  hallB->Send(MakeEnvelope("MATCH_C2S"));
  // MATCH_S2C says that this player has to wait; a partner in the queue would have brought
  // MATCH_SUCCESS_S2C.
  EXPECT_TRUE(hallB->NextOf("MATCH_S2C"));
  EXPECT_TRUE(hallB->Heartbeat());  // no partner was there
  // Alone past the time-out, only the one still waiting meets the AI.
  server.Advance(std::chrono::seconds(server.settings.matchTimeoutSeconds + 1));
  EXPECT_TRUE(hallB->NextOf("MATCH_TIME_OUT_S2C"));
  EXPECT_TRUE(hallA->Heartbeat());
}

TEST_F(ServerTest, AloneAfterTheTimeOutAPlayerMeetsTheAiAndItsReportIsScored) {
  const Login a = QuickStart();
  auto hall = Hall(a);
  hall->Send(MakeEnvelope("MATCH_C2S"));
  EXPECT_TRUE(hall->NextOf("MATCH_S2C"));
  server.Advance(std::chrono::seconds(server.settings.matchTimeoutSeconds - 1));
  EXPECT_TRUE(hall->Heartbeat());  // not yet
  // One second less than the time-out and now two more put the clock one second past it.
  server.Advance(2s);
  const auto timeOut = hall->NextOf("MATCH_TIME_OUT_S2C");
  ASSERT_TRUE(timeOut);
  const Json ai = (*timeOut)["body"];
  // The message counts levels from 1, while the reports below count from 0. A score of 0 is level
  // 0 there and 1 here.
  EXPECT_EQ(ai["level"], 1);  // a new player's score meets the first level
  EXPECT_EQ(ai["limitSound"], server.settings.matchLimitSound);
  EXPECT_NE(ai["uid"], a.uid);
  EXPECT_FALSE(ai["nickName"].get<std::string>().empty());

  // Builds the report of a game begun a minute ago by the server's clock, in milliseconds.
  // firstResult is told from the side of whoever moved first: 2 means that this side lost.
  auto report = [&](const Json& aiUid, int level, const std::string& firstUid, int firstResult) {
    return MakeEnvelope("RESULT_REPORT_C2S", Json{{"roomId", "004211"},
                                                  {"startTime", server.now.load() - 60000},
                                                  {"uid", aiUid},
                                                  {"level", level},
                                                  {"firstUid", firstUid},
                                                  {"firstResult", firstResult}});
  };
  // Reports of a game the hall did not give change nothing.
  hall->Send(report("123", 0, a.uid, 1));
  EXPECT_TRUE(hall->Heartbeat());
  // The right opponent, but at level 3 where level 0 was given.
  hall->Send(report(ai["uid"], 3, a.uid, 1));
  EXPECT_TRUE(hall->Heartbeat());
  // Whoever moved first must be one of the two players, and this uid is neither.
  hall->Send(report(ai["uid"], 0, "555555", 1));
  EXPECT_TRUE(hall->Heartbeat());

  // The AI moved first and lost: a win for the player.
  hall->Send(report(ai["uid"], 0, ai["uid"], 2));
  const auto scored = hall->NextOf("RESULT_REPORT_S2C");
  ASSERT_TRUE(scored);
  const int integral = (*scored)["body"]["integral"];
  EXPECT_GT(integral, 0);
  // The account started from 0, so the change and the new total are the same number.
  EXPECT_EQ((*scored)["body"]["integralChange"], integral);
  // Once only.
  hall->Send(report(ai["uid"], 0, ai["uid"], 2));
  EXPECT_TRUE(hall->Heartbeat());

  std::unique_ptr<WsTestClient> link;
  LoginWith(MakeEnvelope("LOGIN_C2S", Json{{"uid", a.uid}, {"pass", a.pass}, {"headIndex", 0}}),
            &link);
  // An empty report changes nothing and brings back the stored record. One win in one game proves
  // that neither the refused reports nor the repeated one was counted.
  link->Send(Sync("[0,0,0,0,0]", "[0,0,0,0,0]", 0));
  const auto stats = link->NextOf("SYNCHRONIZE_DATA_S2C");
  ASSERT_TRUE(stats);
  EXPECT_EQ((*stats)["body"]["integral"], integral);
  EXPECT_EQ((*stats)["body"]["win"], 1);
  EXPECT_EQ((*stats)["body"]["total"], 1);
}

// The defaults make a valid room, so a test can put one of the two numbers out of range by itself.
Json CreateRoom(int limitSound = 60, int round = 2) {
  return MakeEnvelope("CREATE_ROOM_C2S", Json{{"limitSound", limitSound},
                                              {"round", round},
                                              {"backOne", true},
                                              {"noHands", false},
                                              {"banState", true}});
}

TEST_F(ServerTest, FriendRoomsAreJoinedByNumber) {
  const Login owner = QuickStart(), guest = QuickStart(), late = QuickStart();
  // All three keep their hall links open, because creating and joining a room are requests made in
  // the hall.
  auto hallOwner = Hall(owner), hallGuest = Hall(guest), hallLate = Hall(late);
  hallOwner->Send(CreateRoom());
  const auto created = hallOwner->NextOf("CREATE_ROOM_S2C");
  ASSERT_TRUE(created);
  EXPECT_EQ((*created)["body"]["gameAddress"], Prefix() + "/gameRoom/");
  const std::string roomId = (*created)["body"]["roomId"];

  auto join = [](const std::string& id) {
    return MakeEnvelope("JOIN_ROOM_C2S", Json{{"roomId", id}});
  };
  // Numbers are six digits from 100000: this one is never a room.
  hallGuest->Send(join("000000"));
  auto answer = hallGuest->NextOf("JOIN_ROOM_S2C");
  ASSERT_TRUE(answer);
  // A refused join echoes the number it was asked for, with a null address in place of the room's.
  EXPECT_EQ((*answer)["body"], (Json{{"gameAddress", nullptr}, {"roomId", "000000"}}));
  hallGuest->Send(join(roomId));
  answer = hallGuest->NextOf("JOIN_ROOM_S2C");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["body"],
            (Json{{"gameAddress", Prefix() + "/gameRoom/"}, {"roomId", roomId}}));
  // Two seats: a third player is told the number is wrong.
  hallLate->Send(join(roomId));
  answer = hallLate->NextOf("JOIN_ROOM_S2C");
  ASSERT_TRUE(answer);
  // A full room answers just like a number that does not exist.
  EXPECT_TRUE((*answer)["body"]["gameAddress"].is_null());
  EXPECT_EQ((*answer)["body"]["roomId"], roomId);

  // Rules out of range make no room.
  hallLate->Send(CreateRoom(0, 2));
  hallLate->Send(CreateRoom(60, 1000));
  // A refused creation brings no answer, so the heartbeat is there to show that the link survived
  // both. The first had a limitSound of 0 and the second 1000 rounds.
  EXPECT_TRUE(hallLate->Heartbeat());

  // The owner's new hall link hears of the seat.
  auto again = Connect("/gameHall/" + owner.token);
  const auto notice = again->NextOf("RECONNECTION_S2C");
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)["body"]["roomInfo"]["roomType"], 1);
  // State 0: both seats are taken by now, but neither player has opened the room link.
  EXPECT_EQ((*notice)["body"]["roomInfo"]["roomState"], 0);
}

TEST_F(ServerTest, NicknamesAndRealNamesFollowTheirRules) {
  const Login a = QuickStart(), b = QuickStart();
  auto hall = Hall(a);
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {
      {"五个中文字", true},   {"六个中文字符", false}, {"   ", false},     {"abcdefghij", true},
      {"abcdefghijk", false}, {"\n\r\t", false},       {" 新 名\t", true},
  };
  for (const Case& c : cases) {
    // A uid in the body names nobody: the change is the link's own.
    hall->Send(MakeEnvelope("UPDATE_NICKNAME_C2S", Json{{"nickName", c.name}, {"uid", b.uid}}));
    // An accepted name is answered and a refused one is not, so the heartbeat stands in for the
    // missing answer.
    if (c.taken)
      EXPECT_TRUE(hall->NextOf("UPDATE_NICKNAME_S2C")) << c.name;
    else
      EXPECT_TRUE(hall->Heartbeat()) << c.name;
  }
  hall->Send(MakeEnvelope("REAL_NAME_AUTHENTICATION_C2S", Json{{"birthday", "2031-01-01"}}));
  // The form is right, but February has no 30th. The birthday before it is refused for lying in
  // the future.
  hall->Send(MakeEnvelope("REAL_NAME_AUTHENTICATION_C2S", Json{{"birthday", "2000-02-30"}}));
  EXPECT_TRUE(hall->Heartbeat());
  hall->Send(MakeEnvelope("REAL_NAME_AUTHENTICATION_C2S", Json{{"birthday", "2000-02-29"}}));
  EXPECT_TRUE(hall->NextOf("REAL_NAME_AUTHENTICATION_S2C"));

  const Json me = LoginWith(
      MakeEnvelope("LOGIN_C2S", Json{{"uid", a.uid}, {"pass", a.pass}, {"headIndex", 0}}));
  // The last accepted name was sent with spaces and a tab and is stored without them.
  EXPECT_EQ(me["nickName"], "新名");
  // Both numbers come from the one accepted birthday; a new account starts with numberOfRealNames
  // at 0.
  EXPECT_EQ(me["numberOfRealNames"], 1);
  EXPECT_EQ(me["adult"], 1);
  const Json other = LoginWith(
      MakeEnvelope("LOGIN_C2S", Json{{"uid", b.uid}, {"pass", b.pass}, {"headIndex", 0}}));
  // Every rename above carried this player's uid, yet the name is still the one given at the first
  // login.
  EXPECT_EQ(other["nickName"], b.body["nickName"]);
}

TEST_F(ServerTest, BadInputIsSkippedAndTheLinkServedOn) {
  const Login a = QuickStart();
  auto hall = Hall(a);
  auto login = Connect("/gobangLogin/");
  // The rows go from text that is not a JSON object, through wrong types and invalid UTF-8, to
  // known messages with missing or huge fields. The last has a NUL byte before the brace; its
  // length of 34 is given because a plain C string would end at the NUL after 32 characters.
  const std::string bad[] = {
      "not json",
      "[1,2,3]",
      "{\"body\":\"\"}",
      "{\"msgType\":5}",
      "{\"body\":\"\",\"msgType\":\"\xff\"}",
      "{\"body\":{},\"msgType\":\"NO_SUCH_C2S\"}",
      "{\"body\":{\"uid\":\"1\"},\"msgType\":\"LOGIN_C2S\"}",
      "{\"body\":{\"uid\":[],\"pass\":{}},\"msgType\":\"LOGIN_C2S\"}",
      "{\"body\":\"\",\"msgType\":\"JOIN_ROOM_C2S\"}",
      "{\"body\":{\"limitSound\":\"x\"},\"msgType\":\"CREATE_ROOM_C2S\"}",
      "{\"body\":{\"limitSound\":99999999999},\"msgType\":\"CREATE_ROOM_C2S\"}",
      std::string("{\"body\":\"\",\"msgType\":\"HEART_C2S\"\0}", 34),
  };
  for (const std::string& text : bad) {
    // Each text goes to a login link and to a hall link, since the two serve different messages.
    // The heartbeat on the same link proves that it was neither closed nor stuck.
    login->SendRaw(text);
    EXPECT_TRUE(login->Heartbeat()) << text;
    hall->SendRaw(text);
    EXPECT_TRUE(hall->Heartbeat()) << text;
  }
  // A login missing its password answers nothing and logs why.
  EXPECT_TRUE(server.LogHas("LOGIN_C2S refused"));
  EXPECT_EQ(QuickStart().body["code"], 0);
}

TEST_F(ServerTest, OversizedAndFloodingLinksAreClosedAndOthersServed) {
  auto big = Connect("/gobangLogin/");
  // One byte over the limit is enough to be closed, even though the content is mere white space.
  big->SendRaw(std::string(static_cast<size_t>(server.settings.maxMessageBytes) + 1, ' '));
  EXPECT_TRUE(big->Closed());

  auto ok = Connect("/gobangLogin/");
  // Leading spaces are valid JSON. The message has 33 characters, so the text ends 7 bytes under
  // the limit and must be answered.
  ok->SendRaw(std::string(static_cast<size_t>(server.settings.maxMessageBytes) - 40, ' ') +
              "{\"body\":\"\",\"msgType\":\"HEART_C2S\"}");
  EXPECT_TRUE(ok->NextOf("HEART_S2C"));

  auto flood = Connect("/gobangLogin/");
  // The <= sends one message more than a second allows. Their type is unknown to the server, yet
  // they count.
  for (int i = 0; i <= server.settings.messagesPerSecond; ++i)
    flood->SendRaw("{\"body\":\"\",\"msgType\":\"NOTHING_C2S\"}");
  EXPECT_TRUE(flood->Closed());
  EXPECT_TRUE(server.LogHas("too many messages"));

  // The same count spread over seconds is fine (each second's last message a heartbeat, so
  // the server has read the second's messages before the clock moves on).
  auto steady = Connect("/gobangLogin/");
  for (int second = 0; second < 3; ++second) {
    // Starting at 1 leaves room for the heartbeat, so each second carries exactly the permitted
    // number.
    for (int i = 1; i < server.settings.messagesPerSecond; ++i)
      steady->SendRaw("{\"body\":\"\",\"msgType\":\"NOTHING_C2S\"}");
    EXPECT_TRUE(steady->Heartbeat()) << second;
    // Slightly more than a second, so that the next round is counted afresh.
    server.Advance(1001ms);
  }
  // This link was open while the others were closed and must not have suffered from it.
  EXPECT_TRUE(ok->Heartbeat());
}

TEST_F(ServerTest, ConnectionsPerAddressAreLimited) {
  server.Stop();
  // Set while the server is stopped, so that the next start takes it up.
  server.settings.connectionsPerAddress = 3;
  server.Start();
  std::vector<std::unique_ptr<WsTestClient>> links;
  for (int i = 0; i < 3; ++i) links.push_back(Connect("/gobangLogin/"));
  WsTestClient fourth;
  // The clients all come from the loopback address and so share one allowance. The fourth is
  // turned away before its WebSocket opens.
  EXPECT_FALSE(fourth.Open(server.Port(), "/gobangLogin/"));
  EXPECT_TRUE(links[0]->Heartbeat());
  links[0]->Close();
  links[0].reset();
  // The closed link's place is free again (once the server has seen it go).
  bool opened = false;
  // The server notices the closing in its own time, so the test tries again up to 50 times with
  // pauses of 20 ms, about a second in all.
  for (int attempt = 0; attempt < 50 && !opened; ++attempt) {
    WsTestClient again;
    // The heartbeat is asked for as well, so that an opened link counts only when it is served.
    opened = again.Open(server.Port(), "/gobangLogin/") && again.Heartbeat();
    if (!opened) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(opened);
}

TEST_F(ServerTest, IdleLinksAreClosedAndHeartbeatsKeepThemOpen) {
  auto quiet = Connect("/gobangLogin/");
  auto beating = Connect("/gobangLogin/");
  for (int i = 0; i < 4; ++i) {
    // Four steps of a third add up to more than the idle limit: with 30 seconds that is 40 in all.
    // The beating link is silent for no more than 10 seconds at a time, while the quiet one passes
    // the limit.
    server.Advance(std::chrono::seconds(server.settings.idleSeconds / 3));
    EXPECT_TRUE(beating->Heartbeat());
  }
  EXPECT_TRUE(quiet->Closed());
  EXPECT_TRUE(beating->Heartbeat());
}

}  // namespace
}  // namespace gomoku::testing_support
