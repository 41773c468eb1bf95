// MyGameResult: the player's record in three tabs, each its own scrolling
// list: games against the AI (experience, rank, and games and wins at each
// level), online games (score, rank, games, wins), and challenge progress
// (stages passed at each level, the furthest stage reached). The page also
// shows the parlour gold.
//
//   tabs   "bg/btn_tab_<n>" show "bg/list_<n>"; the chosen tab is disabled
//   rows   "bg/list_0/row_level_<n>", "bg/list_0/row_summary",
//          "bg/list_1/row_<rank|games|wins|rate>",
//          "bg/list_2/row_level_<n>", "bg/list_2/row_highest"
//   gold   "bg/goldBg/text_gold"
#pragma once

#include <string>

#include "persistence/event.h"
#include "persistence/game_save.h"
#include "shell/page.h"

namespace gomoku {

class MyGameResult : public Page {
 public:
  static constexpr const char* kName = "MyGameResult";
  static constexpr int kTabs = 3;
  static constexpr int kLevels = 5;
  // Stage passes are counted up to this many stages a level.
  static constexpr int kMaxStagesCounted = 100;
  static void Register();
  using Page::Page;

  ~MyGameResult() override;

  void Start() override;
  void Close() override;

  void ShowTab(int index);
  void refreshGold();
  int m_nIndex = 0;

  // "40%" for wins of games (rounded down); "--" before the first game.
  static std::string WinPercent(int wins, int games);

 private:
  void FillAiList();
  void FillOnlineList();
  void FillChallengeList();

  GameSave* gold_source_ = nullptr;
  Event::Token gold_token_ = 0;
};

}  // namespace gomoku
