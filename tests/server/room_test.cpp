// The game room's games: the wire of its messages, a whole game to five,
// forbidden points under the room's rule, the full board, every refusal of a
// bad or out-of-place message (the game unchanged), undo, draw, giving up,
// leaving, the move deadline, and a player's link dropped and restored.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "tests/server/room_fixture.h"

namespace gomoku::server::test {
namespace {

using Strings = std::vector<std::string>;

// A seat comes from Join, but the game starts only once both seated players are also Connected.
// The room is built by hand here instead of through StartRandom so that the step between the two
// connections can be looked at.
TEST_F(RoomTest, ARandomMatchStartsWhenBothAreConnectedWithTheseExactTexts) {
  room = std::make_unique<Room>("000777", 0, RoomRules{}, "", now);
  ASSERT_TRUE(room->Join({kAnn, "Ann", 1000, 1, 50}, now));
  ASSERT_TRUE(room->Join({kBob, "Bob", 1000, 2, 60}, now));
  EXPECT_FALSE(room->Join({"303", "Cid", 0, 0, 0}, now)) << "a third player";
  // Joining again with a uid that already has a seat succeeds even though the room is full, unlike
  // the third player's attempt just before.
  EXPECT_TRUE(room->Join({kAnn, "Ann", 1000, 1, 50}, now)) << "already seated";
  room->Connected(kAnn, now);
  Drain();
  EXPECT_FALSE(room->InGame());
  room->Connected(kBob, now);
  Drain();
  EXPECT_TRUE(room->InGame());
  // Ann gets ROOM_INFO_S2C twice and Bob once, because she was already linked when he connected.
  EXPECT_EQ(Types(kAnn),
            (Strings{"ROOM_INFO_S2C", "ROOM_INFO_S2C", "GAME_START_S2C", "OWNER_CHANGE_S2C"}));
  ASSERT_EQ(texts[kBob].size(), 3u);
  // Raw text is compared instead of parsed Json, so a changed key order, or a uid sent as a number
  // instead of text, fails as well. The roomConf part shows what a default RoomRules goes out as.
  EXPECT_EQ(
      texts[kBob][0],
      R"({"body":{"roomType":0,"roomId":"000777","roomState":0,)"
      R"("roomConf":{"backOne":true,"noHands":false,"banState":1,"limitSound":60,"round":1},)"
      R"("homeOwner":null,"playerList":[)"
      R"({"nickName":"Ann","gold":50,"uid":"101","integral":1000,"isReady":false,"onLine":1,"headIndex":1},)"
      R"({"nickName":"Bob","gold":60,"uid":"202","integral":1000,"isReady":false,"onLine":1,"headIndex":2}]},)"
      R"("msgType":"ROOM_INFO_S2C"})");
  EXPECT_EQ(texts[kBob][1], R"({"body":{"firstUserId":"101"},"msgType":"GAME_START_S2C"})");
  EXPECT_EQ(texts[kBob][2],
            R"({"body":{"uid":"101","endTime":1700000060000},"msgType":"OWNER_CHANGE_S2C"})");
  // The room's own deadline and the endTime told to the players are the same instant: limitSound
  // 60 gives 60'000 ms after the start, 1700000060000.
  EXPECT_EQ(room->NextDeadline(), kStart + 60'000);
}

TEST_F(RoomTest, AWholeGameToFiveIsSettledAndRated) {
  StartRandom();
  Forget();
  // Ann's row 7 against Bob's row 8, a second a move; "chessIndex" also as text.
  for (int i = 0; i < 4; ++i) {
    // Each of the nine moves costs one second of the manual clock, which is where the settlement's
    // duration of 00:00:09 comes from.
    Advance(1000);
    ASSERT_EQ(Send(kAnn, "PLAY_CHESS_C2S", Json{{"chessIndex", std::to_string(At(3 + i, 7))}}), "");
    Advance(1000);
    ASSERT_EQ(Play(kBob, At(3 + i, 8)), "");
  }
  // A point is numbered x + 16 * y, so (3,7) is 3 + 112 = 115. It was sent as text and is relayed
  // as a number.
  EXPECT_EQ(texts[kAnn][0], R"({"body":{"uid":"101","chessIndex":115},"msgType":"PLAY_CHESS_S2C"})")
      << "the mover hears its own move too";
  // Every accepted move restarts the clock: Ann's new limit is a full 60 seconds from Bob's fourth
  // move, not from the start of the game.
  EXPECT_EQ(Last(kAnn, "OWNER_CHANGE_S2C"), (Json{{"uid", kAnn}, {"endTime", now + 60'000}}));
  Forget();
  Advance(1000);
  // Ann holds columns 3 to 6 of row 7, so (7,7) makes exactly five.
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  EXPECT_FALSE(room->InGame());
  EXPECT_EQ(room->Moves().num, 9);
  // The winning move is still relayed, but no OWNER_CHANGE_S2C follows it, since nobody is to move
  // any more.
  const Strings end = {"PLAY_CHESS_S2C", "ROOM_SETTLE_S2C", "ROOM_OVER_S2C"};
  EXPECT_EQ(Types(kAnn), end);
  EXPECT_EQ(Types(kBob), end);
  // Both began at 1000, and a win between equals moves 40 points, giving 1040. In firstResult 1
  // means the first mover won, 2 that it lost and 3 a draw; the same value goes to both players.
  EXPECT_EQ(Last(kAnn, "ROOM_SETTLE_S2C"), (Json{{"firstUid", kAnn},
                                                 {"firstResult", 1},
                                                 {"integral", 1040},
                                                 {"integralChange", 40},
                                                 {"endTime", now + 15'000},
                                                 {"duration", "00:00:09"},
                                                 {"over", true}}));
  // The loser's change goes as the points lost: the result panel negates it.
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["integral"], 960);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["integralChange"], 40);
  // The settlements are the signed record for the caller, apart from the messages: the loser's
  // change is -40 here while its message says 40. Their result is also counted per player, 0 for
  // the winner and 1 for the loser, so it must not be mixed up with firstResult.
  const std::vector<Settlement> settled = room->TakeSettlements();
  ASSERT_EQ(settled.size(), 2u);
  EXPECT_EQ(settled[0].uid, kAnn);
  EXPECT_EQ(settled[0].integralChange, 40);
  EXPECT_EQ(settled[0].newIntegral, 1040);
  EXPECT_EQ(settled[0].result, 0);
  EXPECT_EQ(settled[1].uid, kBob);
  EXPECT_EQ(settled[1].integralChange, -40);
  EXPECT_EQ(settled[1].newIntegral, 960);
  EXPECT_EQ(settled[1].result, 1);
  // Taking the settlements empties them, so a caller that asks repeatedly gets each game's result
  // once.
  EXPECT_TRUE(room->TakeSettlements().empty());
}

// The same nine moves are played with the rule on and off, so the different outcome can only come
// from noHands.
TEST_F(RoomTest, AForbiddenPointUnderTheRuleLosesForBlackWithoutItsStone) {
  struct Case {
    bool noHands;
    // Whether the ninth move ends the game as a loss for Black; the expectations below all follow
    // from this flag.
    bool lost;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    Forget();
    RoomRules rules;
    rules.noHands = c.noHands;
    StartRandom(rules);
    // Black's (5,7) (6,7) and (7,5) (7,6) meet in a double three at (7,7).
    PlayAll({{&kAnn, At(5, 7)},
             {&kBob, At(1, 1)},
             {&kAnn, At(6, 7)},
             {&kBob, At(13, 1)},
             {&kAnn, At(7, 5)},
             {&kBob, At(1, 13)},
             {&kAnn, At(7, 6)},
             {&kBob, At(13, 13)}});
    Forget();
    // A forbidden move is both refused and final: Play returns a reason, as for other refusals,
    // yet the game is over afterwards. A plain refusal would leave it running.
    const std::string why = Play(kAnn, At(7, 7));
    EXPECT_EQ(!why.empty(), c.lost) << why;
    // The forbidden stone is never recorded, so the eight earlier moves remain; with the rule off
    // it is the ninth.
    EXPECT_EQ(room->Moves().num, c.lost ? 8 : 9);
    EXPECT_EQ(room->InGame(), !c.lost);
    if (c.lost) {
      // No PLAY_CHESS_S2C comes before the result, so the opponent is not shown a stone that the
      // board does not hold.
      EXPECT_EQ(Types(kBob), (Strings{"ROOM_SETTLE_S2C", "ROOM_OVER_S2C"}));
      EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["firstResult"], 2) << "the first mover lost";
    }
  }
}

// A draw by a full board needs a filling in which neither side ever gets five, so the order of
// play is worked out from a colouring first.
TEST_F(RoomTest, TheBoardsLastPointDrawsTheGame) {
  StartRandom();
  // Pairs that never line up three fill the board: ((x / 2) + y) % 2 colours each point.
  std::vector<int> black, white;
  // In row 0 the points x 0 and 1 go to black, 2 and 3 to white, and so on; the next row swaps the
  // colours. Columns therefore alternate and diagonals hold runs of two at most.
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) (((x / 2) + y) % 2 ? white : black).push_back(At(x, y));
  // The first mover places the extra stone on a board with an odd number of points, 113 against
  // 112 on 15 by 15, so Ann must get the longer list.
  if (black.size() < white.size()) std::swap(black, white);
  for (size_t i = 0; i < black.size(); ++i) {
    // Forgetting just before the last stone ensures that the settlement read below was caused by
    // that stone and by nothing earlier.
    if (i + 1 == black.size()) Forget();
    ASSERT_EQ(Play(kAnn, black[i]), "") << i;
    // After Ann's final stone the shorter list has run out and the game is over, so Bob has no
    // reply to make.
    if (i < white.size()) {
      ASSERT_EQ(Play(kBob, white[i]), "") << i;
    }
  }
  EXPECT_EQ(room->Moves().num, kBoardPoints);
  // 3 is the drawn result, and a draw between equal ratings moves no points.
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["firstResult"], 3);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["integralChange"], 0);
}

// Every refusal leaves the game as it was: the board, the turn, the deadline,
// and nothing said to anyone.
struct Refusal {
  // Shown when an expectation fails and also turned into the test's name, so it must stay unique
  // once its punctuation has been replaced.
  const char* name;
  const std::string* sender;  // nullptr: a uid not seated here
  const char* type;
  // The points are picked to catch careless conversion. 243 is 3 + 16 * 15, a row below the board.
  // 4294967398 is 2^32 + 102, and 102 is the empty point (6,6), so cutting it to 32 bits would
  // turn it into a legal move.
  Json body;
};

class RoomRefusals : public RoomTest, public ::testing::WithParamInterface<Refusal> {};

// Each case starts from the same three stones with Bob to move, sends one bad message and compares
// the room with what was noted before it. Bob's ordinary move at the end proves that the turn did
// not pass either.
TEST_P(RoomRefusals, LeaveTheGameUnchanged) {
  const Refusal& c = GetParam();
  StartRandom();
  // Ann has moved last, so a move by her is out of turn, and (7,8) is the only stone she could ask
  // to take back.
  PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}, {&kAnn, At(7, 8)}});
  Forget();
  const POSFORMAT before = room->Moves();
  const int64_t deadline = room->NextDeadline();
  // The reason for a refusal comes back as Send's return value, not as a message to the player,
  // which is why the inbox can be required to stay empty.
  const std::string why = Send(c.sender ? *c.sender : std::string("999"), c.type, c.body);
  EXPECT_NE(why, "") << c.name;
  EXPECT_EQ(room->Moves().num, before.num) << c.name;
  EXPECT_EQ(room->Moves().pos, before.pos) << c.name;
  EXPECT_EQ(room->NextDeadline(), deadline) << c.name;
  EXPECT_TRUE(inbox.empty()) << c.name;
  // Bob still has the move.
  EXPECT_EQ(Play(kBob, At(6, 6)), "") << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RoomRefusals, ::testing::Values(
    Refusal{"out of turn", &kAnn, "PLAY_CHESS_C2S", Json{{"chessIndex", At(6, 6)}}},
    Refusal{"duplicated", &kAnn, "PLAY_CHESS_C2S", Json{{"chessIndex", At(7, 8)}}},
    Refusal{"on a stone", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", At(7, 7)}}},
    Refusal{"on its own stone", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", At(8, 8)}}},
    Refusal{"off the board, x 15", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", 15 + 16 * 3}}},
    Refusal{"off the board, row 15", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", 243}}},
    Refusal{"off the board, negative", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", -1}}},
    Refusal{"off the board, far", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", 70000}}},
    Refusal{"past 32 bits", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", 4294967398LL}}},
    Refusal{"no point", &kBob, "PLAY_CHESS_C2S", Json::object()},
    Refusal{"not a number", &kBob, "PLAY_CHESS_C2S", Json{{"chessIndex", "six"}}},
    Refusal{"a body that is no object", &kBob, "PLAY_CHESS_C2S", Json("")},
    Refusal{"naming another uid", &kBob, "PLAY_CHESS_C2S",
            Json{{"chessIndex", At(6, 6)}, {"uid", kAnn}}},
    Refusal{"naming another applicant", &kBob, "APPLY_DRAW_C2S", Json{{"applyUserId", kAnn}}},
    Refusal{"a uid that is no text", &kBob, "PLAY_CHESS_C2S",
            Json{{"chessIndex", At(6, 6)}, {"uid", Json::array()}}},
    Refusal{"not seated", nullptr, "PLAY_CHESS_C2S", Json{{"chessIndex", At(6, 6)}}},
    Refusal{"not a room message", &kBob, "MATCH_C2S", Json("")},
    Refusal{"undo of an earlier move", &kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 7)}}},
    Refusal{"undo of the other's move", &kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(8, 8)}}},
    Refusal{"an undo answer unasked", &kBob, "AGREE_BACK_STEP_C2S",
            Json{{"chessIndex", At(7, 8)}, {"result", 1}}},
    Refusal{"a draw answer unasked", &kBob, "AGREE_DRAW_C2S", Json{{"result", 1}}},
    Refusal{"readiness in a random match", &kBob, "USER_READY_C2S", Json{{"ready", true}}},
    Refusal{"one more round mid-game", &kAnn, "ONE_MORE_ROUND_C2S", Json()},
    Refusal{"an invitation's answer unasked", &kBob, "AGREE_ONE_MORE_ROUND_C2S",
            Json{{"result", 1}}}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
      // Test names may hold only letters, digits and underscores, so "off the board, x 15" becomes
      // off_the_board__x_15.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });
// clang-format on

TEST_F(RoomTest, AfterTheEndNothingIsTaken) {
  StartRandom();
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  ASSERT_EQ(Send(kBob, "SURRENDER_C2S"), "");
  Forget();
  // Both the winner and the loser try, so that a refusal cannot be put down to whose turn it was.
  for (const std::string* uid : {&kAnn, &kBob}) {
    EXPECT_NE(Play(*uid, At(6, 6)), "");
    EXPECT_NE(Send(*uid, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 7)}}), "");
    EXPECT_NE(Send(*uid, "APPLY_DRAW_C2S"), "");
    EXPECT_NE(Send(*uid, "SURRENDER_C2S"), "");
  }
  EXPECT_EQ(room->Moves().num, 1);
  EXPECT_TRUE(inbox.empty());
  // Two entries are one game's worth, one for each player; the later SURRENDER_C2S messages added
  // none.
  EXPECT_EQ(room->TakeSettlements().size(), 2u) << "one settlement only";
}

// --- Undo --------------------------------------------------------------------

TEST_F(RoomTest, AnAgreedUndoTakesBackTheRequestersMoveAndGivesItTheTurn) {
  StartRandom();
  PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}, {&kAnn, At(7, 8)}});
  Forget();
  // Moving the clock on makes the request's limit differ from one counted from the start of the
  // game or from the last move.
  Advance(2000);
  ASSERT_EQ(Send(kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}}), "");
  const Json asked = Last(kBob, "APPLY_BACK_STEP_S2C");
  // versionStep 3 is the number of stones on the board when Ann asked. The answer has 15 seconds,
  // counted from the request.
  EXPECT_EQ(asked, (Json{{"tarUserId", kBob},
                         {"applyUserId", kAnn},
                         {"chessIndex", At(7, 8)},
                         {"result", 0},
                         {"versionStep", 3},
                         {"limitTime", now + 15'000}}));
  EXPECT_EQ(Last(kAnn, "APPLY_BACK_STEP_S2C"), asked);
  EXPECT_NE(Send(kAnn, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}, {"result", 1}}), "")
      << "the requester cannot answer itself";
  EXPECT_NE(Send(kBob, "APPLY_DRAW_C2S"), "") << "one request at a time";
  Forget();
  // The answer must name the point the request was announced with; result 1 agrees and 2 refuses.
  ASSERT_EQ(Send(kBob, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}, {"result", 1}}), "");
  EXPECT_EQ(room->Moves().num, 2);
  EXPECT_EQ(Types(kAnn), (Strings{"AGREE_BACK_STEP_S2C", "OWNER_CHANGE_S2C"}));
  // agreeUserId is a number, 202, although uids travel as text in most other messages. The point
  // is 7 + 16 * 8 = 135.
  EXPECT_EQ(
      texts[kAnn][0],
      R"({"body":{"agreeUserId":202,"chessIndex":135,"result":1},"msgType":"AGREE_BACK_STEP_S2C"})");
  // The requester gets a full new minute and not what was left of its old one.
  EXPECT_EQ(Last(kBob, "OWNER_CHANGE_S2C"), (Json{{"uid", kAnn}, {"endTime", now + 60'000}}));
  EXPECT_EQ(Play(kAnn, At(6, 6)), "");
}

// Bob has already replied on top of the move Ann wants back, so one agreement removes two stones
// and leaves Ann to move. She asks with her own point, while Bob answers with the newest one.
TEST_F(RoomTest, AnUndoAfterTheOpponentsReplyTakesBackBothMoves) {
  StartRandom();
  PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}, {&kAnn, At(7, 8)}, {&kBob, At(9, 9)}});
  Forget();
  ASSERT_EQ(Send(kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}}), "");
  // The answer prompt shows for the board's newest move, the first to go.
  EXPECT_EQ(Last(kBob, "APPLY_BACK_STEP_S2C")["chessIndex"], At(9, 9));
  ASSERT_EQ(Send(kBob, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(9, 9)}, {"result", 1}}), "");
  EXPECT_EQ(room->Moves().num, 2);
  // One AGREE_BACK_STEP_S2C goes out for each stone removed, newest first, so a client can lift
  // them in the order they come off the record. The turn is announced once, after both.
  EXPECT_EQ(Types(kBob), (Strings{"APPLY_BACK_STEP_S2C", "AGREE_BACK_STEP_S2C",
                                  "AGREE_BACK_STEP_S2C", "OWNER_CHANGE_S2C"}));
  EXPECT_EQ(inbox[kBob][1]["body"]["chessIndex"], At(9, 9));
  EXPECT_EQ(inbox[kBob][2]["body"]["chessIndex"], At(7, 8));
  EXPECT_EQ(Last(kBob, "OWNER_CHANGE_S2C")["uid"], kAnn);
}

// A refusal, silence and simply playing on all have to end the request in the same way, so the
// three share their final expectations.
TEST_F(RoomTest, AnUndoRefusedOrUnansweredChangesNothing) {
  enum class Answer { kRefused, kStaleThenTimedOut, kByAMove };
  for (Answer answer : {Answer::kRefused, Answer::kStaleThenTimedOut, Answer::kByAMove}) {
    Forget();
    StartRandom();
    PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}, {&kAnn, At(7, 8)}});
    ASSERT_EQ(Send(kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}}), "");
    // An open request brings the next deadline forward to its own 15 seconds, ahead of the move's
    // 60.
    EXPECT_EQ(room->NextDeadline(), now + 15'000);
    Forget();
    switch (answer) {
      case Answer::kRefused:
        ASSERT_EQ(Send(kBob, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}, {"result", 2}}),
                  "");
        break;
      case Answer::kStaleThenTimedOut:
        // An answer for another point, or with a result other than 1 or 2, is refused without
        // using up the request, which stays open until its time runs out.
        EXPECT_NE(Send(kBob, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(7, 7)}, {"result", 1}}),
                  "");
        EXPECT_NE(Send(kBob, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}, {"result", 3}}),
                  "");
        // 14'999 ms is the last instant at which the request is still open; the next millisecond
        // closes it and sends the refusal.
        Advance(14'999);
        EXPECT_TRUE(inbox.empty());
        Advance(1);
        break;
      // Bob's move counts as his refusal and is itself accepted, hence four stones in this case
      // and three in the others.
      case Answer::kByAMove: ASSERT_EQ(Play(kBob, At(9, 9)), ""); break;
    }
    EXPECT_EQ(Last(kAnn, "AGREE_BACK_STEP_S2C"),
              (Json{{"agreeUserId", 202}, {"chessIndex", At(7, 8)}, {"result", 2}}));
    EXPECT_EQ(room->Moves().num, answer == Answer::kByAMove ? 4 : 3);
    EXPECT_TRUE(room->InGame());
    EXPECT_NE(Send(kBob, "AGREE_BACK_STEP_C2S", Json{{"chessIndex", At(7, 8)}, {"result", 1}}), "")
        << "answered once";
  }
}

TEST_F(RoomTest, UndoNeedsTheRoomsLeaveAndAMoveToTakeBack) {
  RoomRules rules;
  // With backOne off, an undo is refused both on the empty board and after a real move by Ann; the
  // second room allows undo but has no move to take back.
  rules.backOne = false;
  StartRandom(rules);
  EXPECT_NE(Send(kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 7)}}), "");
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  EXPECT_NE(Send(kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 7)}}), "");
  EXPECT_EQ(room->Moves().num, 1);
  StartRandom();
  EXPECT_NE(Send(kAnn, "APPLY_BACK_STEP_C2S", Json{{"chessIndex", At(7, 7)}}), "")
      << "nothing to take back";
}

// --- Draw, giving up, leaving, time -------------------------------------------

TEST_F(RoomTest, AnAgreedDrawSettlesTheGameDrawn) {
  // The ratings are far apart because a draw between equals would change nothing.
  StartRandom({}, 1000, 2200);
  PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}});
  Forget();
  ASSERT_EQ(Send(kAnn, "APPLY_DRAW_C2S"), "");
  EXPECT_EQ(Last(kBob, "APPLY_DRAW_S2C"), (Json{{"respondUserId", kBob},
                                                {"applyUserId", kAnn},
                                                {"result", 0},
                                                {"version", 2},
                                                {"limitTime", now + 15'000}}));
  ASSERT_EQ(Send(kBob, "AGREE_DRAW_C2S", Json{{"result", 1}}), "");
  // The agreement is announced before the settlement it causes.
  EXPECT_EQ(Types(kAnn),
            (Strings{"APPLY_DRAW_S2C", "AGREE_DRAW_S2C", "ROOM_SETTLE_S2C", "ROOM_OVER_S2C"}));
  EXPECT_EQ(Last(kAnn, "AGREE_DRAW_S2C"), (Json{{"agreeUserId", 202}, {"result", 1}}));
  EXPECT_EQ(Last(kAnn, "ROOM_SETTLE_S2C")["firstResult"], 3);
  // A draw against a stronger player gains.
  EXPECT_EQ(Last(kAnn, "ROOM_SETTLE_S2C")["integral"], 1033);
  // Ann's 33 points come from Bob: 2200 - 33 = 2167. In a draw his change is sent with its minus
  // sign, unlike the points lost in a defeat.
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["integral"], 2167);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["integralChange"], -33);
  EXPECT_FALSE(room->InGame());
}

TEST_F(RoomTest, ARefusedDrawPlaysOn) {
  StartRandom();
  // Bob asks while Ann is to move, so a draw may be offered out of turn, and the refusal leaves
  // the turn with her.
  ASSERT_EQ(Send(kBob, "APPLY_DRAW_C2S"), "");
  ASSERT_EQ(Send(kAnn, "AGREE_DRAW_C2S", Json{{"result", 2}}), "");
  EXPECT_EQ(Last(kBob, "AGREE_DRAW_S2C"), (Json{{"agreeUserId", 101}, {"result", 2}}));
  EXPECT_TRUE(room->InGame());
  EXPECT_EQ(Play(kAnn, At(7, 7)), "");
}

TEST_F(RoomTest, GivingUpLoses) {
  StartRandom();
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  Forget();
  // It is Bob's turn, yet Ann may give up; the loser is the sender and not the side to move.
  ASSERT_EQ(Send(kAnn, "SURRENDER_C2S"), "");
  EXPECT_EQ(Types(kBob), (Strings{"SURRENDER_S2C", "ROOM_SETTLE_S2C", "ROOM_OVER_S2C"}));
  EXPECT_EQ(Last(kBob, "SURRENDER_S2C"), (Json{{"uid", kAnn}}));
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["firstResult"], 2);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["integral"], 1040);
}

TEST_F(RoomTest, LeavingMidGameLosesAndFreesTheSeat) {
  StartRandom();
  PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}});
  Forget();
  ASSERT_EQ(Send(kBob, "EXIT_GAME_C2S"), "");
  // The one who stays hears of the leaving first, then of the result.
  EXPECT_EQ(Types(kAnn), (Strings{"EXIT_GAME_S2C", "ROOM_SETTLE_S2C", "ROOM_OVER_S2C"}));
  EXPECT_EQ(Last(kAnn, "EXIT_GAME_S2C"), (Json{{"uid", kBob}}));
  EXPECT_EQ(Last(kAnn, "ROOM_SETTLE_S2C")["firstResult"], 1);
  EXPECT_EQ(Last(kAnn, "ROOM_SETTLE_S2C")["over"], true);
  // The seat is freed at once, so anything Bob sends afterwards is refused as from a stranger.
  EXPECT_FALSE(room->Seated(kBob));
  EXPECT_TRUE(room->Seated(kAnn));
  EXPECT_FALSE(room->InGame());
  EXPECT_NE(Play(kBob, At(6, 6)), "");
  // The game was already over, so this exit only empties the last seat, and that dissolves the
  // room.
  ASSERT_EQ(Send(kAnn, "EXIT_GAME_C2S"), "");
  EXPECT_TRUE(room->Dissolved()) << "nobody left";
}

TEST_F(RoomTest, TheMoveDeadlineLosesForTheSideToMove) {
  StartRandom();
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  EXPECT_EQ(room->NextDeadline(), now + 60'000);
  Forget();
  Advance(59'999);
  EXPECT_TRUE(room->InGame());
  EXPECT_TRUE(inbox.empty());
  // A move that arrives after its deadline is too late, even before the tick.
  now += 1;
  // The clock was moved without Advance, so no tick has run: the room checks the deadline when the
  // message arrives, refuses the move and settles the game on the spot.
  EXPECT_NE(Play(kBob, At(8, 8)), "");
  EXPECT_FALSE(room->InGame());
  EXPECT_EQ(room->Moves().num, 1);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["firstResult"], 1);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["duration"], "00:01:00");
  EXPECT_TRUE(room->Seated(kBob)) << "a connected player keeps the seat";
}

// --- Links ---------------------------------------------------------------------

TEST_F(RoomTest, AReconnectedPlayerGetsTheRoomTheBoardAndTheTurnAndPlaysOn) {
  StartRandom();
  PlayAll({{&kAnn, At(7, 7)}, {&kBob, At(8, 8)}});
  room->Disconnected(kBob, now);
  Forget();
  // The game does not pause for a missing player: Ann's move is accepted and Bob's clock starts
  // while he is away.
  ASSERT_EQ(Play(kAnn, At(14, 13)), "");
  EXPECT_TRUE(Types(kBob).empty()) << "nothing goes to a player away";
  EXPECT_TRUE(room->Seated(kBob));
  const int64_t deadline = room->NextDeadline();
  Advance(20'000);
  EXPECT_TRUE(room->InGame());
  Forget();
  room->Connected(kBob, now);
  Drain();
  // The order lets a returning client set up the room, fill the board and only then show whose
  // turn it is. Ann is sent nothing about the return.
  EXPECT_EQ(Types(kBob), (Strings{"ROOM_INFO_S2C", "CHECKERBOARD_S2C", "OWNER_CHANGE_S2C"}));
  EXPECT_TRUE(Types(kAnn).empty());
  EXPECT_EQ(Last(kBob, "ROOM_INFO_S2C")["roomState"], kRoomPlaying);
  const Json board = Last(kBob, "CHECKERBOARD_S2C");
  // The two ids are numbers in this message, though text in OWNER_CHANGE_S2C.
  EXPECT_EQ(board["firstUid"], 101);
  EXPECT_EQ(board["uid"], 202);
  // The deadline is the one set before the 20 seconds away, so dropping the link gains no time to
  // think.
  EXPECT_EQ(board["endTime"], deadline);
  ASSERT_EQ(board["checkerboard"].size(), 256u);
  // The board is a flat array of 16 by 16 cells using the same numbering as chessIndex; 1 marks
  // the first mover's stones, 2 the second's and 0 an empty point.
  std::vector<int> expected(256, 0);
  expected[At(7, 7)] = 1;
  expected[At(14, 13)] = 1;
  expected[At(8, 8)] = 2;
  EXPECT_EQ(board["checkerboard"].get<std::vector<int>>(), expected);
  EXPECT_EQ(Last(kBob, "OWNER_CHANGE_S2C"), (Json{{"uid", kBob}, {"endTime", deadline}}));
  // The game goes on to its end.
  PlayAll({{&kBob, At(8, 9)},
           {&kAnn, At(7, 8)},
           {&kBob, At(8, 10)},
           {&kAnn, At(7, 9)},
           {&kBob, At(8, 11)},
           {&kAnn, At(7, 10)},
           {&kBob, At(8, 12)}});
  // Bob's column 8 now runs from row 8 to row 12, which is five, while Ann has only four in column
  // 7.
  EXPECT_FALSE(room->InGame());
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["firstResult"], 2);
}

TEST_F(RoomTest, APlayerAwayPastTheMoveDeadlineLosesAndLeaves) {
  StartRandom();
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  room->Disconnected(kBob, now);
  Forget();
  Advance(60'000);
  EXPECT_FALSE(room->InGame());
  // Unlike a connected player who runs out of time, one who is away loses the seat too, so
  // EXIT_GAME_S2C precedes the settlement.
  EXPECT_FALSE(room->Seated(kBob));
  EXPECT_EQ(Types(kAnn), (Strings{"EXIT_GAME_S2C", "ROOM_SETTLE_S2C", "ROOM_OVER_S2C"}));
  EXPECT_TRUE(Types(kBob).empty());
  const std::vector<Settlement> settled = room->TakeSettlements();
  ASSERT_EQ(settled.size(), 2u);
  EXPECT_EQ(settled[1].result, 1);
  EXPECT_EQ(settled[1].newIntegral, 960);
}

TEST_F(RoomTest, ARandomMatchWithBothPlayersAwayEndsAtTheMoveDeadline) {
  StartRandom();
  room->Disconnected(kAnn, now);
  room->Disconnected(kBob, now);
  // Link changes for a uid without a seat are ignored and do not disturb the match.
  room->Disconnected("999", now);
  room->Connected("999", now);
  EXPECT_TRUE(room->InGame()) << "the seats are kept until the deadline";
  Advance(60'000);
  EXPECT_TRUE(room->Dissolved());
  // The result outlives the room: the settlements can still be taken after it has dissolved, and
  // must be if the game is to count.
  EXPECT_EQ(room->TakeSettlements().size(), 2u) << "Ann lost by the time-out";
}

// sizeof covers the object itself and not memory it may hold elsewhere, so the bound guards
// against large members being put directly inside Room.
TEST(Room, CostsKilobytesNotMegabytes) {
  // The record of moves, never a rule position of its own.
  EXPECT_LT(sizeof(Room), 2048u);
}

TEST_F(RoomTest, AFinishedRandomMatchEndsWhenNobodyIsLeft) {
  StartRandom();
  ASSERT_EQ(Send(kAnn, "SURRENDER_C2S"), "");
  room->Disconnected(kAnn, now);
  // One link is still up, so the finished room stays; the second disconnect is what ends it.
  EXPECT_FALSE(room->Dissolved());
  room->Disconnected(kBob, now);
  EXPECT_TRUE(room->Dissolved());
  // The largest int64_t means that nothing is scheduled, so a caller taking the earliest of many
  // deadlines passes this room over.
  EXPECT_EQ(room->NextDeadline(), std::numeric_limits<int64_t>::max());
  EXPECT_NE(Send(kAnn, "EXIT_GAME_C2S"), "");
}

}  // namespace
}  // namespace gomoku::server::test
