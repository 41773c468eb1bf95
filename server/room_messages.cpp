/*
 * Builds the bodies of the room's messages to its players and wraps them with MakeEnvelope under
 * names ending in _S2C. The functions keep no state: they copy their arguments into a new body,
 * move it into the envelope and return it, so sending is the caller's part. They do not check that
 * the values fit together. Two helpers serve the bodies: UidValue picks the JSON type of a uid,
 * and DurationText formats a playing time.
 */
#include "server/room_messages.h"

#include <cstdio>

#include "server/room.h"

namespace gomoku::server::room_messages {

using online::MakeEnvelope;

// A full picture of the room: its rules under roomConf and its players in the order of the vector.
// The seat pointers are followed without a check, so they must be non-null and stay valid until
// the call returns.
Json RoomInfo(int roomType, const std::string& roomId, int roomState, const RoomRules& rules,
              const std::string& homeOwner, const std::vector<PlayerEntry>& players) {
  Json conf = Json::object();
  conf["backOne"] = rules.backOne;
  conf["noHands"] = rules.noHands;
  conf["banState"] = rules.banState;
  conf["limitSound"] = rules.limitSound;
  conf["round"] = rules.round;
  Json list = Json::array();
  for (const PlayerEntry& p : players) {
    Json entry = Json::object();
    entry["nickName"] = p.seat->nickName;
    entry["gold"] = p.seat->gold;
    entry["uid"] = p.seat->uid;
    entry["integral"] = p.seat->integral;
    entry["isReady"] = p.ready;
    // Goes out as the number 1 or 0, while isReady above is a JSON boolean; the two are not
    // interchangeable for a strict reader.
    entry["onLine"] = p.online ? 1 : 0;
    entry["headIndex"] = p.seat->headIndex;
    list.push_back(std::move(entry));
  }
  Json body = Json::object();
  body["roomType"] = roomType;
  body["roomId"] = roomId;
  body["roomState"] = roomState;
  body["roomConf"] = std::move(conf);
  // Both arms are made Json because the conditional needs one common type.
  body["homeOwner"] = homeOwner.empty() ? Json(nullptr) : Json(homeOwner);
  body["playerList"] = std::move(list);
  return MakeEnvelope("ROOM_INFO_S2C", std::move(body));
}

Json UserReady(const std::string& uid, bool ready) {
  Json body = Json::object();
  body["uid"] = uid;
  body["isReady"] = ready;
  return MakeEnvelope("USER_READY_S2C", std::move(body));
}

Json GameStart(const std::string& firstUid) {
  Json body = Json::object();
  body["firstUserId"] = firstUid;
  return MakeEnvelope("GAME_START_S2C", std::move(body));
}

Json OwnerChange(const std::string& uid, int64_t endTime) {
  Json body = Json::object();
  body["uid"] = uid;
  body["endTime"] = endTime;
  return MakeEnvelope("OWNER_CHANGE_S2C", std::move(body));
}

Json PlayChess(const std::string& uid, int chessIndex) {
  Json body = Json::object();
  body["uid"] = uid;
  body["chessIndex"] = chessIndex;
  return MakeEnvelope("PLAY_CHESS_S2C", std::move(body));
}

// A request to take back a move. Both uids stay texts here, and result is fixed at 0; the answer's
// result travels in AgreeBackStep.
Json ApplyBackStep(const std::string& target, const std::string& applicant, int chessIndex,
                   int versionStep, int64_t limitTime) {
  Json body = Json::object();
  body["tarUserId"] = target;
  body["applyUserId"] = applicant;
  body["chessIndex"] = chessIndex;
  body["result"] = 0;
  body["versionStep"] = versionStep;
  body["limitTime"] = limitTime;
  return MakeEnvelope("APPLY_BACK_STEP_S2C", std::move(body));
}

// The answerer passes through UidValue, so "10023" is sent as the number 10023, whereas
// ApplyBackStep sends the same uid as a text.
Json AgreeBackStep(const std::string& answerer, int chessIndex, int result) {
  Json body = Json::object();
  body["agreeUserId"] = UidValue(answerer);
  body["chessIndex"] = chessIndex;
  body["result"] = result;
  return MakeEnvelope("AGREE_BACK_STEP_S2C", std::move(body));
}

// Close to ApplyBackStep but with its own member names: respondUserId instead of tarUserId, and
// version instead of versionStep. Sharing one builder would change what goes over the wire.
Json ApplyDraw(const std::string& respondent, const std::string& applicant, int version,
               int64_t limitTime) {
  Json body = Json::object();
  body["respondUserId"] = respondent;
  body["applyUserId"] = applicant;
  body["result"] = 0;
  body["version"] = version;
  body["limitTime"] = limitTime;
  return MakeEnvelope("APPLY_DRAW_S2C", std::move(body));
}

Json AgreeDraw(const std::string& answerer, int result) {
  Json body = Json::object();
  body["agreeUserId"] = UidValue(answerer);
  body["result"] = result;
  return MakeEnvelope("AGREE_DRAW_S2C", std::move(body));
}

Json Surrender(const std::string& uid) {
  Json body = Json::object();
  body["uid"] = uid;
  return MakeEnvelope("SURRENDER_S2C", std::move(body));
}

// duration is inserted as ready text, in contrast to endTime, which stays a number; DurationText
// produces the usual form.
Json RoomSettle(const std::string& firstUid, int firstResult, int integral, int integralChange,
                int64_t endTime, const std::string& duration, bool over) {
  Json body = Json::object();
  body["firstUid"] = firstUid;
  body["firstResult"] = firstResult;
  body["integral"] = integral;
  body["integralChange"] = integralChange;
  body["endTime"] = endTime;
  body["duration"] = duration;
  body["over"] = over;
  return MakeEnvelope("ROOM_SETTLE_S2C", std::move(body));
}

Json RoomOver() { return MakeEnvelope("ROOM_OVER_S2C"); }

// The rules lie directly in the body, not under roomConf as in RoomInfo, and banState is not among
// them. A new rule therefore has to be considered in both functions.
Json OneMoreRound(const std::string& uid, const std::string& roomId, const RoomRules& rules,
                  int64_t endTime, const std::string& invitee) {
  Json body = Json::object();
  body["uid"] = uid;
  body["roomId"] = roomId;
  body["round"] = rules.round;
  body["backOne"] = rules.backOne;
  body["noHands"] = rules.noHands;
  body["limitSound"] = rules.limitSound;
  body["endTime"] = endTime;
  body["invitee"] = invitee;
  return MakeEnvelope("ONE_MORE_ROUND_S2C", std::move(body));
}

Json AgreeOneMoreRound(int result) {
  Json body = Json::object();
  body["result"] = result;
  return MakeEnvelope("AGREE_ONE_MORE_ROUND_S2C", std::move(body));
}

Json ExitGame(const std::string& uid) {
  Json body = Json::object();
  body["uid"] = uid;
  return MakeEnvelope("EXIT_GAME_S2C", std::move(body));
}

Json RoomDissolution() { return MakeEnvelope("ROOM_DISSOLUTION_S2C"); }

// The array becomes a JSON list of 256 numbers, with empty points included, so a cell's position
// in the list is its packed point. An empty uid stays an empty text through UidValue.
Json Checkerboard(const std::string& firstUid, const std::string& uid, int64_t endTime,
                  const std::array<int, 256>& cells) {
  Json body = Json::object();
  body["firstUid"] = UidValue(firstUid);
  body["uid"] = UidValue(uid);
  body["endTime"] = endTime;
  body["checkerboard"] = cells;
  return MakeEnvelope("CHECKERBOARD_S2C", std::move(body));
}

// Whole seconds are cut, not rounded: 3725900 ms gives 3725 s, then 3725 / 3600 = 1, 3725 / 60 %
// 60 = 2 and 3725 % 60 = 5, so "01:02:05". 999 ms gives "00:00:00".
std::string DurationText(int64_t ms) {
  const int64_t seconds = ms > 0 ? ms / 1000 : 0;
  // Even the largest int64_t of milliseconds gives 13 digits of hours, so the text fits with room
  // to spare.
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

// Returns either JSON type, so a caller must not count on a number. The digits are read in base
// ten: "105" runs through 1, 10 and 105.
Json UidValue(const std::string& uid) {
  // At most 18 digits always fit a signed 64-bit number.
  if (uid.empty() || uid.size() > 18) return uid;
  int64_t value = 0;
  for (char c : uid) {
    // One sign, space or letter anywhere sends the whole uid back as text: "12a" stays "12a", and
    // the 12 read so far is discarded.
    if (c < '0' || c > '9') return uid;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace gomoku::server::room_messages
