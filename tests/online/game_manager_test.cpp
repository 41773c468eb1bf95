/*
 * Drives the room client with server envelopes and checks its fields, the save, the match settings
 * and the ordered screen calls. RoomTest starts each case in room r7 as player 1001 against 2002,
 * over an open link with earlier sends drained. Many messages branch on whether a uid is mine, so
 * cases often come in pairs. Deadlines arrive as absolute milliseconds and are shown as whole
 * seconds left on the manual clock. Board points are packed as y * 16 + x.
 */
#include "online/game_manager.h"

#include <gtest/gtest.h>

#include "tests/online/clients_fixture.h"

namespace gomoku::online::testing {
namespace {

class RoomTest : public ClientsTest {
 protected:
  // The address, token and room number must be in the save before connectGame, which builds the
  // URL from them. The final TakeSent discards what was sent so far, so a test sees only its own
  // requests.
  void SetUp() override {
    save.strMyID = "1001";
    save.strMyToken = "tok9";
    save.gameAddress = wire.Url("/room/");
    save.gameRoomID = "r7";
    MakeClients();
    room().connectGame();
    OpenRoom();
    // The ids are set by hand because no ROOM_INFO_S2C has been fed yet, and without them a
    // message could not be told as mine or the opponent's.
    room().myUID = "1001";
    room().rivalUID = "2002";
    TakeSent();
  }
  // An absolute stamp ms from the manual clock's present; a negative value gives a deadline
  // already past.
  int64_t StampIn(int64_t ms) const { return clock.UnixMillis() + ms; }
  // headIndex and integral are Json, so a test can also pass negative values or other types.
  static Json Player(const std::string& uid, Json headIndex, Json integral = 150) {
    return Json{{"nickName", "n" + uid}, {"gold", 0},       {"uid", uid},
                {"integral", integral},  {"isReady", true}, {"onLine", 1},
                {"headIndex", headIndex}};
  }
  // The list is taken as any Json, so a test can send something that is no array. Of roomConf,
  // backOne becomes bCanMoveBack, noHands bForbid, limitSound nStepLimit and round nRoundCount.
  static Json RoomInfo(Json playerList) {
    return MakeEnvelope("ROOM_INFO_S2C", Json{{"roomType", 1},
                                              {"roomId", "r8"},
                                              {"roomState", 0},
                                              {"roomConf",
                                               {{"backOne", false},
                                                {"noHands", true},
                                                {"banState", "0"},
                                                {"limitSound", 45},
                                                {"round", 3}}},
                                              {"homeOwner", "2002"},
                                              {"playerList", std::move(playerList)}});
  }
  // firstResult is told from the side of firstUid: 1 is a win, 2 a loss and 3 a draw for the
  // player who moved first.
  Json Settle(int firstResult, const std::string& firstUid, int64_t endInMs) const {
    return MakeEnvelope("ROOM_SETTLE_S2C", Json{{"firstUid", firstUid},
                                                {"firstResult", firstResult},
                                                {"integral", 130},
                                                {"integralChange", -20},
                                                {"endTime", StampIn(endInMs)},
                                                {"duration", "00:03:10"},
                                                {"over", false}});
  }
};

TEST_F(RoomTest, ConnectsToTheRoomAddressWithTokenAndNumber) {
  // The URL is the address, the token, a slash and the room number.
  EXPECT_EQ(room().GetConnection()->strUrl, wire.Url("/room/") + "tok9/r7");
  // The token is part of the URL but must not appear in any log line.
  for (const std::string& line : Log()) EXPECT_EQ(line.find("tok9"), std::string::npos) << line;
  room().m_bNeedReconnect = true;
  Connection* before = room().GetConnection();
  room().connectGame();  // the link still holds its client: only the flag clears
  EXPECT_EQ(room().GetConnection(), before);
  EXPECT_FALSE(room().m_bNeedReconnect);
}

TEST_F(RoomTest, WithoutARoomAddressNothingConnects) {
  // The link from SetUp has to go first, since connectGame keeps a link that still holds its
  // client.
  room().closeGameConnect();
  save.gameAddress.clear();
  room().connectGame();
  EXPECT_EQ(room().GetConnection(), nullptr);
}

TEST_F(RoomTest, RoomInfoTakesTheSettingsAndTheOpponent) {
  room().FrameStep(10.5f);  // a heartbeat goes out and waits for its answer
  ASSERT_TRUE(room().HeartbeatSended());
  friendRoom.roomPage = true;
  matchScreen.exists = true;
  // The null entry is skipped, and the opponent is found by uid and not by place: 2002 fills the
  // rival fields, while 1001 sets my own readiness.
  Feed(room(), RoomInfo(Json::array({nullptr, Player("2002", -3), Player("1001", 1)})));
  // The room information clears the waiting flag too, so it counts as a sign of life.
  EXPECT_FALSE(room().HeartbeatSended());
  EXPECT_EQ(match.state, kStateOnline);
  EXPECT_EQ(match.lastState, kStateOnline);
  // The message's own room number replaces the r7 the link was opened with.
  EXPECT_EQ(save.gameRoomID, "r8");
  EXPECT_FALSE(room().bCanMoveBack);
  EXPECT_TRUE(room().bForbid);
  EXPECT_FALSE(room().bShowForbid);
  EXPECT_EQ(room().nStepLimit, 45);
  EXPECT_EQ(room().nRoundCount, 3);
  EXPECT_EQ(room().nHomeOwnerUid, "2002");
  EXPECT_EQ(room().strRivalAccount, "n2002");
  EXPECT_EQ(room().rivalScore, 150);
  EXPECT_EQ(room().rivalLevel, 3);         // 150 is past 100, below 180
  EXPECT_EQ(room().m_nRivalHeadIndex, 0);  // a negative head shows picture 0
  EXPECT_EQ(room().myUID, "1001");
  EXPECT_TRUE(room().bMyReadyState);
  // showReady(false) stands for the opponent, who is ready in this list.
  EXPECT_EQ(calls.list,
            (std::vector<std::string>{"showReady(false)", "refreshRoom", "refreshRivalInfo"}));
}

TEST_F(RoomTest, APlayerListThatIsNoArrayIsEmptyAndTheRestIsApplied) {
  room().strRivalAccount = "before";
  Json info = RoomInfo("none");
  info["body"]["homeOwner"] = nullptr;  // not applied
  Feed(room(), info);
  // With no players to read, the earlier opponent's name is left alone.
  EXPECT_EQ(room().strRivalAccount, "before");
  EXPECT_EQ(room().nStepLimit, 45);
  // A null owner is not turned into text; the field keeps its initial "0".
  EXPECT_EQ(room().nHomeOwnerUid, "0");
  EXPECT_TRUE(calls.list.empty());
}

// The level is the index of the last threshold the score reaches. A score below the first one
// reaches none, and the previous level is returned.
TEST(RivalRankIndex, ScansUpwardAndKeepsTheLevelBelowTheFirstThreshold) {
  const int ladder[] = {20, 50, 100};
  struct Case {
    int score, previous, level;
  };
  // On 20, 50, 100 a score of 99 reaches 50 and gives 1, and exactly 100 gives 2, so a threshold
  // counts as reached when equalled. 19 reaches nothing and keeps the previous 2.
  const Case cases[] = {{0, 7, 7}, {19, 2, 2}, {20, 7, 0}, {99, 0, 1}, {100, 0, 2}, {5000, 0, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(RivalRankIndex(c.score, c.previous, ladder, 3), c.level) << c.score;
  // On the game's ladder the first threshold is 0: only a negative score keeps the level.
  EXPECT_EQ(RivalRankIndex(0, 7), 0);
  EXPECT_EQ(RivalRankIndex(-1, 7), 7);
  EXPECT_EQ(RivalRankIndex(6000, 0), 21);
}

TEST_F(RoomTest, AnOpponentOfScoreZeroKeepsTheLevelOnALadderStartingAboveZero) {
  room().rivalLevel = 6;
  // The score -5 lies below the ladder's first threshold 0, so the level stays 6.
  Feed(room(), RoomInfo(Json::array({Player("2002", 1, -5)})));
  EXPECT_EQ(room().rivalLevel, 6);
}

// 112 is 7 * 16 + 0, hence x 0 and y 7. The text "112" and the number 112 must lead to the same
// two calls, with the search state reset before the stone is shown.
TEST_F(RoomTest, AMoveArrivesAsTextOrNumberAndMyEchoChangesNothing) {
  for (const Json& index : {Json("112"), Json(112)}) {
    calls.list.clear();
    Feed(room(), MakeEnvelope("PLAY_CHESS_S2C", Json{{"uid", "2002"}, {"chessIndex", index}}));
    EXPECT_EQ(calls.list,
              (std::vector<std::string>{"resetSearchState", "showChessOnBoard(0,7,true)"}));
  }
  calls.list.clear();
  // The same message with my own uid makes no screen call at all.
  Feed(room(), MakeEnvelope("PLAY_CHESS_S2C", Json{{"uid", "1001"}, {"chessIndex", 113}}));
  EXPECT_TRUE(calls.list.empty());
}

TEST_F(RoomTest, AMoveOffTheBoardIsLoggedAndIgnored) {
  // 15 has x 15 in row 0, 240 is row 15 and 255 is both. 256 must not wrap round to point 0, and
  // -1 must not be read as a point.
  for (int index : {15, 240, 255, 256, -1, 1000}) {
    Feed(room(), MakeEnvelope("PLAY_CHESS_S2C", Json{{"uid", "2002"}, {"chessIndex", index}}));
    EXPECT_TRUE(calls.list.empty()) << index;
    EXPECT_EQ(Log().back(), "ChessPosition ignores a move off the board: " + std::to_string(index));
  }
  // 238 is 14 * 16 + 14, the last point still on the board.
  Feed(room(), MakeEnvelope("PLAY_CHESS_S2C", Json{{"uid", "2002"}, {"chessIndex", 238}}));
  EXPECT_TRUE(calls.Has("showChessOnBoard(14,14,true)"));
}

// The texts are compared exactly: keys stand in alphabetical order, so body precedes msgType, and
// a request without data has no body at all rather than an empty one.
TEST_F(RoomTest, RequestsAreWrittenAsTheCatalogueHasThem) {
  room().sendReadyMsg();
  room().sendChessMsg(112);
  room().sendAskMoveBackMsg(97);
  room().sendAnswerMoveBackMsg(97, 2);
  room().sendAskDrawMsg();
  room().sendAnswerDrawMsg(1);
  room().sendGiveUpMsg();
  room().sendAskOnceMore();
  room().sendAnswerOnceMore(0);
  room().sendExitRoomMsg();
  EXPECT_EQ(
      TakeSent(),
      (std::vector<std::string>{
          R"({"body":{"ready":true},"msgType":"USER_READY_C2S"})",
          R"({"body":{"chessIndex":112},"msgType":"PLAY_CHESS_C2S"})",
          R"({"body":{"chessIndex":97},"msgType":"APPLY_BACK_STEP_C2S"})",
          R"({"body":{"chessIndex":97,"result":2},"msgType":"AGREE_BACK_STEP_C2S"})",
          R"({"msgType":"APPLY_DRAW_C2S"})", R"({"body":{"result":1},"msgType":"AGREE_DRAW_C2S"})",
          R"({"msgType":"SURRENDER_C2S"})", R"({"msgType":"ONE_MORE_ROUND_C2S"})",
          R"({"body":{"result":0},"msgType":"AGREE_ONE_MORE_ROUND_C2S"})",
          R"({"msgType":"EXIT_GAME_C2S"})"}));
}

TEST_F(RoomTest, StartAndTurns) {
  friendRoom.roomPage = true;
  resultPanel.shown = true;
  // The first mover is me, which is what initForGameStart(true) says.
  Feed(room(), MakeEnvelope("GAME_START_S2C", Json{{"firstUserId", "1001"}}));
  // The turn passes to 2002, so changeChessPlayer gets false. The 29,600 ms left are cut to 29
  // seconds, not rounded to 30.
  Feed(room(),
       MakeEnvelope("OWNER_CHANGE_S2C", Json{{"uid", "2002"}, {"endTime", StampIn(29'600)}}));
  EXPECT_EQ(match.state, kStateOnline);
  EXPECT_EQ(calls.list,
            (std::vector<std::string>{"initForGameStart(true)", "closeRoomPage", "result.Close",
                                      "setGameTime(29)", "changeChessPlayer(false)"}));
}

// Three messages make only two calls. The argument tells whose readiness it is, so the opponent's
// gives showReady(false), and the message with isReady false shows nothing.
TEST_F(RoomTest, ReadinessIsShownOnTheRoomPage) {
  friendRoom.roomPage = true;
  Feed(room(), MakeEnvelope("USER_READY_S2C", Json{{"uid", "1001"}, {"isReady", true}}));
  Feed(room(), MakeEnvelope("USER_READY_S2C", Json{{"uid", "2002"}, {"isReady", true}}));
  Feed(room(), MakeEnvelope("USER_READY_S2C", Json{{"uid", "2002"}, {"isReady", false}}));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"showReady(true)", "showReady(false)"}));
}

TEST_F(RoomTest, UndoRequestsAndAnswers) {
  // An undo request is offered only when it names this last move.
  match.lastStep = 97;
  const auto ask = [&](const char* target, const char* asker, int index) {
    Feed(room(), MakeEnvelope("APPLY_BACK_STEP_S2C", Json{{"tarUserId", target},
                                                          {"applyUserId", asker},
                                                          {"chessIndex", index},
                                                          {"result", 0},
                                                          {"versionStep", 3},
                                                          {"limitTime", StampIn(10'000)}}));
  };
  ask("1001", "2002", 97);
  ask("1001", "2002", 96);  // the asked move is no longer the last
  ask("2002", "1001", 97);
  Feed(room(), MakeEnvelope("AGREE_BACK_STEP_S2C",
                            Json{{"agreeUserId", "2002"}, {"chessIndex", 97}, {"result", 1}}));
  // Result 2 takes nothing back and only hides the prompt, whereas 1 above does both. The uid is a
  // number here and must be read like the text.
  Feed(room(), MakeEnvelope("AGREE_BACK_STEP_S2C",
                            Json{{"agreeUserId", 2002}, {"chessIndex", 97}, {"result", 2}}));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"showNetAnswerMoveBack(10)", "hidePrompt",
                                                  "showWaitRivalAnswerMoveBack", "moveBackCallBack",
                                                  "hidePrompt", "hidePrompt"}));
}

TEST_F(RoomTest, DrawRequestsAnswersAndGivingUp) {
  const auto ask = [&](const char* responder, const char* asker) {
    Feed(room(), MakeEnvelope("APPLY_DRAW_S2C", Json{{"respondUserId", responder},
                                                     {"applyUserId", asker},
                                                     {"result", 0},
                                                     {"version", 1},
                                                     {"limitTime", StampIn(8'200)}}));
  };
  ask("1001", "2002");
  ask("2002", "1001");
  Feed(room(), MakeEnvelope("AGREE_DRAW_S2C", Json{{"agreeUserId", "2002"}, {"result", 1}}));
  Feed(room(), MakeEnvelope("SURRENDER_S2C", Json{{"uid", "1001"}}));
  Feed(room(), MakeEnvelope("SURRENDER_S2C", Json{{"uid", "2002"}}));
  EXPECT_EQ(calls.list, (std::vector<std::string>{
                            "showNetAnswerDraw(8)", "showWaitRivalAnswerDraw", "consultToDraw",
                            "hidePrompt", "netGiveUpToResult(true)", "netGiveUpToResult(false)"}));
}

// firstResult has to be turned round when the opponent moved first: 2 with firstUid 2002 means
// that the opponent lost, so the win is mine.
TEST_F(RoomTest, TheSettlementCountsTheResultOfItsFirstMover) {
  struct Case {
    int firstResult;
    const char* firstUid;
    int winner, mine, rivals, draws, savedWins;
  };
  // clang-format off
  const Case cases[] = {
      {1, "1001", kWinnerMe, 1, 0, 0, 1},    {1, "2002", kWinnerRival, 0, 1, 0, 0},
      {2, "1001", kWinnerRival, 0, 1, 0, 0}, {2, "2002", kWinnerMe, 1, 0, 0, 1},
      {3, "1001", kWinnerDraw, 0, 0, 1, 0},  {9, "1001", -7, 0, 0, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Assigned in place, because the context works on this same record. Each case thus starts from
    // zero counts.
    match = MatchSettingsRecord();
    // -7 is a value that no result writes. The unknown result 9 leaves it in place, which shows
    // that no winner was set.
    match.winner = -7;
    save.m_nNetGameWinCount = 0;
    save.m_nNetGameTotalCount = 4;
    Feed(room(), Settle(c.firstResult, c.firstUid, 20'000));
    EXPECT_EQ(match.winner, c.winner) << c.firstResult << c.firstUid;
    EXPECT_EQ(match.netMyWinCount, c.mine) << c.firstResult << c.firstUid;
    EXPECT_EQ(match.netRivalWinCount, c.rivals) << c.firstResult << c.firstUid;
    EXPECT_EQ(match.netDrawCount, c.draws) << c.firstResult << c.firstUid;
    // Only my own wins are added to the save, unlike the match record, which counts all three
    // outcomes.
    EXPECT_EQ(save.m_nNetGameWinCount.Get(), c.savedWins) << c.firstResult << c.firstUid;
    // The total goes from 4 to 5 in every case, even for the unknown result.
    EXPECT_EQ(save.m_nNetGameTotalCount.Get(), 5);
  }
  EXPECT_EQ(save.m_nIntegral.Get(), 130);
  EXPECT_EQ(room().m_nIntegralChange, -20);
  EXPECT_EQ(room().m_strUseTime, "00:03:10");
  EXPECT_FALSE(room().bIsTotalOver);
  EXPECT_TRUE(calls.Has("showResult"));
}

TEST_F(RoomTest, TheNextRoundCountdownIsAtLeastFiveSeconds) {
  // The rest is cut to whole seconds and then raised to at least 5: 4,999 ms give 4 and so 5,
  // 6,900 ms give 6, and a deadline already past also gives 5.
  const std::pair<int64_t, int> cases[] = {{3'000, 5},  {4'999, 5}, {5'000, 5},
                                           {-2'000, 5}, {6'900, 6}, {30'000, 30}};
  for (const auto& [endIn, seconds] : cases) {
    Feed(room(), Settle(3, "1001", endIn));
    EXPECT_EQ(room().m_nNetFriendTime, seconds) << endIn;
  }
  // Stamps at the ends of the 64-bit range neither overflow nor wrap.
  Json settle = Settle(3, "1001", 0);
  // Subtracting the present from the smallest stamp would overflow, so it has to end at the
  // minimum of 5. The largest leaves more seconds than the field can hold and ends at INT32_MAX.
  for (const auto& [stamp, seconds] :
       {std::pair<int64_t, int>{INT64_MIN, 5}, {INT64_MAX, INT32_MAX}}) {
    settle["body"]["endTime"] = stamp;
    Feed(room(), settle);
    EXPECT_EQ(room().m_nNetFriendTime, seconds) << stamp;
  }
}

// Both askers apply the new room's settings. The opponent's request only shows an invitation,
// while my own goes straight to the friend room and marks me as the inviter.
TEST_F(RoomTest, OneMoreRoundAskedByTheOpponentOrByMe) {
  resultPanel.shown = true;
  matchScreen.exists = true;
  const auto ask = [&](const char* uid) {
    Feed(room(), MakeEnvelope("ONE_MORE_ROUND_S2C", Json{{"uid", uid},
                                                         {"roomId", "r9"},
                                                         {"round", 5},
                                                         {"backOne", false},
                                                         {"noHands", true},
                                                         {"limitSound", 25},
                                                         {"endTime", StampIn(15'000)},
                                                         {"invitee", "对手"}}));
  };
  ask("2002");
  EXPECT_EQ(room().strRivalAccount, "对手");
  EXPECT_EQ(save.gameRoomID, "r9");
  EXPECT_EQ(room().nRoundCount, 5);
  EXPECT_EQ(room().nStepLimit, 25);
  EXPECT_FALSE(room().bInivite);
  ask("1001");
  EXPECT_TRUE(room().bInivite);
  EXPECT_EQ(room().strRivalAccount, "");
  EXPECT_EQ(calls.list, (std::vector<std::string>{"showNextRoundInvite(15)", "result.Close",
                                                  "showFriendRoom", "refreshRivalInfo"}));
  calls.list.clear();
  // Agreement ends the invitation. The panel still answers as shown, because the recorded Close
  // does not clear the flag, so result.Close appears again.
  Feed(room(), MakeEnvelope("AGREE_ONE_MORE_ROUND_S2C", Json{{"result", 1}}));
  EXPECT_FALSE(room().bInivite);
  EXPECT_EQ(calls.list, (std::vector<std::string>{"netOnceMoreInit", "result.Close",
                                                  "showFriendRoom", "refreshRivalInfo"}));
}

// What a departure does depends on who left and on the state of the match, so each case sets all
// the flags anew.
TEST_F(RoomTest, LeavingTheRoom) {
  struct Case {
    bool roomPage, invited, totalOver, dialogShown;
    const char* uid;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {true, true, false, false, "2002", {"refreshRival", "showMessage(对手拒绝了邀请)"}},
      {false, false, false, false, "1001", {"result.Close", "goHomeCallBack"}},
      {false, false, true, false, "2002", {"result.Close", "goHomeCallBack"}},
      {false, false, true, true, "2002", {}},
      {false, false, false, false, "2002", {"showMessage(对手已离开房间)"}},
  };
  for (const Case& c : cases) {
    calls.list.clear();
    friendRoom.roomPage = c.roomPage;
    room().bInivite = c.invited;
    room().bIsTotalOver = c.totalOver;
    dialog.shown = c.dialogShown;
    resultPanel.shown = true;
    Feed(room(), MakeEnvelope("EXIT_GAME_S2C", Json{{"uid", c.uid}}));
    EXPECT_EQ(calls.list, c.calls) << c.uid << c.roomPage << c.totalOver;
  }
}

TEST_F(RoomTest, GoingHomeFromInsideAMessageEndsTheRoomLinkSafely) {
  // The link is closed while the client is still handling a message from it. GetConnection is null
  // at once, but the object itself has to last until the handler has returned.
  matchScreen.onGoHome = [this] { room().closeGameConnect(); };
  Feed(room(), MakeEnvelope("EXIT_GAME_S2C", Json{{"uid", "1001"}}));
  EXPECT_EQ(room().GetConnection(), nullptr);
  room().FrameStep(0.016f);  // the ended connection goes now
}

TEST_F(RoomTest, TheRoomsDissolution) {
  // Everything is open here, so the order shows: the old dialog is removed before new messages
  // appear, and going home comes last, after the room page is closed.
  dialog.shown = true;
  resultPanel.shown = true;
  friendRoom.roomPage = true;
  Feed(room(), MakeEnvelope("ROOM_DISSOLUTION_S2C"));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"dialog.Remove", "showMessage(对手已退出房间)",
                                                  "showMessage(房间长时间无操作已自动退出)",
                                                  "closeRoomPage", "goHomeCallBack"}));
}

// The ids default to a number and a text, since both forms must be accepted. endTime is fixed and
// lies twelve whole seconds ahead of the manual clock, which gives setGameTime(12).
Json Board(Json cells, Json firstUid = 1001, Json uid = "1001") {
  return MakeEnvelope("CHECKERBOARD_S2C", Json{{"firstUid", std::move(firstUid)},
                                               {"uid", std::move(uid)},
                                               {"endTime", 1767225612000},
                                               {"checkerboard", std::move(cells)}});
}

TEST_F(RoomTest, TheReconnectionBoardIsLaidOut) {
  // 225 entries are fewer than the packed range of 256. The short list is taken as it is and is
  // not padded, so the board handed to the screen equals it.
  std::vector<int> cells(225, 0);
  cells[112] = 1;
  cells[113] = 2;
  Feed(room(), Board(cells));
  EXPECT_EQ(matchScreen.board, cells);
  // My turn is switched off before the stones are laid and on again only afterwards, because uid
  // names me as the player to move.
  EXPECT_EQ(calls.list, (std::vector<std::string>{"initForGameStart(true)", "setGameTime(12)",
                                                  "setMyTurn(false)", "reconnectBoardInit",
                                                  "setMyTurn(true)"}));
}

TEST_F(RoomTest, ABoardWithEntriesPastTheBoardPutsNoStoneOffIt) {
  Json cells = Json::array();
  // The repeating 0, 1, 2 also puts stones on points off the board, such as 1 at index 31, which
  // must come out as 0.
  for (int i = 0; i < 300; ++i) cells.push_back(i % 3);
  cells[15] = 1;    // x 15: off the board
  cells[16] = 3;    // no such state
  cells[17] = "x";  // no number
  // 18 % 3 is 0, so a 2 at this point can only come from the text.
  cells[18] = "2";  // a state as text is a state
  cells[240] = 2;   // row 15: off the board
  Feed(room(), Board(cells, "2002", 2002));
  // 300 entries are cut to the 256 of the packed range; the other 44 are only counted in the log.
  ASSERT_EQ(matchScreen.board.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const int cell = matchScreen.board[i];
    // Off the board means x 15, the low four bits all set, or row 15, which starts at 240.
    if ((i & 15) == 15 || i >= 240)
      EXPECT_EQ(cell, 0) << i;
    else if (i == 16 || i == 17)
      EXPECT_EQ(cell, 0) << i;
    else if (i == 18)
      EXPECT_EQ(cell, 2);
    else
      EXPECT_EQ(cell, i % 3) << i;
  }
  EXPECT_TRUE(calls.Has("initForGameStart(false)"));
  // The player to move is 2002, so my turn stays off after the board is laid.
  EXPECT_FALSE(calls.Has("setMyTurn(true)"));
  const std::string line = Log().back();
  // rfind from position 0 tests only the start of the line. All ignored entries share this one
  // line, each as index=value, with a text kept in its JSON quotes.
  EXPECT_EQ(line.rfind("reconnectChessBoard ignores board entries:", 0), 0u) << line;
  EXPECT_NE(line.find(" 15=1"), std::string::npos) << line;
  EXPECT_NE(line.find(" 16=3"), std::string::npos) << line;
  EXPECT_NE(line.find(" 17=\"x\""), std::string::npos) << line;
  EXPECT_NE(line.find(" 240=2"), std::string::npos) << line;
  EXPECT_NE(line.find(" 44 past the board"), std::string::npos) << line;
}

}  // namespace
}  // namespace gomoku::online::testing
