// A body that cannot be read ends its handler: the error is logged after the
// handler's own prefix, and shown on the login page's message line (or as a
// message) where the client says so.
#include <gtest/gtest.h>

#include "tests/online/clients_fixture.h"

namespace gomoku::online::testing {
namespace {

// Gives the table test the login, hall and room clients with the hall and room links started. It
// does not wait for either link to open, because the messages are fed straight to the clients.
class HandlerFailures : public ClientsTest {
 protected:
  // Both addresses go into the save before connectHall and connectGame, which need them to start
  // their links.
  void SetUp() override {
    save.strMyID = "1001";
    save.strHallUrl = wire.Url("/hall/");
    save.gameAddress = wire.Url("/room/");
    MakeClients();
    hall().connectHall();
    room().connectGame();
  }
};

// Selects the client that is fed the row's message, since each message type in the table is
// handled by one of the three.
enum class Client { kLogin, kHall, kRoom };
// Where the error text must appear besides the log. kLoginLineAndHome expects a goToHome call
// right after the message line, in that order.
enum class Shown { kNothing, kLoginLine, kLoginLineAndHome, kMessage, kText };

// One unreadable message and its expected outcome. The body must still be valid JSON, because the
// test parses it itself before feeding it: the fault lies in a missing field or a wrong type, such
// as "zero" for a numeric code. Different message types can share a prefix, so the prefix alone
// does not tell which handler failed.
struct Case {
  Client client;
  const char* msgType;
  const char* body;  // JSON text
  const char* prefix;
  Shown shown;
  const char* text = "";  // for kText: the message shown instead of the error
};

// clang-format off
const Case kCases[] = {
    {Client::kLogin, "LOGIN_S2C", R"({"code":0,"gameHall":"h"})", "OnLoginResultMessageS2C error:", Shown::kLoginLineAndHome},
    {Client::kLogin, "LOGIN_S2C", R"({"code":"zero"})", "OnLoginResultMessageS2C error:", Shown::kLoginLineAndHome},
    {Client::kLogin, "SYNCHRONIZE_DATA_S2C", R"({"numberOfSingleRounds":[1]})", "OnLoginResultMessageS2C error:", Shown::kLoginLine},
    {Client::kLogin, "REGISTER_S2C", R"("")", "OnRegeistMessageS2C error:", Shown::kLoginLine},
    {Client::kHall, "MATCH_TIME_OUT_S2C", R"({"uid":"a"})", "OnLoginResultMessageS2C error:", Shown::kNothing},
    {Client::kHall, "MATCH_SUCCESS_S2C", R"({"roomId":"1"})", "OnLoginResultMessageS2C error:", Shown::kMessage},
    {Client::kHall, "CREATE_ROOM_S2C", R"({"gameAddress":"a"})", "createFriendSuccess error:", Shown::kLoginLine},
    {Client::kHall, "JOIN_ROOM_S2C", R"({"roomId":"1"})", "createFriendSuccess error:", Shown::kLoginLine},
    {Client::kHall, "RECONNECTION_S2C", R"({"gameAddress":"new","roomId":"1"})", "createFriendSuccess error:", Shown::kLoginLine},
    {Client::kHall, "RESULT_REPORT_S2C", R"({"integral":"many"})", "createFriendSuccess error:", Shown::kNothing},
    {Client::kRoom, "ROOM_INFO_S2C", R"({"roomId":"1","roomConf":{"backOne":true}})", "RoomInfoMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "ROOM_INFO_S2C", R"({"roomId":"1","roomConf":{"backOne":true,"noHands":false,"banState":1,"limitSound":60,"round":1},"homeOwner":null})", "RoomInfoMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "USER_READY_S2C", R"({"uid":"1"})", "ReadyMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "GAME_START_S2C", R"({})", "GameStartMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "OWNER_CHANGE_S2C", R"({"uid":"1"})", "ChessInUIDMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "PLAY_CHESS_S2C", R"({"uid":"2","chessIndex":"a1"})", "ChessPtMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "APPLY_BACK_STEP_S2C", R"({"tarUserId":"1"})", "AskMoveBackMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "AGREE_BACK_STEP_S2C", R"({"agreeUserId":"u2","result":1})", "AnswerMoveBackMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "APPLY_DRAW_S2C", R"({"applyUserId":"1"})", "AskDrawMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "AGREE_DRAW_S2C", R"({"result":1})", "AnswerDrawMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "SURRENDER_S2C", R"("")", "GiveUpMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "ROOM_SETTLE_S2C", R"({"integral":1})", "AnswerMoveBackMessageS2C error:", Shown::kLoginLine},
    {Client::kRoom, "ONE_MORE_ROUND_S2C", R"({})", "AskRoundOnceMore error:", Shown::kLoginLine},
    {Client::kRoom, "AGREE_ONE_MORE_ROUND_S2C", R"({})", "AnswerRoundOnceMore error:", Shown::kLoginLine},
    {Client::kRoom, "EXIT_GAME_S2C", R"({"uid":[]})", "ExitRoomInfo error:", Shown::kLoginLine},
    {Client::kRoom, "CHECKERBOARD_S2C", R"({"firstUid":"first","uid":1,"endTime":0,"checkerboard":[]})", "reconnectChessBoard error:", Shown::kNothing},
};
// clang-format on

TEST_F(HandlerFailures, ABodyThatCannotBeReadIsLoggedWithTheHandlersPrefix) {
  for (const Case& c : kCases) {
    // Names the row in a failure report. The body is included because LOGIN_S2C and ROOM_INFO_S2C
    // have two rows each.
    SCOPED_TRACE(std::string(c.msgType) + " " + c.body);
    // The clients live through the whole table, so the calls of the row before must be dropped or
    // they would mix with this row's.
    calls.list.clear();
    // The conditional operator needs one common type, so each branch is cast to a reference to the
    // base class. A reference also keeps the real client in use instead of a copy.
    MessageManager& client = c.client == Client::kLogin  ? static_cast<MessageManager&>(login())
                             : c.client == Client::kHall ? static_cast<MessageManager&>(hall())
                                                         : static_cast<MessageManager&>(room());
    Feed(client, MakeEnvelope(c.msgType, Json::parse(c.body)));
    // The error must be the last line the handler logs. A line logged after it would be compared
    // here instead.
    const std::string line = Log().back();
    // Searching backwards from position 0 can match just at the start, so this is a test for a
    // prefix. It must hold before the prefix length is used to cut the line.
    ASSERT_EQ(line.rfind(c.prefix, 0), 0u) << line;
    // The error text is taken from the log instead of being written in the table. The test thus
    // does not depend on the exact wording of the JSON errors, yet still demands that the screen
    // shows the same text as the log.
    const std::string error = line.substr(std::string(c.prefix).size());
    EXPECT_FALSE(error.empty());
    std::vector<std::string> expected;
    switch (c.shown) {
      case Shown::kNothing: break;
      case Shown::kLoginLine: expected = {"showMessageLine(" + error + ")"}; break;
      case Shown::kLoginLineAndHome:
        expected = {"showMessageLine(" + error + ")", "goToHome"};
        break;
      case Shown::kMessage: expected = {"showMessage(" + error + ")"}; break;
      // Here the row's own text is expected on screen, while the log line must still carry the
      // error.
      case Shown::kText: expected = {std::string("showMessage(") + c.text + ")"}; break;
    }
    // What the handler showed before failing comes first.
    ASSERT_GE(calls.list.size(), expected.size());
    // Compares as many calls from the end as are expected. With three calls recorded and one
    // expected, just the third is compared. The size check before it keeps the start of this range
    // inside the list.
    EXPECT_EQ(std::vector<std::string>(calls.list.end() - expected.size(), calls.list.end()),
              expected);
  }
}

}  // namespace
}  // namespace gomoku::online::testing
