/*
 * Drives the hall client with server envelopes and clock steps, then checks the text sent back,
 * the calls made to the screens, the saved data and the match state. The fixture opens a hall link
 * first and empties both recorders, so a test sees what it caused itself. Feed hands a message to
 * a client, TakeSent returns and empties what was sent, Frame moves time on for heartbeats and
 * reconnects, and calls.list keeps the screen calls in order. Hall messages also change the room
 * client and the save, so many checks look there.
 */
#include "online/hall_manager.h"

#include <gtest/gtest.h>

#include "persistence/store_keys.h"
#include "tests/online/clients_fixture.h"

namespace gomoku::online::testing {
namespace {

// Starts a test with the player logged in and the hall open. A test that needs another start, such
// as a dialog already on screen, has to make the clients again.
class HallTest : public ClientsTest {
 protected:
  // The address and token must be in the save before connectHall, because the link's address is
  // the hall URL followed by the token.
  void SetUp() override {
    save.strMyID = "1001";
    save.strHallUrl = wire.Url("/hall/");
    save.strMyToken = "tok9";
    MakeClients();
    hall().connectHall();
    OpenHall();  // the login client ends here
    // Opening the hall shows a notice and may send messages. Both recorders are emptied so that
    // the exact comparisons in the tests start from nothing.
    TakeSent();
    calls.list.clear();
  }
  // roomType decides the game mode and address is compared with the saved one. The room number is
  // fixed at "r7", which tests expect to find in gameRoomID.
  static Json Reconnection(int roomType, int roomState, const std::string& address) {
    return MakeEnvelope("RECONNECTION_S2C",
                        Json{{"roomInfo", {{"roomType", roomType}, {"roomState", roomState}}},
                             {"gameAddress", address},
                             {"roomId", "r7"}});
  }
};

TEST_F(HallTest, OpeningTheHallEndsTheLoginClientAndSaysTheServerIsThere) {
  EXPECT_EQ(hall().GetConnection()->strUrl, wire.Url("/hall/") + "tok9");
  EXPECT_TRUE(hall().loggedIn);
  EXPECT_TRUE(link->HallLoggedIn());
  EXPECT_EQ(hall().loginInstance, nullptr);
  // The token is the tail of the link's address, so a log line that quoted the full address would
  // fail here.
  for (const std::string& line : Log()) EXPECT_EQ(line.find("tok9"), std::string::npos) << line;
}

TEST_F(HallTest, TheHallsFirstHeartbeatIsThe33ByteTextInABinaryMessage) {
  Frame(4.9);
  EXPECT_TRUE(wire.Heartbeats().empty());
  Frame(5.2);
  // The message arrives at the test server in its own time, so the test waits for it. Without the
  // wait, front() could be called on an empty list.
  ASSERT_TRUE(testing_support::WaitUntil([&] { return !wire.Heartbeats().empty(); }));
  const testing_support::ReceivedMessage beat = wire.Heartbeats().front();
  EXPECT_EQ(beat.bytes, R"({"body":"","msgType":"HEART_C2S"})");
  EXPECT_EQ(beat.bytes.size(), 33u);
  EXPECT_TRUE(beat.binary);
  EXPECT_EQ(beat.path, "/hall/tok9");
}

TEST_F(HallTest, OpeningRemovesAShownDialogBeforeTheNotice) {
  // The fixture's hall is already open, so the link is released and new clients are made. The
  // dialog is marked as shown before connecting, or opening would have nothing to remove.
  link = nullptr;
  MakeClients();
  dialog.shown = true;
  hall().connectHall();
  OpenHall();
  EXPECT_EQ(calls.list, (std::vector<std::string>{
                            "dialog.Remove", "showMessage(服务器已连接，可以使用联网对战功能)"}));
}

TEST_F(HallTest, ARandomMatchIsAskedOnlyOverAnOpenHall) {
  EXPECT_TRUE(link->RequestRandomMatch());
  EXPECT_EQ(TakeSent(), std::vector<std::string>{R"({"body":"","msgType":"MATCH_C2S"})"});
  // Losing the connection must turn the same request into a plain false with nothing sent, so the
  // caller can tell that no match was asked for.
  wire.Drop(*hall().GetConnection());
  EXPECT_FALSE(link->RequestRandomMatch());
  EXPECT_TRUE(TakeSent().empty());
}

// The comparison is on the raw text, so the order of the keys counts as well as their values. The
// room number stays a string to keep its leading zeros, and the birthday 20010203 leaves as
// 2001-02-03.
TEST_F(HallTest, RequestsAreWrittenAsTheCatalogueHasThem) {
  save.strBirthday = "20010203";
  hall().askCancleMatch();
  // The arguments land as limitSound 30, round 3, backOne true, noHands false and banState true.
  // Three bools in a row are easy to swap, and the false in the middle pins the position of
  // noHands.
  hall().askCreateFriendRoom(30, 3, true, false, true);
  hall().askJoinFriendRoom("004512");
  hall().askChangeNickName("新名字");
  hall().sendRealnameInfo();
  hall().askChangePassWord("old", "new");
  hall().askChangeHead("aGVhZA==");
  hall().refuseToReconnect();
  EXPECT_EQ(TakeSent(),
            (std::vector<std::string>{
                R"({"body":"","msgType":"CANCEL_MATCH_C2S"})",
                R"({"body":{"limitSound":30,"round":3,"backOne":true,"noHands":false,)"
                R"("banState":true},"msgType":"CREATE_ROOM_C2S"})",
                R"({"body":{"roomId":"004512"},"msgType":"JOIN_ROOM_C2S"})",
                R"({"body":{"nickName":"新名字"},"msgType":"UPDATE_NICKNAME_C2S"})",
                R"({"body":{"birthday":"2001-02-03"},"msgType":"REAL_NAME_AUTHENTICATION_C2S"})",
                R"({"body":{"oldPass":"old","newPass":"new"},"msgType":"UPDATE_PASS_C2S"})",
                R"({"body":{"base64":"aGVhZA=="},"msgType":"UPDATE_HEAD_C2S"})",
                R"({"body":"","msgType":"REFUSE_RECONNECTION_C2S"})"}));
}

TEST_F(HallTest, ABirthdayThatIsNotEightDigitsSendsNothing) {
  // These are an empty text, seven digits, eight characters with hyphens, and nine digits. The
  // third has the right length, so checking the length alone would not be enough.
  for (const char* birthday : {"", "2001023", "2001-2-3", "200102031"}) {
    save.strBirthday = birthday;
    hall().sendRealnameInfo();
    EXPECT_TRUE(TakeSent().empty()) << birthday;
  }
}

// firstResult is seen from the side that moved first: 1 for a win, 2 for a loss, 3 when winner is
// 2. Winner 0 is the local player, and winner 3 is reported like a win of the rival. So {false, 0}
// names ai5 as first and gives 2, because the local player won.
TEST_F(HallTest, TheReportNamesTheFirstMoverAndWhetherItWon) {
  struct Case {
    bool meFirst;
    int winner;
    const char* firstUid;
    int firstResult;
  };
  // clang-format off
  const Case cases[] = {
      {true, 0, "1001", 1}, {true, 1, "1001", 2}, {true, 2, "1001", 3}, {true, 3, "1001", 2},
      {false, 1, "ai5", 1}, {false, 0, "ai5", 2}, {false, 2, "ai5", 3}, {false, 3, "ai5", 1},
  };
  // clang-format on
  room().rivalUID = "ai5";
  room().rivalLevel = 2;
  hall().math2AIStartTime = 1767225600123;
  int games = 0, wins = 0;
  for (const Case& c : cases) {
    // Sending the report clears this flag, so it is set again for each row. Otherwise the check at
    // the end of the loop would pass on the value left by the row before.
    hall().m_bIsNetUseAI = true;
    hall().math2AIMeFirst = c.meFirst;
    match.winner = c.winner;
    hall().sendMatchSwitchVSAI(0);
    ++games;
    // Winner 0 alone counts as a win, so the eight rows must leave 8 games and 2 wins in the save.
    wins += c.winner == 0;
    const std::vector<std::string> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    const Json body = Json::parse(sent[0])["body"];
    EXPECT_EQ(body["firstUid"], c.firstUid) << c.meFirst << c.winner;
    EXPECT_EQ(body["firstResult"], c.firstResult) << c.meFirst << c.winner;
    EXPECT_EQ(body["uid"], "ai5");
    EXPECT_EQ(body["level"], 2);
    EXPECT_EQ(body["startTime"], 1767225600123);
    // The number is random here, so just its length is checked. Reading it as a string also fails
    // if it was sent as a JSON number, which could not keep leading zeros.
    EXPECT_EQ(body["roomId"].get<std::string>().size(), 6u);
    EXPECT_FALSE(hall().m_bIsNetUseAI);
  }
  EXPECT_EQ(save.m_nNetGameTotalCount.Get(), games);
  EXPECT_EQ(save.m_nNetGameWinCount.Get(), wins);
}

TEST_F(HallTest, TheReportsRoomNumberHasSixDigitsWithLeadingZeros) {
  // A fixed random source makes the number predictable: 1,000,042 keeps its last six digits, and
  // the 42 is padded to 000042.
  context->random = [] { return 1'000'042u; };
  hall().sendMatchSwitchVSAI(0);
  EXPECT_EQ(Json::parse(TakeSent().at(0))["body"]["roomId"], "000042");
}

TEST_F(HallTest, AMatchTimeOutIsPlayedByTheLocalAiAndNoMoveLeaves) {
  // The level may arrive as text and is stored one lower, so "3" becomes 2. The negative head
  // index -2 is stored as 0.
  Feed(hall(), MakeEnvelope("MATCH_TIME_OUT_S2C", Json{{"uid", "ai5"},
                                                       {"nickName", "小明"},
                                                       {"headIndex", -2},
                                                       {"level", "3"},
                                                       {"limitSound", 20}}));
  EXPECT_TRUE(hall().m_bIsNetUseAI);
  EXPECT_EQ(room().rivalUID, "ai5");
  EXPECT_EQ(room().strRivalAccount, "小明");
  EXPECT_EQ(room().m_nRivalHeadIndex, 0);
  EXPECT_EQ(room().rivalLevel, 2);
  EXPECT_EQ(room().nStepLimit, 20);
  EXPECT_EQ(calls.list, (std::vector<std::string>{"showMatchSuccess", "refreshRivalInfo"}));
  // The room client has to respect the AI flag that the hall has just set: the move produces no
  // message.
  room().sendChessMsg(112);
  EXPECT_TRUE(TakeSent().empty());
  Feed(hall(), MakeEnvelope("MATCH_TIME_OUT_S2C", Json{{"uid", "ai5"},
                                                       {"nickName", "小明"},
                                                       {"headIndex", 1},
                                                       {"level", INT32_MIN},
                                                       {"limitSound", 20}}));
  EXPECT_EQ(room().rivalLevel, INT32_MIN);  // the least level does not wrap
}

TEST_F(HallTest, AMatchWithAHumanStoresTheRoomAndEndsTheAiFallback) {
  hall().m_bIsNetUseAI = true;
  // The room number arrives as a number and is stored as text, 12 becoming "12".
  Feed(hall(),
       MakeEnvelope("MATCH_SUCCESS_S2C", Json{{"gameAddress", "ws://room/"}, {"roomId", 12}}));
  EXPECT_FALSE(hall().m_bIsNetUseAI);
  EXPECT_EQ(save.gameAddress, "ws://room/");
  EXPECT_EQ(save.gameRoomID, "12");
  EXPECT_EQ(calls.list, std::vector<std::string>{"showMatchSuccess"});
}

TEST_F(HallTest, FriendRoomsCreatedAndJoinedOpenTheMatchPageInMode5) {
  room().strRivalAccount = "x";
  Feed(hall(),
       MakeEnvelope("CREATE_ROOM_S2C", Json{{"gameAddress", "ws://room/"}, {"roomId", "8"}}));
  EXPECT_EQ(match.mode, kModeFriendRoom);
  EXPECT_EQ(room().strRivalAccount, "");
  EXPECT_EQ(calls.list, (std::vector<std::string>{"openGamePage", "connectGameService",
                                                  "showFriendRoom", "closeCreatePage"}));
  calls.list.clear();
  // The mode is reset so that the check after joining cannot pass on the value left by creating.
  // Joining also has no create page to close, hence one call fewer.
  match.mode = 0;
  Feed(hall(), MakeEnvelope("JOIN_ROOM_S2C", Json{{"gameAddress", "ws://r2/"}, {"roomId", "9"}}));
  EXPECT_EQ(match.mode, kModeFriendRoom);
  EXPECT_EQ(save.gameAddress, "ws://r2/");
  EXPECT_EQ(calls.list,
            (std::vector<std::string>{"openGamePage", "connectGameService", "showFriendRoom"}));
}

TEST_F(HallTest, JoiningARoomThatDoesNotExistSaysTheNumberIsWrong) {
  save.gameAddress = "kept";
  // A null address means that there is no such room, and the user gets a notice. It differs from a
  // missing address, which is an unreadable body and ends in the handler's error path.
  Feed(hall(), MakeEnvelope("JOIN_ROOM_S2C", Json{{"gameAddress", nullptr}, {"roomId", "9"}}));
  EXPECT_EQ(save.gameAddress, "kept");
  EXPECT_EQ(calls.list, std::vector<std::string>{"showMessage(输入的房间有误请确认)"});
}

TEST_F(HallTest, AReconnectionSetsTheModeOfItsRoomType) {
  struct Case {
    int roomType, roomState, mode;
    bool friendPanel;
  };
  // A type that is neither leaves the mode as it was (1 here).
  const Case cases[] = {{0, 1, 4, false}, {1, 0, 5, true}, {2, 1, 1, false}, {-1, 1, 1, false}};
  for (const Case& c : cases) {
    // Each row starts from mode 1 with no saved address, so the values checked below must come
    // from its own message.
    match.mode = 1;
    save.gameAddress.clear();
    calls.list.clear();
    Feed(hall(), Reconnection(c.roomType, c.roomState, "ws://room/"));
    EXPECT_EQ(match.mode, c.mode) << c.roomType;
    EXPECT_EQ(save.gameAddress, "ws://room/");
    EXPECT_EQ(save.gameRoomID, "r7");
    EXPECT_TRUE(room().m_bNeedReconnect);
    EXPECT_EQ(calls.Has("showFriendRoom"), c.friendPanel) << c.roomType;
    EXPECT_TRUE(calls.Has("openGamePage"));
  }
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "reconnectionLink ignores roomType 2: the game mode stays 1"),
            log.end());
}

TEST_F(HallTest, AReconnectionToTheShownRoomOnlyConnectsTheMatchPageAgain) {
  // The same address together with an existing match page means the player is still in that room,
  // so the page is not opened a second time.
  save.gameAddress = "ws://room/";
  matchScreen.exists = true;
  Feed(hall(), Reconnection(0, 1, "ws://room/"));
  EXPECT_EQ(calls.list, std::vector<std::string>{"connectGameService"});
}

TEST_F(HallTest, TheHallLostAndRegainedWithoutAReconnectionEndsTheOnlineGame) {
  matchScreen.exists = true;
  match.state = kStateOnline;
  wire.Drop(*hall().GetConnection());
  EXPECT_TRUE(hall().m_bNeedReconnect);
  Frame(4.9);
  EXPECT_FALSE(hall().GetConnection()->HasSocket());  // not yet restarted
  // The two steps add up to 5.1 seconds after the loss, so the restart falls between 4.9 and 5.1.
  Frame(0.2);
  ASSERT_TRUE(hall().GetConnection()->HasSocket());
  OpenHall();
  EXPECT_FALSE(hall().m_bNeedReconnect);
  // A regained hall takes the game as ended until a reconnection message says otherwise. The
  // prompt is shown at once, and the later message takes the flag back.
  EXPECT_TRUE(hall().m_bNeedCloseGame);
  EXPECT_EQ(calls.list, std::vector<std::string>{"needClosePageAndPromptGameEnd"});
  Feed(hall(), Reconnection(0, 1, "ws://room/"));  // when it does follow, the game goes on
  EXPECT_FALSE(hall().m_bNeedCloseGame);
}

TEST_F(HallTest, TheReconnectionTimerRestartsTheRoomLinkWhenTheHallAsksForIt) {
  save.gameAddress = wire.Url("/room/");
  save.gameRoomID = "r7";
  room().m_bNeedReconnect = true;
  // An error raised on the connection sets the same reconnect flag as a dropped socket.
  hall().GetConnection()->RaiseError("Heartbeating timeout");
  EXPECT_TRUE(hall().m_bNeedReconnect);
  Frame(5.0);
  ASSERT_NE(room().GetConnection(), nullptr);
  // The room link's address is the saved address, the token, a slash and the room number, so both
  // saved values must be there before the timer fires.
  EXPECT_EQ(room().GetConnection()->strUrl, wire.Url("/room/") + "tok9/r7");
  OpenRoom();
  EXPECT_FALSE(room().m_bNeedReconnect);
}

TEST_F(HallTest, TheAiGamesResultComesFromTheHall) {
  // 65,250 ms is 1 minute and 5.25 seconds. The use time keeps the whole span, while
  // m_nNetFriendTime gets the 5 whole seconds past the minute.
  hall().math2AIStartTime = clock.UnixMillis() - 65'250;
  match.winner = kWinnerRival;
  Feed(hall(), MakeEnvelope("RESULT_REPORT_S2C", Json{{"integral", 90}, {"integralChange", -10}}));
  EXPECT_EQ(save.m_nIntegral.Get(), 90);
  EXPECT_EQ(room().m_nIntegralChange, -10);
  EXPECT_EQ(room().m_nNetFriendTime, 5);
  EXPECT_EQ(room().m_strUseTime, "00:01:05.2500000");
  EXPECT_TRUE(room().bIsTotalOver);
  EXPECT_EQ(match.netRivalWinCount, 1);
  EXPECT_EQ(calls.list, std::vector<std::string>{"showResult"});
  // An empty report leaves the score at 90 but still counts as a result, so the rival's wins go
  // from 1 to 2. Feeding a report twice therefore counts twice.
  Feed(hall(), MakeEnvelope("RESULT_REPORT_S2C", Json::object()));  // both optional
  EXPECT_EQ(save.m_nIntegral.Get(), 90);
  EXPECT_EQ(match.netRivalWinCount, 2);
}

// Days appear, followed by a dot, once the span reaches one: 90,061,000 ms is 1 day, 1 hour, 1
// minute and 1 second. The fraction is either left out or has seven digits, so 4 ms becomes
// .0040000.
TEST(DurationText, IsTheStandardDurationForm) {
  EXPECT_EQ(DurationText(0), "00:00:00");
  EXPECT_EQ(DurationText(59'000), "00:00:59");
  EXPECT_EQ(DurationText(3'723'004), "01:02:03.0040000");
  EXPECT_EQ(DurationText(90'061'000), "1.01:01:01");
  EXPECT_EQ(DurationText(-1'500), "-00:00:01.5000000");
}

TEST_F(HallTest, NoticesOfTheHall) {
  // The new name waits here until the server confirms the change. It then becomes the nickname,
  // and the waiting text is emptied.
  save.strDialogGetString = "新";
  homeScreen.exists = true;
  friendRoom.homePage = true;
  Feed(hall(), MakeEnvelope("UPDATE_NICKNAME_S2C", Json::object()));
  EXPECT_EQ(save.strMyNick.Get(), "新");
  EXPECT_EQ(save.strDialogGetString, "");
  Feed(hall(), MakeEnvelope("REAL_NAME_AUTHENTICATION_S2C", Json::object()));
  // The message is fed twice to show that the stored count adds up instead of being set to 1.
  Feed(hall(), MakeEnvelope("REAL_NAME_AUTHENTICATION_S2C", Json::object()));
  EXPECT_EQ(store->GetInt(keys::kRealNameCount, 0), 2);
  Feed(hall(), MakeEnvelope("FORBIDDEN_TIME_S2C", Json::object()));
  EXPECT_FALSE(save.g_bIsCanPlay);
  save.gameAddress = "a";
  save.gameRoomID = "b";
  Feed(hall(), MakeEnvelope("REFUSE_RECONNECTION_S2C"));
  EXPECT_EQ(save.gameAddress, "");
  EXPECT_EQ(save.gameRoomID, "");
  Feed(hall(), MakeEnvelope("MATCH_S2C"));
  Feed(hall(), MakeEnvelope("LOGIN_FAILURE_S2C"));
  // The calls have piled up since the start of the test, so this also shows that the real-name,
  // forbidden-time, refusal and MATCH_S2C messages call no screen.
  EXPECT_EQ(calls.list, (std::vector<std::string>{"home.showNickName", "friendHome.showNickName",
                                                  "ExitAllPageAndRelogin"}));
}

}  // namespace
}  // namespace gomoku::online::testing
