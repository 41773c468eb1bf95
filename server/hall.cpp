/*
 * Runs the lobby: pairs waiting players, opens and joins rooms, rates reported AI games and edits
 * accounts. Open, Closed, Message and Tick only post to one strand, so links_, queue_ and aiGames_
 * need no lock and the handlers run one at a time. Message hands over to Handle, whose handlers
 * return an empty string on success or a reason that goes to the log, not to the player. Seating
 * in a room ends in a callback that holds the links weakly.
 */
#include "server/hall.h"

#include <boost/asio/post.hpp>

#include "server/credentials.h"
#include "server/profile_rules.h"
#include "server/rating.h"
#include "server/room_host.h"

namespace gomoku::server {

using online::Json;

namespace {

// Both ends of these ranges are allowed: 10 seconds per move passes, 9 is refused.
constexpr int kMinLimitSound = 10, kMaxLimitSound = 600;
constexpr int kMinRounds = 1, kMaxRounds = 99;
// Counted in bytes, not characters. The upper end lies below the limit HashPassword sets itself,
// so a password accepted here is not refused there for its length.
constexpr size_t kMinPass = 6, kMaxPass = 64;
// The room types given to RoomHost and sent in "RECONNECTION_S2C". JoinRoom admits players by
// number only to kFriendRoom.
constexpr int kRandomMatch = 0, kFriendRoom = 1;

std::string Text(std::string_view type, Json body = "") {
  return online::Compact(online::MakeEnvelope(type, std::move(body)));
}

// A flag sent as a JSON boolean or as a number (1 set).
bool ReadFlag(const Json& body, std::string_view key) {
  if (online::Has(body, key) && body.at(std::string(key)).is_boolean())
    return online::ReadBool(body, key);
  return online::ReadInt(body, key) == 1;
}

}  // namespace

Hall::Hall(ServerContext& ctx) : ctx_(ctx), strand_(boost::asio::make_strand(ctx.io)) {}

// A uid has one current link, and the newest wins. The older link is closed, and its own Closed
// call then finds a different link in the map and changes nothing.
void Hall::Open(std::shared_ptr<Link> link) {
  boost::asio::post(strand_, [this, link = std::move(link)] {
    auto& current = links_[link->Uid()];
    if (auto old = current.lock(); old && old != link) old->Close();
    current = link;
    // Must follow the assignment above: the notice is sent through links_, and would otherwise go
    // to the old link or nowhere.
    NoticeSeat(link);
  });
}

void Hall::Closed(std::shared_ptr<Link> link) {
  boost::asio::post(strand_, [this, link = std::move(link)] {
    const auto it = links_.find(link->Uid());
    // Only the current link may clear the entry. Without this check, the late close of a replaced
    // link would cut off the new one and take its player out of the queue.
    if (it == links_.end() || it->second.lock() != link) return;
    links_.erase(it);
    // A player who has left must not be matched. An AI game in aiGames_ stays, so its result can
    // still be reported over a new link.
    queue_.Remove(link->Uid());
  });
}

void Hall::Message(std::shared_ptr<Link> link, std::string type, Json body) {
  boost::asio::post(
      strand_, [this, link = std::move(link), type = std::move(type), body = std::move(body)] {
        const auto it = links_.find(link->Uid());
        if (it == links_.end() || it->second.lock() != link) return;  // a replaced link
        std::string why;
        // A body that cannot be read becomes an ordinary refusal. Uncaught, the exception would
        // leave io_context::run and end the process.
        try {
          why = Handle(link, type, body);
        } catch (const online::MessageError& e) {
          why = e.what();
        }
        if (!why.empty())
          ctx_.log.Info("hall: " + type + " of uid " + link->Uid() + " refused: " + why);
      });
}

void Hall::Tick(int64_t nowMs) {
  boost::asio::post(strand_, [this, nowMs] {
    // The cut-off in Unix ms: at 100000 with a timeout of 15 s it is 85000. Match stamps waiting
    // players from the same clock.
    const int64_t limit = nowMs - int64_t{ctx_.settings.matchTimeoutSeconds} * 1000;
    for (const std::string& uid : queue_.TakeWaitingSince(limit)) {
      const auto account = ctx_.accounts.Find(uid);
      // A player whose account is not found counts as score 0 and meets level 0.
      const AiOpponent ai = MakeAiOpponent(account ? account->integral : 0);
      // Kept so that Report can check the opponent and its level. The 0-based level is stored
      // while the message carries one more: a score of 1100 gives 3 here and 4 on the wire.
      aiGames_[uid] = ai;
      SendTo(uid, Text("MATCH_TIME_OUT_S2C", Json{{"uid", ai.uid},
                                                  {"nickName", ai.nickName},
                                                  {"headIndex", ai.headIndex},
                                                  {"level", ai.level + 1},
                                                  {"limitSound", ctx_.settings.matchLimitSound}}));
    }
  });
}

// Sends to the uid's current link, which may be newer than the one that asked; without a live link
// the text is dropped. It reads links_, so it must be called on the strand.
void Hall::SendTo(const std::string& uid, const std::string& text) {
  const auto it = links_.find(uid);
  if (it == links_.end()) return;
  if (auto link = it->second.lock()) {
    if (ctx_.log.Verbose()) ctx_.log.Debug("hall -> " + uid + ": " + online::MaskSecrets(text));
    link->Send(text);
  }
}

// Copies the account's present values into the seat, so a later change to the account does not
// alter a seat already given out. Returns nullopt when the account does not exist.
std::optional<Seat> Hall::SeatFor(const std::string& uid) {
  const auto account = ctx_.accounts.Find(uid);
  if (!account) return std::nullopt;
  Seat seat;
  seat.uid = uid;
  seat.nickName = account->nickName;
  seat.integral = account->integral;
  seat.headIndex = account->head;
  return seat;
}

// Tells a player who already has a seat where to reconnect. The result says whether there is a
// seat, not whether the message arrived.
bool Hall::NoticeSeat(const std::shared_ptr<Link>& link) {
  const auto host = ctx_.rooms.SeatOf(link->Uid());
  if (!host) return false;
  SendTo(link->Uid(),
         Text("RECONNECTION_S2C",
              Json{{"roomInfo", {{"roomType", host->RoomType()}, {"roomState", host->RoomState()}}},
                   {"gameAddress", ctx_.roomPrefix},
                   {"roomId", host->Id()}}));
  return true;
}

std::string Hall::Handle(const std::shared_ptr<Link>& link, const std::string& type,
                         const Json& body) {
  if (type == "MATCH_C2S") return Match(link);
  if (type == "CANCEL_MATCH_C2S") {
    queue_.Remove(link->Uid());
    return {};
  }
  if (type == "CREATE_ROOM_C2S") return CreateRoom(link, body);
  if (type == "JOIN_ROOM_C2S") return JoinRoom(link, body);
  if (type == "RESULT_REPORT_C2S") return Report(link, body);
  if (type == "UPDATE_NICKNAME_C2S") return UpdateNickname(link, body);
  if (type == "REAL_NAME_AUTHENTICATION_C2S") return RealName(link, body);
  if (type == "UPDATE_PASS_C2S") return UpdatePass(link, body);
  if (type == "REFUSE_RECONNECTION_C2S") return RefuseReconnection(link);
  if (type == "UPDATE_HEAD_C2S") return "head pictures are not kept";
  return "not a message of the hall";
}

std::string Hall::Match(const std::shared_ptr<Link>& link) {
  const std::string uid = link->Uid();
  // Only a running game stands in the way; a seat in a room without one does not.
  if (const auto host = ctx_.rooms.SeatOf(uid); host && host->InGame()) {
    NoticeSeat(link);
    return "a match asked for while a game of it is on";
  }
  // Asking for a new match gives up the AI game offered before, so a report of it is refused from
  // now on.
  aiGames_.erase(uid);
  SendTo(uid, Text("MATCH_S2C"));
  // Add returns the uid of a waiting partner, or nothing when this player now has to wait.
  // "MATCH_S2C" went out before it, so the player sees that answer ahead of any success.
  const auto partner = queue_.Add(uid, ctx_.NowMs());
  if (!partner) return {};
  const auto first = SeatFor(*partner), second = SeatFor(uid);
  if (!first || !second) return "a matched account is gone";
  RoomRules rules;
  rules.limitSound = ctx_.settings.matchLimitSound;
  const int64_t now = ctx_.NowMs();
  // The registry chooses the room number and calls back with it to build the host; a null result
  // means that it had none to give.
  auto host = ctx_.rooms.Create([&](const std::string& id) {
    return std::make_shared<RoomHost>(ctx_, id, kRandomMatch, rules, "", now);
  });
  if (!host) return "no room number is free";
  ctx_.log.Info("hall: uid " + *partner + " and uid " + uid + " matched in room " + host->Id());
  const std::string success =
      Text("MATCH_SUCCESS_S2C", Json{{"gameAddress", ctx_.roomPrefix}, {"roomId", host->Id()}});
  // Both links are looked up now, on the strand, and captured weakly. The callback need not run on
  // this strand, so it must not read links_, and it must not keep a closed link alive.
  const auto partnerLink = links_.find(*partner);
  std::weak_ptr<Link> a = partnerLink != links_.end() ? partnerLink->second : std::weak_ptr<Link>(),
                      b = link;
  host->Join(*first, nullptr);
  // The success text hangs on the second join alone, so neither player is sent to the room before
  // the later of the two has been seated.
  host->Join(*second, [a, b, success](bool seated) {
    if (!seated) return;
    for (const auto& weak : {a, b})
      if (auto l = weak.lock()) l->Send(success);
  });
  return {};
}

std::string Hall::CreateRoom(const std::shared_ptr<Link>& link, const Json& body) {
  RoomRules rules;
  rules.limitSound = online::ReadInt(body, "limitSound");
  rules.round = online::ReadInt(body, "round");
  rules.backOne = ReadFlag(body, "backOne");
  rules.noHands = ReadFlag(body, "noHands");
  rules.banState = ReadFlag(body, "banState") ? 1 : 0;
  // All settings are checked before a room is made, so a bad request uses up no room number.
  if (rules.limitSound < kMinLimitSound || rules.limitSound > kMaxLimitSound)
    return "seconds per move out of range";
  if (rules.round < kMinRounds || rules.round > kMaxRounds) return "rounds out of range";
  if (const auto seated = ctx_.rooms.SeatOf(link->Uid()); seated && seated->InGame()) {
    NoticeSeat(link);
    return "a room asked for while a game is on";
  }
  const auto seat = SeatFor(link->Uid());
  if (!seat) return "the account is gone";
  const int64_t now = ctx_.NowMs();
  auto host = ctx_.rooms.Create([&](const std::string& id) {
    return std::make_shared<RoomHost>(ctx_, id, kFriendRoom, rules, link->Uid(), now);
  });
  if (!host) return "no room number is free";
  const std::string created =
      Text("CREATE_ROOM_S2C", Json{{"gameAddress", ctx_.roomPrefix}, {"roomId", host->Id()}});
  std::weak_ptr<Link> weak = link;
  host->Join(*seat, [weak, created](bool seated) {
    if (auto l = weak.lock(); l && seated) l->Send(created);
  });
  return {};
}

// A null gameAddress tells the player that joining failed. An unknown number, a random-match room
// and a refused seat all get this same answer; only the log tells some of them apart.
std::string Hall::JoinRoom(const std::shared_ptr<Link>& link, const Json& body) {
  const std::string roomId = online::ReadText(body, "roomId");
  const std::string missing =
      Text("JOIN_ROOM_S2C", Json{{"gameAddress", nullptr}, {"roomId", roomId}});
  const auto host = ctx_.rooms.Find(roomId);
  const auto seat = SeatFor(link->Uid());
  if (!host || host->RoomType() != kFriendRoom || !seat) {
    SendTo(link->Uid(), missing);
    // The number is the client's own text, so at most 16 bytes of it go into the log. Shorter text
    // passes unchanged.
    return "no friend room " + roomId.substr(0, 16);
  }
  const std::string joined =
      Text("JOIN_ROOM_S2C", Json{{"gameAddress", ctx_.roomPrefix}, {"roomId", host->Id()}});
  std::weak_ptr<Link> weak = link;
  host->Join(*seat, [weak, joined, missing](bool seated) {
    if (auto l = weak.lock()) l->Send(seated ? joined : missing);
  });
  return {};
}

std::string Hall::Report(const std::shared_ptr<Link>& link, const Json& body) {
  const std::string uid = link->Uid();
  const std::string aiUid = online::ReadText(body, "uid");
  const int level = online::ReadInt(body, "level");
  const std::string firstUid = online::ReadText(body, "firstUid");
  const int firstResult = online::ReadInt(body, "firstResult");
  online::ReadText(body, "roomId");
  online::ReadLong(body, "startTime");
  // A result counts only for the AI game offered to this very uid, with the same opponent and the
  // same 0-based level. Any other report leaves the score alone.
  const auto game = aiGames_.find(uid);
  if (game == aiGames_.end() || game->second.uid != aiUid || game->second.level != level)
    return "a report of no AI game the hall gave";
  if (firstUid != uid && firstUid != aiUid) return "a first mover who did not play";
  if (firstResult < 1 || firstResult > 3) return "a result that is not 1, 2 or 3";
  rating::Outcome outcome = rating::Outcome::kDraw;
  if (firstResult != 3) {
    const bool firstWon = firstResult == 1;
    // firstResult is seen from the first mover: 1 won, 2 lost, 3 drew. If the AI moved first and
    // lost, firstWon and (firstUid == uid) are both false, so they agree and the player has won.
    outcome = firstWon == (firstUid == uid) ? rating::Outcome::kWin : rating::Outcome::kLoss;
  }
  auto account = ctx_.accounts.Find(uid);
  if (!account) return "the account is gone";
  const auto update = rating::Rate(account->integral, rating::AiLevelRating(level), outcome);
  account->integral = update.score;
  ++account->total;
  if (outcome == rating::Outcome::kWin) ++account->win;
  if (!ctx_.accounts.Save(*account)) return "the score could not be stored";
  // Erased only after the score is stored: a failed save can be reported again, while a stored
  // game cannot be counted twice.
  aiGames_.erase(game);
  SendTo(uid, Text("RESULT_REPORT_S2C",
                   Json{{"integral", update.score},
                        {"integralChange", rating::ShownChange(update.change, outcome)}}));
  return {};
}

std::string Hall::UpdateNickname(const std::shared_ptr<Link>& link, const Json& body) {
  const auto name = CleanNickname(online::ReadText(body, "nickName"));
  if (!name) return "a nickname that is empty or too long";
  // Save writes every field, so the whole account is loaded and one field changed; starting from a
  // blank Account would wipe the rest.
  auto account = ctx_.accounts.Find(link->Uid());
  if (!account) return "the account is gone";
  account->nickName = *name;
  if (!ctx_.accounts.Save(*account)) return "the nickname could not be stored";
  SendTo(link->Uid(), Text("UPDATE_NICKNAME_S2C"));
  return {};
}

// The birthday is the only field read from the body and stored. ValidBirthday compares it with the
// current time in seconds.
std::string Hall::RealName(const std::shared_ptr<Link>& link, const Json& body) {
  const std::string birthday = online::ReadText(body, "birthday");
  if (!ValidBirthday(birthday, ctx_.NowMs() / 1000)) return "a birthday that is not a past date";
  auto account = ctx_.accounts.Find(link->Uid());
  if (!account) return "the account is gone";
  account->birthday = birthday;
  if (!ctx_.accounts.Save(*account)) return "the birthday could not be stored";
  SendTo(link->Uid(), Text("REAL_NAME_AUTHENTICATION_S2C"));
  return {};
}

std::string Hall::UpdatePass(const std::shared_ptr<Link>& link, const Json& body) {
  const std::string oldPass = online::ReadText(body, "oldPass");
  const std::string newPass = online::ReadText(body, "newPass");
  if (newPass.size() < kMinPass || newPass.size() > kMaxPass) return "a new password of bad length";
  auto account = ctx_.accounts.Find(link->Uid());
  // A missing account and a wrong password give the same reason.
  if (!account || !VerifyPassword(account->passHash, oldPass)) return "wrong old password";
  const std::string hash = HashPassword(newPass);
  // An empty hash must not be stored: VerifyPassword refuses it for any password, which would lock
  // the player out.
  if (hash.empty()) return "the password could not be hashed";
  account->passHash = hash;
  if (!ctx_.accounts.Save(*account)) return "the password could not be stored";
  return {};
}

// Gives up the seat instead of reconnecting. The answer goes out even when there was no seat, so
// asking twice does no harm.
std::string Hall::RefuseReconnection(const std::shared_ptr<Link>& link) {
  const auto host = ctx_.rooms.SeatOf(link->Uid());
  if (host) host->Leave(link->Uid());
  SendTo(link->Uid(), Text("REFUSE_RECONNECTION_S2C"));
  return {};
}

}  // namespace gomoku::server
