/*
 * Decides once, from the saved rating state, whether the upper levels are locked, then turns a
 * chosen level into either the rating page or a match setup.
 */
#include "match/level_choose.h"

#include <algorithm>

#include "persistence/store_keys.h"

namespace gomoku {

LevelChooseLogic::LevelChooseLogic(GameSave& save, bool allowRating) {
  m_bLocked = allowRating && save.QXIType == 3 && save.Store().GetInt(keys::kRate, 0) == 0 &&
              save.QXVersion != GameSave::AppVersion();
}

LevelChooseLogic::Choice LevelChooseLogic::ChooseLevel(int level) {
  level = std::clamp(level, 0, 4);
  if (m_bLocked && level >= 2) return {"RatePage", 2};
  return {"GamePage", 0, MatchSetup::VersusAi(level)};
}

}  // namespace gomoku
