#include "engine/ai_driver.h"

#include <string>
#include <vector>

#include "engine/engine_log.h"

namespace gomoku {

AiDriver::AiDriver(GameInfo& engine, uint32_t seed)
    : engine_(engine), search_(std::make_unique<GameInfo>()), quick_(engine, seed), m_rng(seed) {
  search_->SeedOpening(seed * 2654435761u + 7u);
}

AiDriver::~AiDriver() { Cancel(); }

void AiDriver::SetExitFlag(std::atomic<bool>* flag) {
  JoinWorker();
  m_pExitFlag = flag ? flag : &m_bOwnExit;
  search_->SetExitFlag(m_pExitFlag);
}

void AiDriver::SetTableAllocator(GameInfo::TableAllocator allocate) {
  JoinWorker();
  search_->SetTableAllocator(std::move(allocate));
}

bool AiDriver::Exiting() const { return m_pExitFlag->load(std::memory_order_relaxed); }

void AiDriver::JoinWorker() {
  if (!tempTask.joinable()) return;
  if (WorkerRunning()) search_->RequestStop();
  tempTask.join();
}

// ---------------------------------------------------------------------------
// The request and the worker

uint64_t AiDriver::threadStart(const AiRequest& request) {
  // One worker at a time: an earlier one is stopped and waited for.
  JoinWorker();

  // Everything the worker reads is written now, before it starts.
  m_request = request;
  GameInfo& s = *search_;
  s.PrepareSearch(request.limits);
  m_bIsThreadOver = false;
  m_bTimeTooLongReset = false;
  m_bSearchFailed = false;
  m_nAnswerOwner = 0;
  m_nAIThinkTime = 0;
  m_bFallbackDone = false;
  m_bIsAIStart = true;
  m_bActive = true;
  const uint64_t id = ++m_nRequestId;

  m_bWorkerBusy.store(true, std::memory_order_release);
  tempTask = std::thread([this] { AIPlay(); });
  return id;
}

void AiDriver::AIPlay() {
  GameInfo& s = *search_;
  // 1. The tables.
  EngineLog("HelloWorld::AIPlay() is go");
  if (!s.Initialized()) s.XlInitialize();
  if (!s.Initialized()) {
    EngineLog("Not enough memory.");
    if (!s.Exiting()) m_bSearchFailed = true;
  } else {
    // 2, 3. The search on the copied record.
    const int p = s.XlSearch(m_request.record);

    // 4. The answer: only a point that is empty in the record, and only when
    // the time-out has not taken over.
    bool empty = PosInBoard(p);
    for (int i = 0; empty && i < m_request.record.num; ++i) empty = m_request.record.pos[i] != p;
    if (m_bTimeTooLongReset || s.Exiting()) {
      // stopped: no answer
    } else if (!empty) {
      m_bSearchFailed = true;
    } else {
      int none = 0;
      if (m_nAnswerOwner.compare_exchange_strong(none, 1)) {
        EngineLog("XlSearch x:" + std::to_string(POSX(p)) + ",y:" + std::to_string(POSY(p)));
        m_nAIPutX = POSX(p);
        m_nAIPutY = POSY(p);
        if (!Exiting()) m_bIsThreadOver.store(true, std::memory_order_release);
      }
    }
  }
  // Last act: the main thread may now touch the search engine.
  m_bWorkerBusy.store(false, std::memory_order_release);
}

// ---------------------------------------------------------------------------
// The watch

int AiDriver::FallbackPoint() {
  QuickAiSettings settings;
  settings.level = m_request.limits.level;
  settings.playerIsBlack = m_request.playerIsBlack;
  quick_.SetSettings(settings);
  engine_.XlReset();
  std::vector<QuickAi::position> best = quick_.search_depth(engine_.Record().num, quick_.AiColor());
  std::erase_if(best, [&](const QuickAi::position& c) {
    return engine_.MapCell(MAKEPOS(c.x, c.y)) != EmptyPoint;
  });
  if (!best.empty()) {
    const auto& c = best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(m_rng)];
    return MAKEPOS(c.x, c.y);
  }
  std::vector<int> empty;
  for (int p = 0; p < kPackedPoints; ++p)
    if (PosInBoard(p) && engine_.MapCell(p) == EmptyPoint) empty.push_back(p);
  if (empty.empty()) return PASS;
  return empty[std::uniform_int_distribution<size_t>(0, empty.size() - 1)(m_rng)];
}

std::optional<AiAnswer> AiDriver::updataNowPlayTime() {
  if (!m_bActive) return std::nullopt;
  // 1. The player left: the request ends, the worker unwinds on its own.
  if (Exiting()) {
    m_bActive = false;
    m_bIsAIStart = false;
    search_->RequestStop();
    return std::nullopt;
  }

  // 2. The time limit.
  ++m_nAIThinkTime;
  auto fallback = [&] {
    m_bFallbackDone = true;
    int none = 0;
    if (!m_nAnswerOwner.compare_exchange_strong(none, 2)) return;  // the worker answered
    const int p = FallbackPoint();
    if (p == PASS) return;
    m_nAIPutX = POSX(p);
    m_nAIPutY = POSY(p);
    EngineLog("think time out,change low ai get put x is " + std::to_string(POSX(p)) +
              ",put y is " + std::to_string(POSY(p)));
    m_bIsThreadOver.store(true, std::memory_order_release);
  };
  if (m_bSearchFailed && !m_bFallbackDone) fallback();
  if (m_bIsAIStart && m_nAIThinkTime > m_nAIThinkTimeMax) {
    if (m_nAIThinkTime >= m_nAIThinkTimeMax + kTimeOutStopTicks) {
      m_bTimeTooLongReset = true;
      search_->SignalTimeOut();
      search_->RequestStop();
    }
    if (m_nAIThinkTime >= m_nAIThinkTimeMax + kTimeOutFallbackTicks && !m_bFallbackDone) fallback();
    if (!m_bFallbackDone) return std::nullopt;
  }

  // 3. The hand-over.
  if (m_nAIThinkTime > 2 && m_bIsThreadOver.load(std::memory_order_acquire) && m_bIsAIStart) {
    AiAnswer answer;
    answer.id = m_nRequestId;
    answer.x = m_nAIPutX;
    answer.y = m_nAIPutY;
    answer.fallback = m_nAnswerOwner == 2;
    // Never hand over a point the match's board already holds.
    if (engine_.MapCell(MAKEPOS(answer.x, answer.y)) != EmptyPoint) {
      const int p = FallbackPoint();
      if (p == PASS) {  // a full board: nothing to play, the request ends
        Cancel();
        return std::nullopt;
      }
      answer.x = POSX(p);
      answer.y = POSY(p);
      answer.fallback = true;
    }
    m_bTimeTooLongReset = false;
    m_bIsAIStart = false;
    m_bIsThreadOver = false;
    m_bActive = false;
    EngineLog("ai think " + std::to_string(m_nAIThinkTime));
    return answer;
  }
  return std::nullopt;
}

void AiDriver::Cancel() {
  JoinWorker();
  m_bActive = false;
  m_bIsAIStart = false;
  m_bIsThreadOver = false;
  m_bTimeTooLongReset = false;
  m_bSearchFailed = false;
}

}  // namespace gomoku
