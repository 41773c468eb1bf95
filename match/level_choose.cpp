#include "match/level_choose.h"

#include <algorithm>

#include "persistence/store_keys.h"

namespace gomoku {

LevelChooseLogic::LevelChooseLogic(GameData& data, GameSave& save,
                                   std::function<bool()> adsAllowRating)
    : data_(data) {
  m_bLocked = adsAllowRating && adsAllowRating() && save.QXIType == 3 &&
              save.Store().GetInt(keys::kRate, 0) == 0 && save.QXVersion != GameSave::AppVersion();
}

LevelChooseLogic::Choice LevelChooseLogic::ChooseLevel(int level) {
  level = std::clamp(level, 0, 4);
  if (m_bLocked && level >= 2) return {"RatePage", 2};
  data_.m_nGameState = kStatePlayingAI;
  data_.m_nLastState = kStatePlayingAI;
  data_.nGameMode = kModeAI;
  data_.m_nAILevel = level;
  return {"GamePage", 0};
}

}  // namespace gomoku
