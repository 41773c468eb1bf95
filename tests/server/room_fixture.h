// A room between two players, Ann ("101", first seat, the friend room's
// owner) and Bob ("202"), on a manual clock: what the room sends is read back
// per player as parsed envelopes, and moves and requests are one call each.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/board.h"
#include "online/message.h"
#include "server/room.h"

namespace gomoku::server::test {

using online::Json;

inline const std::string kAnn = "101";
inline const std::string kBob = "202";
inline constexpr int64_t kStart = 1'700'000'000'000;  // ms since 1970

constexpr int At(int x, int y) { return MAKEPOS(x, y); }

class RoomTest : public ::testing::Test {
 protected:
  // A random match whose game has started (Ann is Black).
  void StartRandom(RoomRules rules = {}, int annScore = 1000, int bobScore = 1000) {
    room = std::make_unique<Room>("000777", 0, rules, "", now);
    ASSERT_TRUE(room->Join({kAnn, "Ann", annScore, 1, 50}, now));
    ASSERT_TRUE(room->Join({kBob, "Bob", bobScore, 2, 60}, now));
    room->Connected(kAnn, now);
    room->Connected(kBob, now);
    Drain();
    ASSERT_TRUE(room->InGame());
  }
  // A friend room of Ann's with Bob in it, both connected, nobody ready.
  void OpenFriendRoom(RoomRules rules) {
    room = std::make_unique<Room>("123456", 1, rules, kAnn, now);
    ASSERT_TRUE(room->Join({kAnn, "Ann", 500, 1, 50}, now));
    room->Connected(kAnn, now);
    ASSERT_TRUE(room->Join({kBob, "Bob", 700, 2, 60}, now));
    room->Connected(kBob, now);
    Drain();
  }
  void ReadyBoth() {
    EXPECT_EQ(Send(kAnn, "USER_READY_C2S", Json{{"ready", true}}), "");
    EXPECT_EQ(Send(kBob, "USER_READY_C2S", Json{{"ready", true}}), "");
  }

  std::string Send(const std::string& uid, std::string_view type, const Json& body = Json()) {
    const std::string why = room->Handle(uid, type, body, now);
    Drain();
    return why;
  }
  std::string Play(const std::string& uid, int point) {
    return Send(uid, "PLAY_CHESS_C2S", Json{{"chessIndex", point}});
  }
  // Plays points alternately from the side to move, expecting each taken.
  void PlayAll(std::initializer_list<std::pair<const std::string*, int>> moves) {
    for (const auto& [uid, point] : moves) ASSERT_EQ(Play(*uid, point), "") << point;
  }
  void Advance(int64_t ms) {
    now += ms;
    room->Tick(now);
    Drain();
  }

  // What the room sent, per player, in order.
  void Drain() {
    for (Outgoing& out : room->TakeOutgoing()) {
      std::string why;
      auto envelope = online::ParseEnvelope(out.text, &why);
      ASSERT_TRUE(envelope) << why << ": " << out.text;
      texts[out.uid].push_back(out.text);
      inbox[out.uid].push_back(*envelope);
    }
  }
  std::vector<std::string> Types(const std::string& uid) const {
    std::vector<std::string> types;
    if (auto it = inbox.find(uid); it != inbox.end())
      for (const Json& e : it->second) types.push_back(online::MessageType(e));
    return types;
  }
  // The body of the last message of that type to uid; fails the test when none.
  Json Last(const std::string& uid, const std::string& type) const {
    if (auto it = inbox.find(uid); it != inbox.end())
      for (auto e = it->second.rbegin(); e != it->second.rend(); ++e)
        if (online::MessageType(*e) == type) return online::BodyOf(*e);
    ADD_FAILURE() << "no " << type << " to " << uid;
    return Json();
  }
  void Forget() {
    inbox.clear();
    texts.clear();
  }

  int64_t now = kStart;
  std::unique_ptr<Room> room;
  std::map<std::string, std::vector<Json>> inbox;
  std::map<std::string, std::vector<std::string>> texts;
};

}  // namespace gomoku::server::test
