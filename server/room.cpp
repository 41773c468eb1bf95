/*
 * Runs one room as a state machine driven by the times its callers pass in. Join, Connected,
 * Disconnected and Handle run Tick first, so they act on a room whose overdue deadlines are
 * already settled. Handle passes a message to one handler, which checks the state before changing
 * it. Every end of a round, by move, agreement, surrender, exit or timeout, goes through Settle,
 * and every departure through Leave, which may dissolve the room. Replies and scores collect in
 * two queues until the caller takes them.
 */
#include "server/room.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "server/move_judge.h"
#include "server/rating.h"
#include "server/room_messages.h"

namespace gomoku::server {

namespace msg = room_messages;
using online::Json;

namespace {

constexpr int64_t kMsPerSecond = 1000;
// Later than any real time, so Tick's comparison with nowMs finds nothing due in a dissolved room.
constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();

// Answers of AGREE_BACK_STEP_C2S and AGREE_DRAW_C2S; AGREE_ONE_MORE_ROUND_C2S
// takes anything but kAgree as a refusal.
constexpr int kAgree = 1;
constexpr int kRefuse = 2;

// "firstResult" of ROOM_SETTLE_S2C.
constexpr int kFirstWon = 1;
constexpr int kFirstLost = 2;
constexpr int kFirstDrew = 3;

// Body members that would name the sender; a body naming anyone else in them
// is refused.
constexpr std::string_view kSenderKeys[] = {"uid", "userId", "applyUserId", "agreeUserId"};

// The minimum of one second for each duration matters to Tick: a deadline set from nowMs is then
// later than nowMs, so its loop comes to an end. A banState other than 1 becomes 0.
RoomRules Bounded(RoomRules rules) {
  rules.limitSound = std::clamp(rules.limitSound, 1, 3600);
  rules.round = std::clamp(rules.round, 1, 99);
  rules.banState = rules.banState == 1 ? 1 : 0;
  rules.answerSeconds = std::clamp(rules.answerSeconds, 1, 600);
  rules.nextRoundSeconds = std::clamp(rules.nextRoundSeconds, 1, 600);
  rules.idleSeconds = std::clamp(rules.idleSeconds, 1, 24 * 3600);
  return rules;
}

}  // namespace

Room::Room(std::string roomId, int roomType, RoomRules rules, std::string homeOwner, int64_t nowMs)
    : id_(std::move(roomId)),
      roomType_(roomType == 1 ? 1 : 0),
      rules_(Bounded(rules)),
      homeOwner_(std::move(homeOwner)),
      lastActivity_(nowMs) {
  // With a single round, Settle finds the series over after the first game, so a random match
  // never enters kRoomBetweenRounds.
  if (roomType_ == 0) rules_.round = 1;
}

// --- Seats and links ---------------------------------------------------------

int Room::SeatOf(const std::string& uid) const {
  for (int s = 0; s < 2; ++s)
    if (slots_[s].taken && slots_[s].seat.uid == uid) return s;
  return -1;
}

bool Room::Seated(const std::string& uid) const { return !dissolved_ && SeatOf(uid) >= 0; }

// A player already seated gets true, but the stored Seat is not refreshed from the argument. In a
// friend room a free seat implies kRoomWaiting, because Leave returns the room to that phase; a
// random match stays finished after a departure, hence the separate refusal.
bool Room::Join(const Seat& seat, int64_t nowMs) {
  Tick(nowMs);
  if (dissolved_ || seat.uid.empty()) return false;
  if (SeatOf(seat.uid) >= 0) return true;
  // A random match seats the hall's two players before its game only.
  if (phase_ != kRoomWaiting && roomType_ == 0) return false;
  const int free = !slots_[0].taken ? 0 : !slots_[1].taken ? 1 : -1;
  if (free < 0) return false;
  // The new seat is taken but neither connected nor ready, so the room info sent below reaches
  // only an opponent already on line; the newcomer gets it from Connected.
  slots_[free] = Slot{true, false, false, seat};
  Touch(nowMs);
  for (int s = 0; s < 2; ++s) SendRoomInfo(s);
  return true;
}

void Room::Connected(const std::string& uid, int64_t nowMs) {
  Tick(nowMs);
  const int seat = SeatOf(uid);
  if (dissolved_ || seat < 0) return;
  slots_[seat].connected = true;
  Touch(nowMs);
  if (phase_ == kRoomWaiting) {
    // The friend-room page shows who is in the room and on line.
    for (int s = 0; s < 2; ++s) SendRoomInfo(s);
    // Only a random match starts here. A friend room waits for both ready flags, which Ready
    // checks.
    if (roomType_ == 0 && BothSeated() && slots_[0].connected && slots_[1].connected)
      StartRound(nowMs);
    return;
  }
  SendRoomInfo(seat);
  if (phase_ != kRoomPlaying) return;
  // Rebuilds the board from the move list: the move's index gives its colour, 1 for Black and 2
  // for the other side, and untouched cells stay 0.
  std::array<int, 256> cells{};
  for (int i = 0; i < record_.num; ++i) cells[record_.pos[i]] = getSIDE(i) == Black ? 1 : 2;
  Send(seat, msg::Checkerboard(slots_[blackSeat_].seat.uid, slots_[toMove_].seat.uid, moveDeadline_,
                               cells));
  // The rebuilt board stops the player's clock until the next turn notice.
  Send(seat, msg::OwnerChange(slots_[toMove_].seat.uid, moveDeadline_));
}

// Mid-game only the flag changes; Tick reads it when the move deadline passes to decide whether
// the loser also leaves. The drop does not count as activity, so the idle time keeps running.
void Room::Disconnected(const std::string& uid, int64_t nowMs) {
  Tick(nowMs);
  const int seat = SeatOf(uid);
  if (dissolved_ || seat < 0) return;
  slots_[seat].connected = false;
  if (phase_ == kRoomWaiting) {
    // The friend-room page shows who is on line.
    SendRoomInfo(Other(seat));
    return;
  }
  // Once the games are over, a room nobody is connected to has nobody to play.
  if ((phase_ == kRoomBetweenRounds || phase_ == kRoomSeriesOver) && !slots_[0].connected &&
      !slots_[1].connected)
    Dissolve();
}

// A message for an absent player is dropped, not kept for later, which is why Connected sends the
// current state afresh.
void Room::Send(int seat, const Json& envelope) {
  if (!slots_[seat].taken || !slots_[seat].connected) return;
  outgoing_.push_back({slots_[seat].seat.uid, online::Compact(envelope)});
}

void Room::SendBoth(const Json& envelope) {
  const std::string text = online::Compact(envelope);
  for (const Slot& slot : slots_)
    if (slot.taken && slot.connected) outgoing_.push_back({slot.seat.uid, text});
}

void Room::SendRoomInfo(int seat) {
  std::vector<msg::PlayerEntry> players;
  for (const Slot& slot : slots_)
    if (slot.taken) players.push_back({&slot.seat, slot.ready, slot.connected});
  Send(seat, msg::RoomInfo(roomType_, id_, phase_, rules_, homeOwner_, players));
}

// The exchange leaves an empty queue behind, so each text is handed out once.
std::vector<Outgoing> Room::TakeOutgoing() { return std::exchange(outgoing_, {}); }

std::vector<Settlement> Room::TakeSettlements() { return std::exchange(settlements_, {}); }

// --- Messages ----------------------------------------------------------------

std::string Room::Handle(const std::string& uid, std::string_view msgType, const Json& body,
                         int64_t nowMs) {
  // A message that comes at or after a deadline meets the result of that deadline: with a move due
  // at 60000 ms, a move handled at 60000 finds the game already lost.
  Tick(nowMs);
  if (dissolved_) return "the room is dissolved";
  const int seat = SeatOf(uid);
  if (seat < 0) return "not seated in this room";
  // None of these members is required, but one that is present must be a string or a number whose
  // text equals the uid of the link.
  for (std::string_view key : kSenderKeys) {
    if (!online::Has(body, key)) continue;
    const Json& named = body.at(std::string(key));
    if (!named.is_string() && !named.is_number())
      return "the body's \"" + std::string(key) + "\" is not a uid";
    if (online::ReadText(body, key) != uid) return "the body names another uid";
  }
  std::string refused;
  // The handlers read the body members they need before they change anything, so a MessageError
  // thrown by a read leaves the room as Tick left it.
  try {
    if (msgType == "USER_READY_C2S") {
      refused = Ready(seat, body, nowMs);
    } else if (msgType == "PLAY_CHESS_C2S") {
      refused = Play(seat, body, nowMs);
    } else if (msgType == "APPLY_BACK_STEP_C2S") {
      refused = AskUndo(seat, body, nowMs);
    } else if (msgType == "AGREE_BACK_STEP_C2S") {
      refused = AnswerUndo(seat, body, nowMs);
    } else if (msgType == "APPLY_DRAW_C2S") {
      refused = AskDraw(seat, nowMs);
    } else if (msgType == "AGREE_DRAW_C2S") {
      refused = AnswerDraw(seat, body, nowMs);
    } else if (msgType == "SURRENDER_C2S") {
      refused = GiveUp(seat, nowMs);
    } else if (msgType == "ONE_MORE_ROUND_C2S") {
      refused = AskOneMore(seat, nowMs);
    } else if (msgType == "AGREE_ONE_MORE_ROUND_C2S") {
      refused = AnswerOneMore(seat, body, nowMs);
    } else if (msgType == "EXIT_GAME_C2S") {
      refused = Exit(seat, nowMs);
    } else {
      refused = "not a message of the room";
    }
  } catch (const online::MessageError& e) {
    return std::string(msgType) + ": " + e.what();
  }
  // Only accepted messages put off the idle deadline. A forbidden move returns a text and skips
  // this, but Settle has touched the room by then.
  if (refused.empty()) Touch(nowMs);
  return refused;
}

std::string Room::Ready(int seat, const Json& body, int64_t nowMs) {
  const bool ready = online::ReadBool(body, "ready");
  if (roomType_ == 0) return "a random match starts without readiness";
  // Between rounds, two ready players start the next round at once instead of waiting for
  // nextRoundAt_.
  if (phase_ != kRoomWaiting && phase_ != kRoomBetweenRounds) return "not between rounds";
  if (slots_[seat].ready == ready) return ready ? "already ready" : "not ready";
  slots_[seat].ready = ready;
  SendBoth(msg::UserReady(slots_[seat].seat.uid, ready));
  if (BothSeated() && slots_[0].ready && slots_[1].ready) StartRound(nowMs);
  return "";
}

std::string Room::Play(int seat, const Json& body, int64_t nowMs) {
  const int point = online::ReadInt(body, "chessIndex");
  if (phase_ != kRoomPlaying) return "no game in progress";
  if (seat != toMove_) return "not this player's turn";
  // Judged only after the turn check, so a forbidden point costs the game only to the player whose
  // turn it is.
  const MoveVerdict verdict = JudgeMove(record_, point, rules_.noHands);
  switch (verdict) {
    case MoveVerdict::kOffBoard: return "off the board";
    case MoveVerdict::kTaken: return "on a stone";
    case MoveVerdict::kForbidden:
      // As in a game on one device, Black loses by the forbidden point; the
      // stone is not placed, and the players' clients show the settlement.
      Settle(seat, Result::kLoss, false, nowMs);
      return "a forbidden point for Black: the game is lost";
    case MoveVerdict::kPlayed:
    case MoveVerdict::kFive:
    case MoveVerdict::kFullBoard: break;
  }
  // A move answers a waiting request with a refusal.
  if (request_ != Request::kNone) RefuseRequest();
  // No request may be open when the record grows: undoCount_ counts from the end of the record at
  // the time of asking, so a later agreement would remove the wrong stones.
  record_.pos[record_.num++] = static_cast<uint8_t>(point);
  SendBoth(msg::PlayChess(slots_[seat].seat.uid, point));
  if (verdict == MoveVerdict::kPlayed) {
    GiveTurn(Other(seat), nowMs);
  } else {
    Settle(seat, verdict == MoveVerdict::kFive ? Result::kWin : Result::kDraw, false, nowMs);
  }
  return "";
}

// Either player may ask, on either turn, and must name their own latest stone. With five moves
// played, Black asks about index 4 and one move goes (5 - 4). Once White has replied there are
// six, index 4 is still Black's latest, and two go (6 - 4).
std::string Room::AskUndo(int seat, const Json& body, int64_t nowMs) {
  const int point = online::ReadInt(body, "chessIndex");
  if (phase_ != kRoomPlaying) return "no game in progress";
  if (!rules_.backOne) return "undo is not allowed in this room";
  if (request_ != Request::kNone) return "a request is waiting for its answer";
  int last = record_.num - 1;
  while (last >= 0 && getSIDE(last) != ColourOf(seat)) --last;
  // Reached when White asks before having made a move: the search runs past index 0 to -1.
  if (last < 0) return "no move of this player to take back";
  if (record_.pos[last] != point) return "not this player's last move";
  request_ = Request::kUndo;
  requester_ = seat;
  // Capped by the move deadline, so the request closes no later than the turn in which it was
  // made.
  requestDeadline_ = std::min(nowMs + rules_.answerSeconds * kMsPerSecond, moveDeadline_);
  undoCount_ = record_.num - last;
  undoPoint_ = record_.pos[record_.num - 1];
  SendBoth(msg::ApplyBackStep(slots_[Other(seat)].seat.uid, slots_[seat].seat.uid, undoPoint_,
                              record_.num, requestDeadline_));
  return "";
}

std::string Room::AnswerUndo(int seat, const Json& body, int64_t nowMs) {
  const int point = online::ReadInt(body, "chessIndex");
  const int result = online::ReadInt(body, "result");
  if (request_ != Request::kUndo || seat == requester_) return "no undo request to answer";
  // The answer names the newest stone on the board, as announced. When two moves are to go, that
  // is the answering player's own stone, not the requester's.
  if (point != undoPoint_) return "an answer to another undo request";
  if (result != kAgree && result != kRefuse) return "an answer neither agreeing nor refusing";
  if (result == kRefuse) {
    RefuseRequest();
    return "";
  }
  request_ = Request::kNone;
  // One notice per move taken back, newest first: each takes one move off
  // the players' boards.
  for (int i = 0; i < undoCount_; ++i) {
    // The count drops first, so pos[num] is then the stone just removed; the entry stays readable
    // past the new end.
    --record_.num;
    SendBoth(msg::AgreeBackStep(slots_[seat].seat.uid, record_.pos[record_.num], kAgree));
  }
  // The requester's own move was the last one removed, so it is their turn again, with a full move
  // time.
  GiveTurn(requester_, nowMs);
  return "";
}

std::string Room::AskDraw(int seat, int64_t nowMs) {
  if (phase_ != kRoomPlaying) return "no game in progress";
  if (request_ != Request::kNone) return "a request is waiting for its answer";
  request_ = Request::kDraw;
  requester_ = seat;
  // With 60 seconds for a move and 15 for an answer, a draw asked 50 seconds into the turn expires
  // at 60, not 65.
  requestDeadline_ = std::min(nowMs + rules_.answerSeconds * kMsPerSecond, moveDeadline_);
  SendBoth(msg::ApplyDraw(slots_[Other(seat)].seat.uid, slots_[seat].seat.uid, record_.num,
                          requestDeadline_));
  return "";
}

std::string Room::AnswerDraw(int seat, const Json& body, int64_t nowMs) {
  const int result = online::ReadInt(body, "result");
  if (request_ != Request::kDraw || seat == requester_) return "no draw request to answer";
  if (result != kAgree && result != kRefuse) return "an answer neither agreeing nor refusing";
  if (result == kRefuse) {
    RefuseRequest();
    return "";
  }
  // Cleared before Settle, which would otherwise send a refusal right after the agreement.
  request_ = Request::kNone;
  SendBoth(msg::AgreeDraw(slots_[seat].seat.uid, kAgree));
  Settle(seat, Result::kDraw, false, nowMs);
  return "";
}

std::string Room::GiveUp(int seat, int64_t nowMs) {
  if (phase_ != kRoomPlaying) return "no game in progress";
  SendBoth(msg::Surrender(slots_[seat].seat.uid));
  Settle(seat, Result::kLoss, false, nowMs);
  return "";
}

std::string Room::AskOneMore(int seat, int64_t nowMs) {
  if (roomType_ != 1) return "one more round is for friend rooms";
  if (phase_ != kRoomSeriesOver) return "the series is not over";
  if (!BothSeated()) return "no opponent in the room";
  if (inviting_) return "one more round is already asked";
  inviting_ = true;
  inviter_ = seat;
  // The time to answer is nextRoundSeconds, but the idle deadline still runs beside it and
  // dissolves the room if it comes first.
  inviteDeadline_ = nowMs + rules_.nextRoundSeconds * kMsPerSecond;
  SendBoth(msg::OneMoreRound(slots_[seat].seat.uid, id_, rules_, inviteDeadline_,
                             slots_[seat].seat.nickName));
  return "";
}

std::string Room::AnswerOneMore(int seat, const Json& body, int64_t nowMs) {
  const int result = online::ReadInt(body, "result");
  if (!inviting_ || seat == inviter_) return "no invitation to answer";
  inviting_ = false;
  if (result != kAgree) {
    // Refusing leaves the room, as the refusing player's client does.
    SendBoth(msg::ExitGame(slots_[seat].seat.uid));
    // The order decides who hears what: the exit notice goes out while the refuser is still seated
    // and their uid still stored, and the refusal below reaches only the inviter.
    Leave(seat, nowMs);
    SendBoth(msg::AgreeOneMoreRound(kRefuse));
    return "";
  }
  SendBoth(msg::AgreeOneMoreRound(kAgree));
  // Agreeing does not start a round. The room goes back to waiting with both flags cleared, so
  // each player has to send readiness again; startedRounds_ is kept, so the colours go on
  // alternating.
  phase_ = kRoomWaiting;
  playedRounds_ = 0;
  for (Slot& slot : slots_) slot.ready = false;
  return "";
}

std::string Room::Exit(int seat, int64_t nowMs) {
  if (phase_ == kRoomPlaying) {
    // The opponent hears of the leaving first, then of the result.
    SendBoth(msg::ExitGame(slots_[seat].seat.uid));
    // Settle has to come before Leave, since it reads both players' uids and scores and Leave
    // empties the slot.
    Settle(seat, Result::kLoss, true, nowMs);
    Leave(seat, nowMs);
    return "";
  }
  if (inviting_) inviting_ = false;
  SendBoth(msg::ExitGame(slots_[seat].seat.uid));
  Leave(seat, nowMs);
  return "";
}

// --- Rounds ------------------------------------------------------------------

void Room::StartRound(int64_t nowMs) {
  // Seat 0 is Black in the first round, seat 1 in the second, seat 0 in the third, and so on
  // across series.
  blackSeat_ = startedRounds_ % 2;
  ++startedRounds_;
  // The record is cleared here and not at the settlement, so Moves() still gives the finished
  // round until the next one starts.
  record_ = POSFORMAT{};
  for (Slot& slot : slots_) slot.ready = false;
  request_ = Request::kNone;
  inviting_ = false;
  phase_ = kRoomPlaying;
  roundStart_ = nowMs;
  Touch(nowMs);
  SendBoth(msg::GameStart(slots_[blackSeat_].seat.uid));
  GiveTurn(blackSeat_, nowMs);
}

void Room::GiveTurn(int seat, int64_t nowMs) {
  toMove_ = seat;
  moveDeadline_ = nowMs + rules_.limitSound * kMsPerSecond;
  SendBoth(msg::OwnerChange(slots_[seat].seat.uid, moveDeadline_));
}

// The refusal is sent in the name of the player who was asked, even when a move, a timeout or the
// end of the round caused it. With no request open nothing is sent.
void Room::RefuseRequest() {
  const std::string& answerer = slots_[Other(requester_)].seat.uid;
  if (request_ == Request::kUndo) SendBoth(msg::AgreeBackStep(answerer, undoPoint_, kRefuse));
  if (request_ == Request::kDraw) SendBoth(msg::AgreeDraw(answerer, kRefuse));
  request_ = Request::kNone;
}

void Room::Settle(int seat, Result result, bool seriesEnds, int64_t nowMs) {
  // A request still waiting is refused, so the players' prompts close.
  if (request_ != Request::kNone) RefuseRequest();
  const Result otherResult = result == Result::kWin    ? Result::kLoss
                             : result == Result::kLoss ? Result::kWin
                                                       : Result::kDraw;
  // The settlement message speaks from Black's side: if seat 1 loses while seat 0 is Black,
  // blackResult is a win and firstResult is 1.
  const Result blackResult = seat == blackSeat_ ? result : otherResult;
  const int firstResult = blackResult == Result::kWin    ? kFirstWon
                          : blackResult == Result::kLoss ? kFirstLost
                                                         : kFirstDrew;
  ++playedRounds_;
  // With three rounds, playedRounds_ of 1 and 2 leads to kRoomBetweenRounds and 3 ends the series;
  // seriesEnds cuts it short when a player leaves.
  const bool over = seriesEnds || playedRounds_ >= rules_.round;
  phase_ = over ? kRoomSeriesOver : kRoomBetweenRounds;
  nextRoundAt_ = nowMs + rules_.nextRoundSeconds * kMsPerSecond;
  Touch(nowMs);
  const std::string duration = msg::DurationText(nowMs - roundStart_);

  auto outcome = [](Result r) {
    return r == Result::kWin    ? rating::Outcome::kWin
           : r == Result::kLoss ? rating::Outcome::kLoss
                                : rating::Outcome::kDraw;
  };
  const Result results[2] = {seat == 0 ? result : otherResult, seat == 1 ? result : otherResult};
  // Both updates are computed before either score is stored, as each needs the other's old score.
  // At 100 each, a win by seat 0 gives 140 and 60; rating seat 1 against the new 140 would give
  // 62.
  rating::Update updates[2];
  for (int s = 0; s < 2; ++s) {
    // Friend rooms are not rated: their scores stay as they are.
    updates[s] = roomType_ == 0 ? rating::Rate(slots_[s].seat.integral,
                                               slots_[Other(s)].seat.integral, outcome(results[s]))
                                : rating::Update{0, slots_[s].seat.integral};
  }
  for (int s = 0; s < 2; ++s) {
    // Stored in the seat too, so later room infos and ratings in this room use the new score.
    slots_[s].seat.integral = updates[s].score;
    settlements_.push_back({slots_[s].seat.uid, updates[s].change, updates[s].score,
                            results[s] == Result::kWin    ? 0
                            : results[s] == Result::kLoss ? 1
                                                          : 2});
    Send(s, msg::RoomSettle(slots_[blackSeat_].seat.uid, firstResult, updates[s].score,
                            rating::ShownChange(updates[s].change, outcome(results[s])),
                            nextRoundAt_, duration, over));
  }
  if (over) SendBoth(msg::RoomOver());
}

// Sends no exit notice itself; callers do that first, while the player can still receive it. The
// uid is copied because the slot is wiped before the owner comparison.
void Room::Leave(int seat, int64_t nowMs) {
  const std::string uid = slots_[seat].seat.uid;
  slots_[seat] = Slot{};
  inviting_ = false;
  const int stays = Other(seat);
  if (!slots_[stays].taken) {
    Dissolve();
    return;
  }
  // A random match is over once a player left; a friend room waits for a
  // new opponent, the one who stayed owning it.
  if (roomType_ == 0) {
    // This also covers a departure before the game: the match is then finished without having
    // started, and Join refuses a replacement.
    phase_ = kRoomSeriesOver;
    if (!slots_[stays].connected) Dissolve();
    return;
  }
  // Undoes the kRoomSeriesOver that Settle set when a player left mid-game, so a friend can take
  // the free seat and a new series starts from zero.
  phase_ = kRoomWaiting;
  playedRounds_ = 0;
  slots_[stays].ready = false;
  Touch(nowMs);
  if (homeOwner_ == uid) {
    homeOwner_ = slots_[stays].seat.uid;
    SendRoomInfo(stays);
  }
}

// Slots and queues are left alone, so the last messages and settlements can still be taken.
void Room::Dissolve() {
  dissolved_ = true;
  request_ = Request::kNone;
  inviting_ = false;
}

// --- Deadlines ---------------------------------------------------------------

int64_t Room::NextDeadline() const {
  if (dissolved_) return kNoDeadline;
  int64_t next = kNoDeadline;
  // During a round the idle time does not count; the move deadline alone guarantees that the round
  // ends.
  if (phase_ == kRoomPlaying) {
    next = moveDeadline_;
    if (request_ != Request::kNone) next = std::min(next, requestDeadline_);
    return next;
  }
  next = lastActivity_ + rules_.idleSeconds * kMsPerSecond;
  if (phase_ == kRoomBetweenRounds && BothSeated()) next = std::min(next, nextRoundAt_);
  if (inviting_) next = std::min(next, inviteDeadline_);
  return next;
}

void Room::Tick(int64_t nowMs) {
  // Each deadline passed is settled in its turn; each moves the room on.
  while (!dissolved_ && NextDeadline() <= nowMs) {
    if (phase_ == kRoomPlaying) {
      // A request deadline equal to the move deadline is handled first: the request is refused,
      // then the next pass of the loop settles the lost game.
      if (request_ != Request::kNone && requestDeadline_ <= moveDeadline_) {
        RefuseRequest();
        continue;
      }
      const int loser = toMove_;
      if (!slots_[loser].connected) {
        // Away past the move deadline: the player loses and leaves the room.
        SendBoth(msg::ExitGame(slots_[loser].seat.uid));
        // An absent player's timeout ends the whole series, while a connected player's timeout
        // below costs only this round. Settle counts from nowMs, not from the missed deadline, so
        // a late Tick does not run through several rounds at once.
        Settle(loser, Result::kLoss, true, nowMs);
        Leave(loser, nowMs);
      } else {
        Settle(loser, Result::kLoss, false, nowMs);
      }
      continue;
    }
    if (inviting_ && inviteDeadline_ <= nowMs) {
      // Not answered in time: refused, and the invited player leaves.
      inviting_ = false;
      // The invited player is still seated, because any departure clears inviting_. As in
      // AnswerOneMore, the refusal after Leave reaches only the inviter.
      const int invitee = Other(inviter_);
      SendBoth(msg::ExitGame(slots_[invitee].seat.uid));
      Leave(invitee, nowMs);
      SendBoth(msg::AgreeOneMoreRound(kRefuse));
      continue;
    }
    // The next round starts without ready flags, but only if it was due no later than the idle
    // limit. With 10 idle seconds and 15 to the next round, a Tick at 20 dissolves the room
    // instead.
    if (phase_ == kRoomBetweenRounds && BothSeated() && nextRoundAt_ <= nowMs &&
        nextRoundAt_ <= lastActivity_ + rules_.idleSeconds * kMsPerSecond) {
      StartRound(nowMs);
      continue;
    }
    // With the cases above ruled out, only the idle deadline can have passed.
    SendBoth(msg::RoomDissolution());
    Dissolve();
  }
}

}  // namespace gomoku::server
