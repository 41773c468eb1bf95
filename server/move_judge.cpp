#include "server/move_judge.h"

#include "engine/game_info.h"

namespace gomoku::server {

namespace {

GameInfo& ThreadJudge() {
  thread_local GameInfo judge;
  return judge;
}

}  // namespace

MoveVerdict JudgeMove(const POSFORMAT& record, int point, bool noHands) {
  if (!PosInBoard(point)) return MoveVerdict::kOffBoard;
  if (record.num >= kBoardPoints) return MoveVerdict::kTaken;
  for (int i = 0; i < record.num; ++i)
    if (record.pos[i] == point) return MoveVerdict::kTaken;
  // The board's last point ends the game drawn before it is judged, as the
  // players' own boards do.
  if (record.num + 1 == kBoardPoints) return MoveVerdict::kFullBoard;
  POSFORMAT next = record;
  next.pos[next.num++] = static_cast<uint8_t>(point);
  GameInfo& judge = ThreadJudge();
  judge.SetForbid(noHands);
  switch (judge.XlCheckLastMove(next)) {
    case kJudgeFive: return MoveVerdict::kFive;
    case kJudgeForbidden: return MoveVerdict::kForbidden;
    case kJudgeRepeated: return MoveVerdict::kTaken;
    default: return MoveVerdict::kPlayed;
  }
}

}  // namespace gomoku::server
