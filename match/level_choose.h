// The AI level chooser's logic: five level buttons that start a match against
// the AI, and the rate-to-unlock locks on levels 2 to 4.
#pragma once

#include <functional>
#include <string>

#include "match/game_data.h"
#include "persistence/game_save.h"
#include "shell/match_setup.h"

namespace gomoku {

class LevelChooseLogic {
 public:
  // What a level button leads to.
  struct Choice {
    std::string page;  // "GamePage" or "RatePage"
    int notice = 0;    // the rating page's notice (2: unlock levels)
    MatchSetup setup;  // the match "GamePage" opens with
  };

  // allowRating: the ads facade's own check whether a store-rating prompt
  // may be shown. The locks are decided once, at creation.
  LevelChooseLogic(GameSave& save, bool allowRating);

  // "btn_level_0" .. "btn_level_4". A level outside 0..4 is clamped.
  Choice ChooseLevel(int level);
  // Hides the three locks (after the player rated the game).
  void unlockSelect() { m_bLocked = false; }
  bool LocksShown() const { return m_bLocked; }

 private:
  bool m_bLocked = false;
};

}  // namespace gomoku
