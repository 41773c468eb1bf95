#include "server/ai_opponent.h"

#include <sodium.h>

#include <array>

namespace gomoku::server {

namespace {

// The lowest score of levels 1..4 (the bands of rating::AiLevelRating).
constexpr std::array<int, 4> kLevelFloors = {50, 300, 1100, 2800};
constexpr std::array<const char*, 8> kNames = {"棋友", "落子无悔", "黑白之间", "五子连珠",
                                               "星位", "天元",     "清风",     "弈者"};
constexpr int kHeads = 3;
// AI uids are 9 digits from this base; accounts count up from six digits.
constexpr uint32_t kAiUidBase = 900000000;
constexpr uint32_t kAiUidRange = 99999999;

}  // namespace

int AiLevelForScore(int score) {
  int level = 0;
  for (int floor : kLevelFloors)
    if (score >= floor) ++level;
  return level;
}

AiOpponent MakeAiOpponent(int score) {
  AiOpponent ai;
  ai.uid = std::to_string(kAiUidBase + randombytes_uniform(kAiUidRange));
  ai.nickName = kNames[randombytes_uniform(kNames.size())];
  ai.headIndex = static_cast<int>(randombytes_uniform(kHeads));
  ai.level = AiLevelForScore(score);
  return ai;
}

}  // namespace gomoku::server
