#include "match/engine_match_ai.h"

#include "engine/engine_log.h"

namespace gomoku {

QuickAiSettings QuickAiSettingsOf(const MatchSession& session, const GameData& data,
                                  const GameSave& save) {
  QuickAiSettings s;
  s.level = data.m_nAILevel;
  s.playerIsBlack = session.m_bIsFirst;
  s.pendingPoint = session.m_nWillChessPt;
  s.mistake0 = save.AILevel0Mistak;
  s.mistake1 = save.AILevel1Mistak;
  return s;
}

EngineMatchAi::EngineMatchAi(GameInfo& engine, std::function<QuickAiSettings()> settings,
                             uint32_t seed)
    : engine_(engine), settings_(std::move(settings)), quick_(engine, seed) {}

void EngineMatchAi::RequestMove(Kind kind, std::function<void(int x, int y)> answer) {
  if (kind == Kind::kSearch) {
    // The search needs its tables; without them the quick AI's move is played,
    // so the match goes on.
    engine_.XlInitialize();
    if (!engine_._initialized) EngineLog("Not enough memory.");
  }
  const int p = quick_.lowLevelAI(settings_());
  if (p == PASS || !answer) return;
  answer(POSX(p), POSY(p));
}

}  // namespace gomoku
