/*
 * Gathers the match layer's page registrations in one call, so that the page manager can later
 * create these pages by name.
 */
#include "match/match_pages.h"

#include "match/challenge_page.h"
#include "match/game_page.h"
#include "match/level_choose_page.h"
#include "match/over_page.h"
#include "match/record_page.h"
#include "match/rule_pictures_page.h"

namespace gomoku {

void RegisterMatchPages() {
  GamePage::Register();
  LevelChoosePage::Register();
  OverPage::Register();
  MyGameResult::Register();
  RulePicturesPage::Register();
  ChallengePage::Register();
}

}  // namespace gomoku
