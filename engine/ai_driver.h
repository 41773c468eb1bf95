// AiDriver: runs the search AI on a worker thread for the match and watches
// its thinking time from the main thread.
//
//   Request ........ threadStart (the main thread copies everything the
//                    worker reads, then launches it)
//   Worker ......... AIPlay (the search, on the driver's own engine)
//   Watch .......... updataNowPlayTime (one tick of the 33 ms AI timer: the
//                    time limit, the quick-AI fallback, the hand-over)
//   Stopping ....... Cancel (stop and wait for the worker)
//
// Threads. The worker searches on the driver's search engine, never on the
// match's engine, so the main thread's judge, forbidden marks and quick AI
// never share a position with it. While the worker runs the main thread
// touches the search engine only through its atomic flags (the time-out, the
// stop request, the published best move); everything else it reads or writes
// there happens before the launch or after the join. The worker writes only
// its answer fields and its "finished" flag, never the stop flags.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "engine/board.h"
#include "engine/game_info.h"
#include "engine/quick_ai.h"

namespace gomoku {

// Ticks of the AI timer before the time-out (3600 x 33 ms, about two minutes),
// and the ticks after it at which the search is stopped and the fallback plays.
inline constexpr int kAIThinkTimeMax = 3600;
inline constexpr int kTimeOutStopTicks = 6;
inline constexpr int kTimeOutFallbackTicks = 18;
inline constexpr int kAITimerMs = 33;

// What the worker needs to know, copied by the main thread at the request.
struct AiRequest {
  POSFORMAT record;
  // The level, rule and budgets of the search (the quick AI reads the level).
  SearchLimits limits;
  bool playerIsBlack = true;  // the AI plays the other colour
};

// A move handed to the match.
struct AiAnswer {
  uint64_t id = 0;  // the request it answers
  int x = 0;
  int y = 0;
  bool fallback = false;  // chosen by the quick AI instead of the search
};

class AiDriver {
 public:
  // engine: the match's engine (record, quick board, judge); the fallback's
  // quick AI works on it, on the main thread.
  AiDriver(GameInfo& engine, uint32_t seed);
  ~AiDriver();
  AiDriver(const AiDriver&) = delete;
  AiDriver& operator=(const AiDriver&) = delete;

  // The application's stop flag (GameSave's g_bIsPlayerExit): a set flag
  // ends the search and the watch.
  void SetExitFlag(std::atomic<bool>* flag);

  // Starts the worker for request and returns the request's id. A worker
  // still running from an earlier request is stopped and waited for first.
  uint64_t threadStart(const AiRequest& request);

  // One tick of the AI timer. The answer once it is due; nothing while the
  // search goes on. After an answer, or when the stop flag is set, the
  // request is over (Active() false) and the timer should stop.
  std::optional<AiAnswer> updataNowPlayTime();

  // Stops the worker and waits for it; the request ends without an answer.
  void Cancel();

  // A request is waiting for its answer.
  bool Active() const { return m_bActive; }
  // The worker thread is still running (it may be unwinding after a stop).
  bool WorkerRunning() const { return m_bWorkerBusy.load(std::memory_order_acquire); }
  // The search engine; touch it only while no worker runs.
  GameInfo& SearchEngine() { return *search_; }

  // Allocation for the search tables (tests make set-up fail with it).
  void SetTableAllocator(GameInfo::TableAllocator allocate);

  // --- Hand-over fields ------------------------------------------------------
  std::atomic<bool> m_bIsAIStart{false};     // a search request is running
  std::atomic<bool> m_bIsThreadOver{false};  // the answer is in m_nAIPutX/Y
  std::atomic<int> m_nAIPutX{0};
  std::atomic<int> m_nAIPutY{0};
  std::atomic<bool> m_bTimeTooLongReset{false};  // timed out: the worker's answer is ignored
  // The worker found no move (no memory for the tables, or no move given):
  // the watch answers with the quick AI at once.
  std::atomic<bool> m_bSearchFailed{false};
  // Ticks of the AI timer in this request, and the limit.
  int m_nAIThinkTime = 0;
  int m_nAIThinkTimeMax = kAIThinkTimeMax;

 private:
  void AIPlay();
  void JoinWorker();
  // The quick AI's choice for the match's record, or a random empty point.
  int FallbackPoint();
  bool Exiting() const;

  GameInfo& engine_;
  std::unique_ptr<GameInfo> search_;
  QuickAi quick_;
  std::mt19937 m_rng;
  std::atomic<bool> m_bOwnExit{false};
  std::atomic<bool>* m_pExitFlag = &m_bOwnExit;
  AiRequest m_request;
  uint64_t m_nRequestId = 0;
  bool m_bActive = false;
  bool m_bFallbackDone = false;
  // Who wrote the answer: 0 nobody yet, 1 the worker, 2 the fallback.
  std::atomic<int> m_nAnswerOwner{0};
  std::atomic<bool> m_bWorkerBusy{false};
  std::thread tempTask;
};

}  // namespace gomoku
