#include "match/game_data.h"

namespace gomoku {

const std::array<std::string, 23> GameData::singleLevelName = {
    "白丁", "草民", "入道", "棋士", "名士", "学士", "守拙", "若愚", "斗力", "小巧", "用智", "待诏",
    "通幽", "坐照", "博士", "入神", "国手", "名人", "大师", "宗师", "天元", "棋王", "棋圣"};

const std::array<std::string, 22> GameData::netLevelName = {
    "十级", "九级", "八级", "七级", "六级", "五级", "四级", "三级", "二级", "一级", "一段",
    "二段", "三段", "四段", "五段", "六段", "七段", "八段", "九段", "大师", "宗师", "棋圣"};

const std::array<std::string, 5> GameData::str_challengeLevel = {"初窥门径", "小试牛刀", "崭露头角",
                                                                 "信手拈来", "登峰造极"};

const std::array<std::string, 5> GameData::str_gameLevel = {"初出茅庐", "崭露头角", "炉火纯青",
                                                            "出神入化", "登峰造极"};

GameData& GameData::Instance() {
  static GameData instance;
  return instance;
}

void GameData::InitGameInfo() {
  nIsWinner = 0;
  nLastStep = 255;
}

void GameData::InitGameInfoSave() { InitGameInfo(); }

void GameData::InitNetGameInfo() {
  netMyWinCount = 0;
  netRivalWinCount = 0;
  netDrawCount = 0;
}

namespace {

// The rank of a value on a ladder: scanning from the first threshold, the
// last one passed before the first above the value; 0 below them all.
template <size_t N>
int RankOn(const std::array<int, N>& thresholds, int value) {
  int rank = 0;
  for (size_t i = 0; i < N && thresholds[i] <= value; ++i) rank = static_cast<int>(i);
  return rank;
}

}  // namespace

int GameData::NetRankIndex(int score) { return RankOn(scoreNetLevel, score); }

int GameData::ExperienceRankIndex(int experience) { return RankOn(scoreLevel, experience); }

}  // namespace gomoku
