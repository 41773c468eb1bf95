// The match's AI opponent over the engine. The quick AI answers at once on the
// frame thread. The search levels run on the AI driver's worker; a 33 ms
// timer on the frame clock watches the thinking time and hands the answer
// over (or the quick AI's choice once the time limit has passed).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/ai_driver.h"
#include "engine/game_info.h"
#include "engine/quick_ai.h"
#include "match/game_data.h"
#include "match/match_ai.h"
#include "match/match_session.h"
#include "persistence/game_save.h"
#include "shell/delay_owner.h"

namespace gomoku {

// The quick AI's view of a match: level, the player's colour, the stone
// waiting for confirmation and the mistake rates of the easy levels.
QuickAiSettings QuickAiSettingsOf(const MatchSession& session, const GameData& data,
                                  const GameSave& save);

class EngineMatchAi : public MatchAi {
 public:
  // settings() gives the quick AI's view of the match at the moment of a
  // request (level, the player's colour, the pending point, mistake rates).
  // exitFlag is the application's stop flag (may be null).
  EngineMatchAi(GameInfo& engine, std::function<QuickAiSettings()> settings, uint32_t seed,
                std::atomic<bool>* exitFlag = nullptr);
  ~EngineMatchAi() override;

  void RequestMove(Kind kind, std::function<void(int x, int y)> answer) override;
  void Cancel() override;

  // The worker and its watch, for tests and the screens.
  AiDriver& Driver() { return driver_; }
  // The AI timer is running.
  bool Watching() const { return m_hAiTimer && !m_hAiTimer->IsEnded(); }

 private:
  void StopTimer();

  GameInfo& engine_;
  std::function<QuickAiSettings()> settings_;
  QuickAi quick_;
  AiDriver driver_;
  std::function<void(int x, int y)> m_fnAnswer;
  uint64_t m_nRequestId = 0;
  DelayHandle m_hAiTimer;
  DelayOwner delays_;  // last: stopped before the members its calls use
};

}  // namespace gomoku
