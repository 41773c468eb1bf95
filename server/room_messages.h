// RoomMessages: the envelopes a game room sends its players, one function per
// message of the room server, with the body members in the catalogue's order.
// Uids the players' clients read as integers ("agreeUserId", the uids of
// "CHECKERBOARD_S2C") are written as numbers when they are all digits.
//
//   RoomInfo, UserReady, GameStart, OwnerChange, PlayChess,
//   ApplyBackStep, AgreeBackStep, ApplyDraw, AgreeDraw, Surrender,
//   RoomSettle, RoomOver, OneMoreRound, AgreeOneMoreRound, ExitGame,
//   RoomDissolution, Checkerboard     // envelopes
//   DurationText(ms)                  // "HH:MM:SS"
//   UidValue(uid)                     // a number when the uid is all digits
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "online/message.h"

namespace gomoku::server {

struct RoomRules;
struct Seat;

namespace room_messages {

using online::Json;

struct PlayerEntry {
  const Seat* seat;
  bool ready;
  bool online;
};

Json RoomInfo(int roomType, const std::string& roomId, int roomState, const RoomRules& rules,
              const std::string& homeOwner /* empty: null */,
              const std::vector<PlayerEntry>& players);
Json UserReady(const std::string& uid, bool ready);
Json GameStart(const std::string& firstUid);
Json OwnerChange(const std::string& uid, int64_t endTime);
Json PlayChess(const std::string& uid, int chessIndex);
Json ApplyBackStep(const std::string& target, const std::string& applicant, int chessIndex,
                   int versionStep, int64_t limitTime);
Json AgreeBackStep(const std::string& answerer, int chessIndex, int result);
Json ApplyDraw(const std::string& respondent, const std::string& applicant, int version,
               int64_t limitTime);
Json AgreeDraw(const std::string& answerer, int result);
Json Surrender(const std::string& uid);
Json RoomSettle(const std::string& firstUid, int firstResult, int integral, int integralChange,
                int64_t endTime, const std::string& duration, bool over);
Json RoomOver();
Json OneMoreRound(const std::string& uid, const std::string& roomId, const RoomRules& rules,
                  int64_t endTime, const std::string& invitee);
Json AgreeOneMoreRound(int result);
Json ExitGame(const std::string& uid);
Json RoomDissolution();
// cells: by packed point, 0 empty, 1 Black, 2 White.
Json Checkerboard(const std::string& firstUid, const std::string& uid, int64_t endTime,
                  const std::array<int, 256>& cells);

// A playing time as "HH:MM:SS" (hours beyond 99 keep all their digits;
// negative times count as 0).
std::string DurationText(int64_t ms);
Json UidValue(const std::string& uid);

}  // namespace room_messages
}  // namespace gomoku::server
