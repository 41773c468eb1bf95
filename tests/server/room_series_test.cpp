// The friend room: readiness, a series of rounds with the colours swapped and
// the next round's deadline, one more series asked, agreed, refused or left
// unanswered, the owner leaving, and the room dissolving without activity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/room_fixture.h"

namespace gomoku::server::test {
namespace {

using Strings = std::vector<std::string>;

// Drives a friend room through its life with client messages and a manual clock, then reads what
// each player was sent. Readiness starts a round, a surrender or an exit settles it, and the
// series then goes on, ends, is asked for again, or idles until the room dissolves. Rounds builds
// the shared rules: a series of the given length with 40 seconds a turn. Send returns an empty
// string when the room takes a message and a reason when it refuses; Forget clears the inboxes, so
// exact message lists cover only what came after it.
RoomRules Rounds(int round) {
  RoomRules rules;
  rules.round = round;
  rules.limitSound = 40;
  rules.noHands = true;
  rules.banState = 0;
  return rules;
}

TEST_F(RoomTest, AFriendRoundStartsWhenBothAreReady) {
  OpenFriendRoom(Rounds(2));
  const Json info = Last(kBob, "ROOM_INFO_S2C");
  EXPECT_EQ(info["roomType"], 1);
  EXPECT_EQ(info["roomId"], "123456");
  EXPECT_EQ(info["homeOwner"], kAnn);
  // Rounds sets four of these five values; backOne is true without it.
  EXPECT_EQ(info["roomConf"], (Json{{"backOne", true},
                                    {"noHands", true},
                                    {"banState", 0},
                                    {"limitSound", 40},
                                    {"round", 2}}));
  EXPECT_EQ(info["playerList"].size(), 2u);
  Forget();
  ASSERT_EQ(Send(kAnn, "USER_READY_C2S", Json{{"ready", true}}), "");
  EXPECT_EQ(Types(kBob), Strings{"USER_READY_S2C"});
  // Compares the raw text, so the order and spelling of the keys count too.
  EXPECT_EQ(texts[kBob][0], R"({"body":{"uid":"101","isReady":true},"msgType":"USER_READY_S2C"})");
  EXPECT_NE(Send(kAnn, "USER_READY_C2S", Json{{"ready", true}}), "") << "already ready";
  EXPECT_NE(Send(kBob, "USER_READY_C2S", Json::object()), "") << "no \"ready\"";
  // Neither refused message may count towards readiness: Ann's second "ready" must not stand in
  // for Bob's.
  EXPECT_FALSE(room->InGame());
  ASSERT_EQ(Send(kBob, "USER_READY_C2S", Json{{"ready", true}}), "");
  EXPECT_TRUE(room->InGame());
  EXPECT_EQ(Last(kBob, "GAME_START_S2C")["firstUserId"], kAnn);
  // The first turn's deadline is limitSound in milliseconds: 40 s gives now + 40'000.
  EXPECT_EQ(Last(kBob, "OWNER_CHANGE_S2C"), (Json{{"uid", kAnn}, {"endTime", now + 40'000}}));
}

TEST_F(RoomTest, TheOtherPlayerSeesALinkDropAndComeBackWhileWaiting) {
  OpenFriendRoom(Rounds(1));
  room->Disconnected(kBob, now);
  Drain();
  // Bob joined second, so he is entry 1. A dropped link marks him offline but keeps his seat.
  EXPECT_EQ(Last(kAnn, "ROOM_INFO_S2C")["playerList"][1]["onLine"], 0);
  EXPECT_TRUE(room->Seated(kBob));
  room->Connected(kBob, now);
  Drain();
  EXPECT_EQ(Last(kAnn, "ROOM_INFO_S2C")["playerList"][1]["onLine"], 1);
  ReadyBoth();
  EXPECT_TRUE(room->InGame());
}

TEST_F(RoomTest, AFriendSeriesOfThreeRoundsSwapsColoursAndIsNotRated) {
  OpenFriendRoom(Rounds(3));
  ReadyBoth();
  // The result is seen from Black's side: 1 when Black won, 2 when Black lost. In round two Bob is
  // Black and gives up himself, hence 2.
  struct Round {
    const std::string* black;
    const std::string* givesUp;
    int firstResult;
    bool over;
  };
  const Round rounds[] = {
      {&kAnn, &kBob, 1, false}, {&kBob, &kBob, 2, false}, {&kAnn, &kAnn, 2, true}};
  for (int r = 0; r < 3; ++r) {
    const Round& round = rounds[r];
    EXPECT_EQ(Last(kAnn, "GAME_START_S2C")["firstUserId"], *round.black) << r;
    ASSERT_EQ(Play(*round.black, At(7, 7)), "") << r;
    // The stone falls at the moment the round starts, so these 3 s are the whole "00:00:03" of the
    // settlement.
    Advance(3000);
    Forget();
    ASSERT_EQ(Send(*round.givesUp, "SURRENDER_C2S"), "") << r;
    const Json settle = Last(kBob, "ROOM_SETTLE_S2C");
    EXPECT_EQ(settle, (Json{{"firstUid", *round.black},
                            {"firstResult", round.firstResult},
                            {"integral", 700},
                            {"integralChange", 0},
                            {"endTime", now + 15'000},
                            {"duration", "00:00:03"},
                            {"over", round.over}}))
        << r;
    // Each player gets a settlement with their own score, still the one they joined with: Ann 500,
    // Bob 700.
    EXPECT_EQ(Last(kAnn, "ROOM_SETTLE_S2C")["integral"], 500) << r;
    EXPECT_EQ(Types(kAnn).back(), round.over ? "ROOM_OVER_S2C" : "ROOM_SETTLE_S2C") << r;
    if (r == 0) {
      // The next round starts at the settlement's deadline.
      EXPECT_EQ(room->RoomState(), kRoomBetweenRounds);
      // One millisecond short of the 15 s deadline nothing starts; the tick that reaches it
      // exactly starts the round.
      Advance(14'999);
      EXPECT_FALSE(room->InGame());
      Advance(1);
    } else if (r == 1) {
      // Or sooner, when both are ready.
      ReadyBoth();
    }
    if (!round.over) EXPECT_TRUE(room->InGame()) << r;
  }
  EXPECT_EQ(room->RoomState(), kRoomSeriesOver);
  Advance(15'000);
  EXPECT_FALSE(room->InGame()) << "no round after the series";
  for (const Settlement& s : room->TakeSettlements()) EXPECT_EQ(s.integralChange, 0);
}

TEST_F(RoomTest, OneMoreSeriesAgreedStartsAgainWithReadiness) {
  OpenFriendRoom(Rounds(1));
  ReadyBoth();
  ASSERT_EQ(Send(kBob, "SURRENDER_C2S"), "");
  EXPECT_NE(Send(kBob, "AGREE_ONE_MORE_ROUND_C2S", Json{{"result", 1}}), "") << "not asked";
  Forget();
  ASSERT_EQ(Send(kAnn, "ONE_MORE_ROUND_C2S"), "");
  // The clock has not moved since kStart, so endTime is 1700000000000 + 15'000, the time the
  // invitee has to answer.
  EXPECT_EQ(
      texts[kBob][0],
      R"({"body":{"uid":"101","roomId":"123456","round":1,"backOne":true,"noHands":true,)"
      R"("limitSound":40,"endTime":1700000015000,"invitee":"Ann"},"msgType":"ONE_MORE_ROUND_S2C"})");
  EXPECT_NE(Send(kAnn, "ONE_MORE_ROUND_C2S"), "") << "asked already";
  EXPECT_NE(Send(kAnn, "AGREE_ONE_MORE_ROUND_C2S", Json{{"result", 1}}), "") << "its own";
  Forget();
  ASSERT_EQ(Send(kBob, "AGREE_ONE_MORE_ROUND_C2S", Json{{"result", 1}}), "");
  EXPECT_EQ(texts[kAnn], Strings{R"({"body":{"result":1},"msgType":"AGREE_ONE_MORE_ROUND_S2C"})"});
  // Agreeing only reopens the room for readiness; no round starts until both are ready again.
  EXPECT_EQ(room->RoomState(), kRoomWaiting);
  ReadyBoth();
  EXPECT_TRUE(room->InGame());
  EXPECT_EQ(Last(kAnn, "GAME_START_S2C")["firstUserId"], kBob) << "the colours swap on";
}

TEST_F(RoomTest, OneMoreSeriesRefusedOrUnansweredSeesTheInviteeOut) {
  // A refusal and a missed deadline must look the same to the one who asked, so both passes share
  // the checks below. Each pass opens a new room, while the clock runs on.
  for (bool answered : {true, false}) {
    Forget();
    OpenFriendRoom(Rounds(1));
    ReadyBoth();
    ASSERT_EQ(Send(kAnn, "SURRENDER_C2S"), "");
    ASSERT_EQ(Send(kAnn, "ONE_MORE_ROUND_C2S"), "");
    Forget();
    if (answered) {
      ASSERT_EQ(Send(kBob, "AGREE_ONE_MORE_ROUND_C2S", Json{{"result", 0}}), "");
    } else {
      Advance(14'999);
      EXPECT_TRUE(inbox.empty());
      Advance(1);
    }
    // The one who asked hears the invitee leave, then the refusal.
    EXPECT_EQ(Types(kAnn), (Strings{"EXIT_GAME_S2C", "AGREE_ONE_MORE_ROUND_S2C"})) << answered;
    EXPECT_EQ(Last(kAnn, "EXIT_GAME_S2C"), (Json{{"uid", kBob}}));
    // Bob refuses with 0, but Ann is told 2, the same value she gets when he never answers.
    EXPECT_EQ(Last(kAnn, "AGREE_ONE_MORE_ROUND_S2C"), (Json{{"result", 2}}));
    EXPECT_FALSE(room->Seated(kBob));
    EXPECT_EQ(room->RoomState(), kRoomWaiting);
    EXPECT_EQ(room->HomeOwner(), kAnn);
    EXPECT_TRUE(room->Join({"303", "Cid", 0, 0, 0}, now)) << "the seat is free again";
  }
}

TEST_F(RoomTest, OneMoreRoundIsForFinishedFriendSeries) {
  OpenFriendRoom(Rounds(2));
  ReadyBoth();
  ASSERT_EQ(Send(kBob, "SURRENDER_C2S"), "");
  EXPECT_NE(Send(kAnn, "ONE_MORE_ROUND_C2S"), "") << "a round is still to play";
  // Replaces the friend room with a random match, so the second refusal is down to the kind of
  // room and not to rounds left to play.
  StartRandom();
  ASSERT_EQ(Send(kBob, "SURRENDER_C2S"), "");
  EXPECT_NE(Send(kAnn, "ONE_MORE_ROUND_C2S"), "") << "a random match";
}

TEST_F(RoomTest, TheOwnerLeavingHandsTheRoomToTheOtherAndLeavingMidSeriesEndsIt) {
  OpenFriendRoom(Rounds(3));
  ReadyBoth();
  ASSERT_EQ(Play(kAnn, At(7, 7)), "");
  Forget();
  ASSERT_EQ(Send(kAnn, "EXIT_GAME_C2S"), "");
  // The order matters: the exit first, then the round and the series are closed, and the room info
  // comes last, already naming Bob as owner.
  EXPECT_EQ(Types(kBob),
            (Strings{"EXIT_GAME_S2C", "ROOM_SETTLE_S2C", "ROOM_OVER_S2C", "ROOM_INFO_S2C"}));
  // Ann was Black and left, so the first player lost. The series is over after one round of three.
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["firstResult"], 2);
  EXPECT_EQ(Last(kBob, "ROOM_SETTLE_S2C")["over"], true);
  EXPECT_EQ(Last(kBob, "ROOM_INFO_S2C")["homeOwner"], kBob);
  EXPECT_EQ(Last(kBob, "ROOM_INFO_S2C")["playerList"].size(), 1u);
  EXPECT_EQ(room->HomeOwner(), kBob);
  EXPECT_EQ(room->RoomState(), kRoomWaiting);
  // A new opponent plays a new series.
  ASSERT_TRUE(room->Join({"303", "Cid", 0, 0, 0}, now));
  room->Connected("303", now);
  ASSERT_EQ(Send(kBob, "USER_READY_C2S", Json{{"ready", true}}), "");
  ASSERT_EQ(Send("303", "USER_READY_C2S", Json{{"ready", true}}), "");
  EXPECT_TRUE(room->InGame());
}

TEST_F(RoomTest, AFriendRoomWithoutActivityDissolves) {
  RoomRules rules = Rounds(1);
  rules.idleSeconds = 300;
  OpenFriendRoom(rules);
  Advance(200'000);
  ASSERT_EQ(Send(kAnn, "USER_READY_C2S", Json{{"ready", true}}), "");
  // The limit now runs from Ann's message, 200 s in, so the room lasts until 500 s instead of 300
  // s.
  EXPECT_EQ(room->NextDeadline(), now + 300'000) << "activity puts it off";
  Forget();
  Advance(299'999);
  EXPECT_FALSE(room->Dissolved());
  Advance(1);
  EXPECT_TRUE(room->Dissolved());
  EXPECT_EQ(texts[kAnn], Strings{R"({"body":"","msgType":"ROOM_DISSOLUTION_S2C"})"});
  EXPECT_EQ(Types(kBob), Strings{"ROOM_DISSOLUTION_S2C"});
  // A dissolved room refuses messages and joins, and nobody is seated in it any more.
  EXPECT_NE(Send(kBob, "USER_READY_C2S", Json{{"ready", true}}), "");
  EXPECT_FALSE(room->Join({"303", "Cid", 0, 0, 0}, now));
  EXPECT_FALSE(room->Seated(kAnn));
}

TEST_F(RoomTest, AGameInProgressNeverDissolves) {
  RoomRules rules = Rounds(1);
  rules.limitSound = 600;
  rules.idleSeconds = 60;
  OpenFriendRoom(rules);
  ReadyBoth();
  // 400 s is well past the 60 s idle limit but inside the first turn's 600 s, so the turn's
  // deadline does not come into play.
  Advance(400'000);
  EXPECT_TRUE(room->InGame());
  EXPECT_FALSE(room->Dissolved());
  ASSERT_EQ(Send(kBob, "SURRENDER_C2S"), "");
  Advance(60'000);
  EXPECT_TRUE(room->Dissolved()) << "the finished series idles out";
}

}  // namespace
}  // namespace gomoku::server::test
