/*
 * Answers a move request in one of two ways: the quick AI calls back before RequestMove returns,
 * while a search is started on the driver and its result collected by a repeating timer. Each
 * request first cancels the previous one, so at most one stored callback waits for a result. The
 * request id ties a result to the request that asked for it, and the timer stops itself once the
 * driver is no longer active.
 */
#include "match/engine_match_ai.h"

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
                             uint32_t seed, std::atomic<bool>* exitFlag)
    : engine_(engine), settings_(std::move(settings)), quick_(engine, seed), driver_(engine, seed) {
  driver_.SetExitFlag(exitFlag);
}

EngineMatchAi::~EngineMatchAi() { Cancel(); }

void EngineMatchAi::RequestMove(Kind kind, std::function<void(int x, int y)> answer) {
  Cancel();
  const QuickAiSettings s = settings_();
  if (kind == Kind::kQuick) {
    const int p = quick_.lowLevelAI(s);
    if (p == PASS || !answer) return;
    answer(POSX(p), POSY(p));
    return;
  }

  // The search: the worker gets a copy of everything it reads.
  AiRequest request;
  request.record = engine_.Record();
  request.limits = SearchLimits::ForLevel(s.level, engine_.IsForbid());
  request.playerIsBlack = s.playerIsBlack;
  m_fnAnswer = std::move(answer);
  m_nRequestId = driver_.threadStart(request);
  m_hAiTimer = delays_.Interval(kAITimerMs, [this] {
    const auto result = driver_.updataNowPlayTime();
    if (!driver_.Active()) StopTimer();
    if (!result || result->id != m_nRequestId) return;
    // The callback is moved out and the member cleared before the call, because the answer may
    // lead straight to another RequestMove, which would overwrite m_fnAnswer.
    auto answerFn = std::move(m_fnAnswer);
    m_fnAnswer = nullptr;
    if (answerFn) answerFn(result->x, result->y);
  });
}

void EngineMatchAi::StopTimer() {
  delays_.Stop(m_hAiTimer);
  m_hAiTimer.reset();
}

void EngineMatchAi::Cancel() {
  StopTimer();
  driver_.Cancel();
  m_fnAnswer = nullptr;
  m_nRequestId = 0;
}

}  // namespace gomoku
