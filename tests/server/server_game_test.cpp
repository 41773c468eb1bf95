// Whole games through the real server: two players matched, their room links,
// moves relayed and judged, the settlement stored, a link cut mid-game and
// restored, a friend room dissolved.
#include <gtest/gtest.h>

#include "tests/server/server_harness.h"

namespace gomoku::testing_support {
namespace {

using online::Json;
using online::MakeEnvelope;
using namespace std::chrono_literals;

// Holds one player's login and its two links. It owns the links, so resetting a pointer is how a
// test cuts a connection.
struct Player {
  std::string uid, pass, token;
  std::unique_ptr<WsTestClient> hall, room;
};

class ServerGameTest : public ::testing::Test {
 protected:
  // The settings are handed to the server in Start, so the idle limit has to be set before it. An
  // hour keeps rooms alive unless a test moves the clock.
  void SetUp() override {
    server.settings.idleSeconds = 3600;
    server.Start();
  }

  std::unique_ptr<WsTestClient> Connect(const std::string& target) {
    auto client = std::make_unique<WsTestClient>();
    EXPECT_TRUE(client->Open(server.Port(), target)) << target;
    return client;
  }

  // Creates a fresh account through the login link, then opens the hall link with the token
  // received. The login link closes on return.
  Player NewPlayer() {
    auto login = Connect("/gobangLogin/");
    login->Send(MakeEnvelope("QUICK_START_C2S", Json{{"headIndex", 0}}));
    const Json body = (*login->NextOf("LOGIN_S2C"))["body"];
    Player p{body["uid"], body["pass"], body["token"], nullptr, nullptr};
    p.hall = Connect("/gameHall/" + p.token);
    return p;
  }

  // Reads the player's record back through a new login with uid and pass, so the figures come from
  // the server and not from anything the test remembers. The synchronising message carries only
  // zeros.
  Json Stats(const Player& p) {
    auto login = Connect("/gobangLogin/");
    login->Send(
        MakeEnvelope("LOGIN_C2S", Json{{"uid", p.uid}, {"pass", p.pass}, {"headIndex", 0}}));
    EXPECT_TRUE(login->NextOf("LOGIN_S2C"));
    login->Send(MakeEnvelope("SYNCHRONIZE_DATA_C2S", Json{{"numberOfSingleRounds", "[0,0,0,0,0]"},
                                                          {"singleMachineWins", "[0,0,0,0,0]"},
                                                          {"experience", 0}}));
    const auto stats = login->NextOf("SYNCHRONIZE_DATA_S2C");
    return stats ? (*stats)["body"] : Json();
  }

  // Matches a and b and opens both room links; the room number.
  std::string MatchAndSit(Player& a, Player& b) {
    // Waiting for a's MATCH_S2C before b asks makes sure that a is already in the queue when b
    // arrives.
    a.hall->Send(MakeEnvelope("MATCH_C2S"));
    EXPECT_TRUE(a.hall->NextOf("MATCH_S2C"));
    b.hall->Send(MakeEnvelope("MATCH_C2S"));
    const auto success = a.hall->Until("MATCH_SUCCESS_S2C");
    EXPECT_TRUE(b.hall->Until("MATCH_SUCCESS_S2C"));
    const std::string roomId = (*success)["body"]["roomId"];
    // The room number comes from a's message and serves both links; the game begins once both are
    // open.
    a.room = Connect("/gameRoom/" + a.token + "/" + roomId);
    b.room = Connect("/gameRoom/" + b.token + "/" + roomId);
    return roomId;
  }

  // Sends a move and reads its relay on both links.
  void Play(Player& mover, Player& other, int point) {
    mover.room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", point}}));
    // Reading the relay from both links also keeps the test in step: the next move is sent only
    // after both sides have seen this one.
    for (WsTestClient* link : {mover.room.get(), other.room.get()}) {
      const auto relay = link->Until("PLAY_CHESS_S2C");
      ASSERT_TRUE(relay) << point;
      EXPECT_EQ((*relay)["body"]["uid"], mover.uid) << point;
      EXPECT_EQ(ReadInt((*relay)["body"], "chessIndex"), point);
    }
  }

  static int ReadInt(const Json& body, const char* key) { return online::ReadInt(body, key); }

  // The players are locals of each test body, so their links are closed before this server is
  // destroyed.
  ServerHarness server;
};

TEST_F(ServerGameTest, AMatchedGameIsPlayedToFiveAndSettled) {
  Player a = NewPlayer(), b = NewPlayer();
  MatchAndSit(a, b);
  const auto start = a.room->Until("GAME_START_S2C");
  ASSERT_TRUE(start);
  ASSERT_TRUE(b.room->Until("GAME_START_S2C"));
  // The test does not assume who moves first but takes it from GAME_START_S2C and names the
  // players by colour from then on.
  const bool aFirst = (*start)["body"]["firstUserId"] == a.uid;
  Player& black = aFirst ? a : b;
  Player& white = aFirst ? b : a;

  // White moves out of turn, naming Black in the body: refused, the point stays empty, so
  // Black's own move there is taken.
  white.room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", 0x77}, {"uid", black.uid}}));
  Play(black, white, 0x77);
  // On a stone, off the board, out of turn again: refused.
  white.room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", 0x77}}));
  // 0x0f is column 15 of row 0, one past the right edge, although it is a valid index into the 256
  // cells.
  white.room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", 0x0f}}));
  white.room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", 999}}));
  black.room->Send(MakeEnvelope("PLAY_CHESS_C2S", Json{{"chessIndex", 0x78}}));
  // This also proves the refusals above: had one of those moves been accepted, its relay would be
  // read here first, with the wrong point or uid.
  Play(white, black, 0x97);
  // Black fills 0x77 to 0x7b, five in a row, while White stops at 0x9a with four. The last round
  // has no reply from White because Black's stone has ended the game.
  for (int i = 1; i < 5; ++i) {
    Play(black, white, 0x77 + i);
    if (i < 4) Play(white, black, 0x97 + i);
  }
  const auto settleA = a.room->Until("ROOM_SETTLE_S2C");
  const auto settleB = b.room->Until("ROOM_SETTLE_S2C");
  ASSERT_TRUE(settleA && settleB);
  EXPECT_EQ((*settleA)["body"]["firstUid"], black.uid);
  EXPECT_EQ((*settleA)["body"]["firstResult"], 1);

  // A new login reads these, so the settlement must have reached the stored accounts and not just
  // the room's messages.
  const Json blackStats = Stats(black), whiteStats = Stats(white);
  EXPECT_GT(blackStats["integral"], 0);
  EXPECT_EQ(blackStats["win"], 1);
  EXPECT_EQ(blackStats["total"], 1);
  EXPECT_EQ(whiteStats["integral"], 0);  // the floor
  EXPECT_EQ(whiteStats["win"], 0);
  EXPECT_EQ(whiteStats["total"], 1);
}

TEST_F(ServerGameTest, ALinkCutMidGameIsRestoredAndTheGameGoesOn) {
  Player a = NewPlayer(), b = NewPlayer();
  const std::string roomId = MatchAndSit(a, b);
  const auto start = a.room->Until("GAME_START_S2C");
  ASSERT_TRUE(start);
  ASSERT_TRUE(b.room->Until("GAME_START_S2C"));
  const bool aFirst = (*start)["body"]["firstUserId"] == a.uid;
  Player& black = aFirst ? a : b;
  Player& white = aFirst ? b : a;
  // One stone before the cut gives the restored board something to show.
  Play(black, white, 0x77);

  // Black's links drop; the hall link comes back first and names the room.
  black.room.reset();
  black.hall.reset();
  black.hall = Connect("/gameHall/" + black.token);
  // The new hall link is told of the unfinished game without asking, and that is how a client
  // which has lost everything but its token finds its room again.
  const auto notice = black.hall->NextOf("RECONNECTION_S2C");
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)["body"]["roomId"], roomId);
  EXPECT_EQ((*notice)["body"]["roomInfo"]["roomType"], 0);
  EXPECT_EQ((*notice)["body"]["roomInfo"]["roomState"], 1);

  black.room = Connect("/gameRoom/" + black.token + "/" + roomId);
  // Next is used here and not Until, because the room's description has to be the very first
  // message on the new link.
  const auto info = black.room->Next();
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["msgType"], "ROOM_INFO_S2C");
  const auto board = black.room->Until("CHECKERBOARD_S2C");
  ASSERT_TRUE(board);
  const auto cells = (*board)["body"]["checkerboard"];
  ASSERT_TRUE(cells.is_array());
  // The size is checked before the cell is read, so a short board fails the test and does not
  // index past its end.
  ASSERT_GT(cells.size(), 0x77u);
  EXPECT_EQ(cells[0x77], 1);

  // Play reads the relay on both links, so this shows that the new room link really takes part in
  // the game and not merely that it received the board.
  Play(white, black, 0x97);
  for (int i = 1; i < 5; ++i) {
    Play(black, white, 0x77 + i);
    if (i < 4) Play(white, black, 0x97 + i);
  }
  EXPECT_TRUE(black.room->Until("ROOM_SETTLE_S2C"));
}

TEST_F(ServerGameTest, AnIdleFriendRoomDissolvesAndItsNumberIsGone) {
  Player owner = NewPlayer(), guest = NewPlayer();
  owner.hall->Send(MakeEnvelope("CREATE_ROOM_C2S", Json{{"limitSound", 60},
                                                        {"round", 2},
                                                        {"backOne", true},
                                                        {"noHands", true},
                                                        {"banState", true}}));
  const auto created = owner.hall->NextOf("CREATE_ROOM_S2C");
  ASSERT_TRUE(created);
  const std::string roomId = (*created)["body"]["roomId"];
  owner.room = Connect("/gameRoom/" + owner.token + "/" + roomId);
  const auto info = owner.room->Until("ROOM_INFO_S2C");
  ASSERT_TRUE(info);
  // Type 1 is the room made by CREATE_ROOM_C2S; a matched room has type 0 and no homeOwner.
  EXPECT_EQ((*info)["body"]["roomType"], 1);
  EXPECT_EQ((*info)["body"]["homeOwner"], owner.uid);

  // Exactly the idle limit from SetUp passes on the manual clock, so no real waiting is needed;
  // the server's tick then notices it.
  server.Advance(3600s);
  EXPECT_TRUE(owner.room->Until("ROOM_DISSOLUTION_S2C"));
  EXPECT_TRUE(owner.room->Closed());
  guest.hall->Send(MakeEnvelope("JOIN_ROOM_C2S", Json{{"roomId", roomId}}));
  const auto join = guest.hall->NextOf("JOIN_ROOM_S2C");
  ASSERT_TRUE(join);
  // A null gameAddress is how a failed join is reported: the guest still gets an answer, but no
  // room to connect to.
  EXPECT_TRUE((*join)["body"]["gameAddress"].is_null());
  // The owner's seat went with the room: a new hall link hears of none.
  auto back = Connect("/gameHall/" + owner.token);
  EXPECT_TRUE(back->Heartbeat());
}

}  // namespace
}  // namespace gomoku::testing_support
