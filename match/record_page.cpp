/*
 * Fills the three record lists from the save once, when the page starts; after that a tab press
 * only changes which list is visible. The gold text alone stays live, through a subscription to
 * the save's RefreshGoldDisplays event. Start keeps the save it subscribed to, and Close or the
 * destructor, whichever runs first, uses it to unsubscribe. m_nIndex ties the tabs together: it
 * must name the list that is showing, because ShowTab undoes that tab before opening another.
 */
#include "match/record_page.h"

#include <algorithm>

#include "match/game_data.h"
#include "match/result_rules.h"
#include "persistence/store_keys.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

std::string Tab(int n) { return "bg/btn_tab_" + std::to_string(n); }

std::string List(int n) { return "bg/list_" + std::to_string(n); }

}  // namespace

void MyGameResult::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<MyGameResult>(context);
  });
}

MyGameResult::~MyGameResult() {
  // gold_source_ is still set here only when the page goes away without Close. The subscribed
  // lambda holds this, so it must not outlive the page.
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
}

std::string MyGameResult::WinPercent(int wins, int games) {
  if (games <= 0) return "--";
  // Widened to 64 bits because wins * 100 would overflow an int above about 21 million wins. The
  // clamp keeps inconsistent counts within 0 to 100%, and the division drops the rest: 2 of 3
  // gives 200 / 3 = 66.
  const int64_t percent = static_cast<int64_t>(std::clamp(wins, 0, games)) * 100 / games;
  return std::to_string(percent) + "%";
}

void MyGameResult::Start() {
  OnClick("bg/btn_close", [this] { Close(); });
  for (int t = 0; t < kTabs; ++t) OnClick(Tab(t), [this, t] { ShowTab(t); });
  FillAiList();
  FillOnlineList();
  FillChallengeList();
  // The first tab is set up directly, since ShowTab returns at once for the index already in
  // m_nIndex.
  for (int t = 0; t < kTabs; ++t) {
    if (Button* tab = FindButton(Tab(t))) tab->enabled = t != m_nIndex;
    if (Node* list = Find(List(t))) list->visible = t == m_nIndex;
  }
  GameSave& save = this->save();
  refreshGold();
  gold_token_ = save.RefreshGoldDisplays.Subscribe([this] { refreshGold(); });
  gold_source_ = &save;
}

void MyGameResult::Close() {
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
  // Cleared so that the destructor does not unsubscribe the same token a second time.
  gold_source_ = nullptr;
  Page::Close();
}

void MyGameResult::ShowTab(int index) {
  if (index == m_nIndex || index < 0 || index >= kTabs) return;
  if (Node* old_list = Find(List(m_nIndex))) old_list->visible = false;
  if (Button* old_tab = FindButton(Tab(m_nIndex))) old_tab->enabled = true;
  Label* old_label = node().FindAs<Label>(Tab(m_nIndex) + "/Text");
  Label* new_label = node().FindAs<Label>(Tab(index) + "/Text");
  // The two colours trade places, so they come from the page's own nodes and not from constants
  // here. This holds only while the tab at m_nIndex wears the chosen colour.
  if (old_label && new_label) std::swap(old_label->textColor, new_label->textColor);
  if (Node* list = Find(List(index))) {
    list->visible = true;
    if (auto* scroll = dynamic_cast<ScrollView*>(list)) scroll->offset = 0;
  }
  if (Button* tab = FindButton(Tab(index))) tab->enabled = false;
  // Set last, because the steps above find the old list, button and label through m_nIndex.
  m_nIndex = index;
}

void MyGameResult::refreshGold() {
  SetText("bg/goldBg/text_gold", std::to_string(save().simulateGold.Get()));
}

void MyGameResult::FillAiList() {
  GameSave& save = this->save();
  const int experience = save.m_nExperience;
  const int head = save.FirstHeadIndex();
  if (Node* icon = Find("bg/list_0/row_summary/icon"))
    icon->image = "head_" + std::to_string(head == GameSave::kNoHead ? 0 : head);
  SetText("bg/list_0/row_summary/text_title", ExperienceTitle(experience));
  SetText("bg/list_0/row_summary/text_value", "经验 " + std::to_string(experience));
  // level is at once the row suffix, the counter index and the index into the level names, so a
  // larger kLevels needs a row and a name for each new level.
  for (int level = 0; level < kLevels; ++level) {
    const std::string row = "bg/list_0/row_level_" + std::to_string(level);
    const int games = save.getVSAiPlayCount(level);
    const int wins = save.getVSAiWinCount(level);
    SetText(row + "/text_name", GameData::str_gameLevel[level]);
    SetText(row + "/text_games", "对局 " + std::to_string(games));
    SetText(row + "/text_wins", "胜 " + std::to_string(wins));
    SetText(row + "/text_rate", "胜率 " + WinPercent(wins, games));
  }
}

void MyGameResult::FillOnlineList() {
  GameSave& save = this->save();
  const int score = save.m_nIntegral;
  const int games = save.m_nNetGameTotalCount;
  const int wins = save.m_nNetGameWinCount;
  SetText("bg/list_1/row_rank/text_value", NetTitle(score) + "  积分 " + std::to_string(score));
  SetText("bg/list_1/row_games/text_value", std::to_string(games));
  SetText("bg/list_1/row_wins/text_value", std::to_string(wins));
  SetText("bg/list_1/row_rate/text_value", WinPercent(wins, games));
}

void MyGameResult::FillChallengeList() {
  KvStore& store = save().Store();
  for (int level = 0; level < kLevels; ++level) {
    int passed = 0;
    // Looks up every stage, 5 × 100 = 500 reads in all, and does not stop at a gap: with stages 1
    // and 3 passed but not 2, the count is 2.
    for (int stage = 1; stage <= kMaxStagesCounted; ++stage)
      if (store.GetInt(StagePassKey(level, stage), 0) == 1) ++passed;
    const std::string row = "bg/list_2/row_level_" + std::to_string(level);
    SetText(row + "/text_name", GameData::str_challengeLevel[level]);
    SetText(row + "/text_value", "已通过 " + std::to_string(passed) + " 关");
  }
  const int level = store.GetInt(keys::kChallengeHighestLevel, 0);
  const int stage = store.GetInt(keys::kChallengeHighestStage, 0);
  // Stages count from 1, so a stored 0 means nothing was passed yet; level cannot tell, as 0 is a
  // real level. The clamp keeps a stored level inside the name table.
  SetText("bg/list_2/row_highest/text_value",
          stage <= 0 ? "尚未通关"
                     : GameData::str_challengeLevel[std::clamp(level, 0, kLevels - 1)] + " 第" +
                           std::to_string(stage) + "关");
}

}  // namespace gomoku
