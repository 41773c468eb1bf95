// Room: one game room of the server as pure logic, without sockets. Two seats;
// a random match starts its one game as soon as both players are connected, a
// friend room starts a round when both players are ready and plays a series of
// rounds with the colours swapped each round. The room is the authority over
// its games: every move is judged by the engine's rules (MoveJudge) and
// refused, changing nothing, when it is out of turn, off the board, on a
// stone, after the end or forbidden; the side to move loses when its move
// deadline passes. Undo and draw requests wait for the opponent's answer until
// their deadline and are refused on their own then (the move clock runs on
// meanwhile, a request's deadline is never past the move's, and a move
// answers a waiting request with a refusal). A player may give up; a
// player who leaves mid-game loses. Every round ends with a settlement (scores
// moved by the rating rule in random matches; friend rooms are not rated),
// then, in a friend room, the next round or, after the series, one more series
// if both agree. A room without activity outside a game dissolves itself. A
// player who reconnects mid-game gets the room and the board back and plays on.
//
// Time is plain milliseconds since 1970 (UTC) given to every operation, so the
// caller (the server's strand, or a test) owns the clock; every operation
// first settles the deadlines passed by then. What the room says goes out as
// whole envelope texts addressed to its connected players (TakeOutgoing); the
// scores to store come out as settlements (TakeSettlements). A dissolved room
// takes nothing more; what it said last is still to be taken.
//
// A room costs well under a kilobyte besides its texts: it keeps its record of
// moves, never a GameInfo (MoveJudge judges on one per thread).
//
//   Room room(id, type, rules, owner, now);
//   room.Join(seat, now);                  // false when full
//   room.Connected(uid, now);              // room info, and the board mid-game
//   room.Disconnected(uid, now);           // the seat is kept until the move deadline
//   room.Handle(uid, msgType, body, now);  // "" when taken, else why it was refused
//   room.Tick(now);                        // deadlines
//   room.TakeOutgoing();  room.TakeSettlements();
//   room.InGame(); room.Dissolved(); room.RoomType(); room.Id(); room.NextDeadline();
//   room.RoomState(); room.Seated(uid); room.HomeOwner(); room.Moves();
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "online/message.h"

namespace gomoku::server {

// The room's settings (a friend room's owner chooses the first five). Values
// out of range are brought to the nearest allowed one.
struct RoomRules {
  int limitSound = 60;        // seconds for a move (1..3600)
  int round = 1;              // rounds in a friend room's series (1..99); a random match plays one
  bool backOne = true;        // undo requests allowed
  bool noHands = false;       // the forbidden-point rule for Black
  int banState = 1;           // forbidden points shown on the players' boards (1), or not
  int answerSeconds = 15;     // to answer an undo or draw request (1..600)
  int nextRoundSeconds = 15;  // from a settlement to the next round; to answer one more round
  int idleSeconds = 300;      // without activity outside a game, then the room dissolves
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

// ROOM_INFO_S2C's "roomState".
inline constexpr int kRoomWaiting = 0;        // seats filling, players getting ready
inline constexpr int kRoomPlaying = 1;        // a round is being played
inline constexpr int kRoomBetweenRounds = 2;  // a friend room's series goes on after the settlement
inline constexpr int kRoomSeriesOver = 3;     // the series (or the random match) is finished

class Room {
 public:
  // roomType: 0 random match, 1 friend room; homeOwner empty for a random match.
  Room(std::string roomId, int roomType, RoomRules rules, std::string homeOwner, int64_t nowMs);

  // Seats a player (the hall's match, or a friend joining by number). False
  // when full or dissolved; true and nothing changed for a player already seated.
  bool Join(const Seat& seat, int64_t nowMs);
  bool Seated(const std::string& uid) const;
  // The player's room link (re)opened: ROOM_INFO_S2C, and mid-game the board
  // (CHECKERBOARD_S2C) and the turn (OWNER_CHANGE_S2C) to that player.
  void Connected(const std::string& uid, int64_t nowMs);
  // The link dropped: the seat is kept; mid-game the player loses only when
  // the move deadline passes while away, and then leaves the room.
  void Disconnected(const std::string& uid, int64_t nowMs);
  // One message from a seated uid (the session knows the uid; bodies never
  // name the sender). Bad or out-of-place messages change nothing; the return
  // says why (for the log), empty when taken.
  std::string Handle(const std::string& uid, std::string_view msgType, const online::Json& body,
                     int64_t nowMs);
  // Deadlines: move, undo, draw, next round, one more round, dissolution.
  void Tick(int64_t nowMs);
  std::vector<Outgoing> TakeOutgoing();
  std::vector<Settlement> TakeSettlements();

  bool InGame() const { return phase_ == kRoomPlaying && !dissolved_; }
  bool Dissolved() const { return dissolved_; }
  int RoomType() const { return roomType_; }
  const std::string& Id() const { return id_; }
  int RoomState() const { return phase_; }
  const std::string& HomeOwner() const { return homeOwner_; }
  // The current (or last) round's moves in playing order.
  const POSFORMAT& Moves() const { return record_; }
  // The earliest pending deadline (ms), or INT64_MAX.
  int64_t NextDeadline() const;

 private:
  struct Slot {
    bool taken = false;
    bool connected = false;
    bool ready = false;
    Seat seat;
  };
  enum class Request { kNone, kUndo, kDraw };
  enum class Result { kWin, kLoss, kDraw };  // of the seat given to Settle

  int SeatOf(const std::string& uid) const;
  static int Other(int seat) { return 1 - seat; }
  bool BothSeated() const { return slots_[0].taken && slots_[1].taken; }
  int ColourOf(int seat) const { return seat == blackSeat_ ? Black : White; }
  void Send(int seat, const online::Json& envelope);
  void SendBoth(const online::Json& envelope);
  void SendRoomInfo(int seat);
  void Touch(int64_t nowMs) { lastActivity_ = nowMs; }

  std::string Ready(int seat, const online::Json& body, int64_t nowMs);
  std::string Play(int seat, const online::Json& body, int64_t nowMs);
  std::string AskUndo(int seat, const online::Json& body, int64_t nowMs);
  std::string AnswerUndo(int seat, const online::Json& body, int64_t nowMs);
  std::string AskDraw(int seat, int64_t nowMs);
  std::string AnswerDraw(int seat, const online::Json& body, int64_t nowMs);
  std::string GiveUp(int seat, int64_t nowMs);
  std::string AskOneMore(int seat, int64_t nowMs);
  std::string AnswerOneMore(int seat, const online::Json& body, int64_t nowMs);
  std::string Exit(int seat, int64_t nowMs);

  void StartRound(int64_t nowMs);
  void GiveTurn(int seat, int64_t nowMs);
  // Ends the round: seat's result, the other's opposite; leaving ends the series.
  void Settle(int seat, Result result, bool seriesEnds, int64_t nowMs);
  void RefuseRequest();
  void Leave(int seat, int64_t nowMs);
  void Dissolve();

  std::string id_;
  int roomType_;
  RoomRules rules_;
  std::string homeOwner_;
  std::array<Slot, 2> slots_;
  std::vector<Outgoing> outgoing_;
  std::vector<Settlement> settlements_;
  int phase_ = kRoomWaiting;
  bool dissolved_ = false;
  int64_t lastActivity_;

  // The series and the round.
  int playedRounds_ = 0;   // settled rounds of this series
  int startedRounds_ = 0;  // rounds started in this room, for the colours
  int blackSeat_ = 0;
  POSFORMAT record_;
  int toMove_ = 0;
  int64_t moveDeadline_ = 0;
  int64_t roundStart_ = 0;
  int64_t nextRoundAt_ = 0;

  // An undo or draw request waiting for the other player's answer.
  Request request_ = Request::kNone;
  int requester_ = 0;
  int64_t requestDeadline_ = 0;
  int undoPoint_ = 0;  // the point announced (the newest of the moves to go)
  int undoCount_ = 0;  // 1, or 2 when the opponent has replied since

  // One more series, asked after the last one.
  bool inviting_ = false;
  int inviter_ = 0;
  int64_t inviteDeadline_ = 0;
};

}  // namespace gomoku::server
