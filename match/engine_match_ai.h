// The match's AI opponent over the engine: the quick AI answers at once on the
// frame thread. The search levels set up the search tables and, until the
// search driver runs them on its worker, also play the quick AI's move.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/game_info.h"
#include "engine/quick_ai.h"
#include "match/game_data.h"
#include "match/match_ai.h"
#include "match/match_session.h"
#include "persistence/game_save.h"

namespace gomoku {

// The quick AI's view of a match: level, the player's colour, the stone
// waiting for confirmation and the mistake rates of the easy levels.
QuickAiSettings QuickAiSettingsOf(const MatchSession& session, const GameData& data,
                                  const GameSave& save);

class EngineMatchAi : public MatchAi {
 public:
  // settings() gives the quick AI's view of the match at the moment of a
  // request (level, the player's colour, the pending point, mistake rates).
  EngineMatchAi(GameInfo& engine, std::function<QuickAiSettings()> settings, uint32_t seed);

  void RequestMove(Kind kind, std::function<void(int x, int y)> answer) override;
  void Cancel() override {}

 private:
  GameInfo& engine_;
  std::function<QuickAiSettings()> settings_;
  QuickAi quick_;
};

}  // namespace gomoku
