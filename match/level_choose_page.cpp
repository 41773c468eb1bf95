/*
 * Connects the level buttons to the chooser logic and opens the page that the logic names, with a
 * rating notice or a match setup as its argument. The gold display follows the save's refresh
 * event from Start until the page closes or is destroyed.
 */
#include "match/level_choose_page.h"

#include <string>

#include "match/game_data.h"
#include "shell/rate_notice.h"
#include "shell/ui_manager.h"

namespace gomoku {

LevelChoosePage* LevelChoosePage::Instance = nullptr;

void LevelChoosePage::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<LevelChoosePage>(context);
  });
}

LevelChoosePage::LevelChoosePage(const PageContext& context) : Page(context) { Instance = this; }

LevelChoosePage::~LevelChoosePage() {
  // Another page may have taken over Instance by now, so only this page's own pointer is cleared.
  if (Instance == this) Instance = nullptr;
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
}

void LevelChoosePage::Start() {
  GameSave& save = this->save();
  logic_ = std::make_unique<LevelChooseLogic>(save, ui().AllowRating());
  for (int level = 0; level < 5; ++level) {
    const std::string button = "btn_level_" + std::to_string(level);
    OnClick(button, [this, level] { ChooseLevel(level); });
    SetText(button + "/text_title", GameData::str_gameLevel[level]);
    if (level >= 2)
      if (Node* lock = node().Find(button + "/spr_lock")) lock->visible = logic_->LocksShown();
  }
  OnClick("btn_go_back", [this] { Close(); });
  refreshGold();
  gold_token_ = save.RefreshGoldDisplays.Subscribe([this] { refreshGold(); });
  // A non-null source also records that the subscription exists, which is what Close and the
  // destructor test.
  gold_source_ = &save;
}

void LevelChoosePage::Close() {
  if (Instance == this) Instance = nullptr;
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
  // Clearing the source keeps the destructor from unsubscribing the same token a second time.
  gold_source_ = nullptr;
  Page::Close();
}

void LevelChoosePage::ChooseLevel(int level) {
  const LevelChooseLogic::Choice choice = logic_->ChooseLevel(level);
  if (choice.page == "RatePage") {
    ui().GetUI(choice.page, 0, RateNotice{choice.notice});
  } else {
    ui().GetUI(choice.page, 0, choice.setup);
  }
}

void LevelChoosePage::unlockSelect() {
  logic_->unlockSelect();
  for (int level = 2; level < 5; ++level)
    if (Node* lock = node().Find("btn_level_" + std::to_string(level) + "/spr_lock"))
      lock->visible = false;
}

void LevelChoosePage::refreshGold() {
  SetText("goldTextBg/playerGold", std::to_string(ui().save().simulateGold.Get()));
}

}  // namespace gomoku
