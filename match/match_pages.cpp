#include "match/match_pages.h"

#include "match/game_page.h"
#include "match/level_choose_page.h"

namespace gomoku {

void RegisterMatchPages() {
  GamePage::Register();
  LevelChoosePage::Register();
}

}  // namespace gomoku
