// Room: one game room of the server as pure logic, without sockets. Two seats,
// readiness (friend rooms) or a start as soon as both seats are connected
// (random matches), a series of rounds with the colours swapped each round,
// moves judged by the engine's rules, the per-move deadline, undo and draw
// requests with their answer deadlines, giving up, leaving, the settlement
// with the rating rule, one more round, dissolution after a time without
// activity, and the board snapshot for a player who reconnects mid-game.
//
// Time is given as plain milliseconds to every operation, so the caller (the
// server's strand, or a test) owns the clock. What the room says goes out as
// whole envelope texts addressed to seated uids (TakeOutgoing); the scores to
// store come out as settlements (TakeSettlements).
//
//   Room room(id, type, rules, owner, now);
//   room.Join(seat, now);                  // false when full
//   room.Connected(uid, now);              // room info, and the board mid-game
//   room.Disconnected(uid, now);           // the seat is kept until the move deadline
//   room.Handle(uid, msgType, body, now);  // "" when taken, else why it was refused
//   room.Tick(now);                        // deadlines
//   room.TakeOutgoing();  room.TakeSettlements();
//   room.InGame(); room.Dissolved(); room.RoomType(); room.Id(); room.NextDeadline();
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gomoku::online {
using Json = nlohmann::ordered_json;
}

namespace gomoku::server {

// The room's settings (a friend room's owner chooses them).
struct RoomRules {
  int limitSound = 60;   // seconds for a move, and for answering a request
  int round = 1;         // rounds in the series
  bool backOne = true;   // undo requests allowed
  bool noHands = false;  // forbidden points for Black
  int banState = 1;
};

struct Seat {
  std::string uid, nickName;
  int integral = 0;
  int headIndex = 0;
  int gold = 0;
};

// One whole envelope text for that seated uid.
struct Outgoing {
  std::string uid;
  std::string text;
};

// A player's score after a round. result: 0 win, 1 loss, 2 draw.
struct Settlement {
  std::string uid;
  int integralChange = 0;
  int newIntegral = 0;
  int result = 0;
};

class Room {
 public:
  // roomType: 0 random match, 1 friend room; homeOwner empty for a random match.
  Room(std::string roomId, int roomType, RoomRules rules, std::string homeOwner, int64_t nowMs);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  bool Join(const Seat& seat, int64_t nowMs);
  bool Seated(const std::string& uid) const;
  void Connected(const std::string& uid, int64_t nowMs);
  void Disconnected(const std::string& uid, int64_t nowMs);
  // One message from a seated uid (the session knows the uid; bodies never
  // name the sender). Bad or out-of-place messages change nothing; the return
  // says why (for the log), empty when taken.
  std::string Handle(const std::string& uid, std::string_view msgType, const online::Json& body,
                     int64_t nowMs);
  void Tick(int64_t nowMs);
  std::vector<Outgoing> TakeOutgoing();
  std::vector<Settlement> TakeSettlements();
  bool InGame() const;
  bool Dissolved() const;
  int RoomType() const;
  const std::string& Id() const;
  // The earliest pending deadline (ms), or INT64_MAX.
  int64_t NextDeadline() const;

 private:
  std::string id_;
  int roomType_;
  RoomRules rules_;
  std::string homeOwner_;
  std::vector<Seat> seats_;
  std::vector<Outgoing> outgoing_;
  std::vector<Settlement> settlements_;
  bool dissolved_ = false;
};

}  // namespace gomoku::server
