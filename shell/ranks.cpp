/*
 * Turns an experience or score value into a rank index and, on the online ladder, into its title.
 * Names here and thresholds in the header share their indices, so both must change together.
 */
#include "shell/ranks.h"

namespace gomoku::ranks {

const std::array<std::string, 23> kSingleLevelName = {
    "白丁", "草民", "入道", "棋士", "名士", "学士", "守拙", "若愚", "斗力", "小巧", "用智", "待诏",
    "通幽", "坐照", "博士", "入神", "国手", "名人", "大师", "宗师", "天元", "棋王", "棋圣"};

const std::array<std::string, 22> kNetLevelName = {
    "十级", "九级", "八级", "七级", "六级", "五级", "四级", "三级", "二级", "一级", "一段",
    "二段", "三段", "四段", "五段", "六段", "七段", "八段", "九段", "大师", "宗师", "棋圣"};

namespace {

// Thresholds must ascend, as the scan stops at the first one above the value: an online score of
// 120 passes 0, 20, 50 and 100, stops at 180 and gives 3.
template <size_t N>
int RankOn(const std::array<int, N>& thresholds, int value) {
  int rank = 0;
  for (size_t i = 0; i < N && thresholds[i] <= value; ++i) rank = static_cast<int>(i);
  return rank;
}

}  // namespace

int NetRankIndex(int score) { return RankOn(kScoreNetLevel, score); }

int ExperienceRankIndex(int experience) { return RankOn(kScoreLevel, experience); }

const std::string& NetRankName(int score) { return kNetLevelName[NetRankIndex(score)]; }

}  // namespace gomoku::ranks
