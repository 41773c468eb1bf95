// LevelChoose: the AI level chooser page over LevelChooseLogic. Five level
// buttons "btn_level_0".."btn_level_4" (with their titles), the locks
// "btn_level_<n>/spr_lock" on levels 2..4, "btn_go_back", and the player's
// gold in "goldTextBg/playerGold".
#pragma once

#include <memory>

#include "match/level_choose.h"
#include "persistence/event.h"
#include "persistence/game_save.h"
#include "shell/page.h"

namespace gomoku {

class LevelChoosePage : public Page {
 public:
  static constexpr const char* kName = "LevelChoose";
  static LevelChoosePage* Instance;
  static void Register();

  explicit LevelChoosePage(const PageContext& context);
  ~LevelChoosePage() override;
  void Start() override;
  void Close() override;

  void ChooseLevel(int level);
  // Hides the three locks (after the player rated the game).
  void unlockSelect();
  void refreshGold();

 private:
  std::unique_ptr<LevelChooseLogic> logic_;
  GameSave* gold_source_ = nullptr;
  Event::Token gold_token_ = 0;
};

}  // namespace gomoku
