// Thinking about one move of the brain: a worker thread that searches under a
// deadline and then answers, and the answer itself when the search gives none
// that can be played.
//
//   Thinker .......... Start (the worker and its deadline watch at the move's
//                      MoveTime), Finish (wait, optionally stopping the search
//                      and dropping the answer), Stop (from any thread),
//                      StopRequested, Quiet
//   MoveAnswer ....... Choose (the first usable candidate, else the quick AI's
//                      move, else any empty point), ForbiddenPoints
//
// Threads. The thread that calls Start owns the Thinker; the worker runs the
// search and then the answer, and owns whatever they touch until Finish has
// joined it. Stop may come from any thread: it sets the stop flag and the
// time-out and stop request of the engine being searched (under a mutex, as
// the worker clears that engine when its search ends). The deadline watch is
// a second thread of the worker that calls Stop at the deadline.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "brain/time_budget.h"
#include "engine/board.h"
#include "engine/game_info.h"
#include "engine/quick_ai.h"

namespace gomoku {

class Thinker {
 public:
  using Clock = std::chrono::steady_clock;
  // The engines' moves in order of preference (any may be PASS or unusable).
  using Search = std::function<std::vector<int>()>;
  // Runs after the search, with the deadline watch gone.
  using Answer = std::function<void(const std::vector<int>& candidates, Clock::duration took)>;

  Thinker() = default;
  // Stops a search without answering and waits for it.
  ~Thinker();
  Thinker(const Thinker&) = delete;
  Thinker& operator=(const Thinker&) = delete;

  // Starts the worker: search until done or stopped (at the move's watch
  // deadline, time.watch, at the latest), then answer. engine is the one the
  // search works on, already made ready by its PrepareSearch; null when
  // nothing searches. No worker may be running.
  void Start(GameInfo* engine, const MoveTime& time, Search search, Answer answer);
  // Waits for the worker, if any; with stop its search is stopped first, with
  // quiet the answer is told to stay unsaid (see Quiet).
  void Finish(bool stop, bool quiet);
  // Stops the search being run (any thread).
  void Stop();
  // The search of this move was stopped (by Finish, Stop or the deadline).
  bool StopRequested() const { return stopRequested_; }
  // The answer is not to be written.
  bool Quiet() const { return quiet_; }

 private:
  void Work(Clock::time_point deadline, const Search& search, const Answer& answer);

  std::thread worker_;
  std::atomic<bool> workerDone_{true};
  std::mutex stopMutex_;
  GameInfo* stoppable_ = nullptr;  // the engine the running search works on; under stopMutex_
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> quiet_{false};
};

// The move the brain answers, with boards of its own for rule questions and
// the quick AI. Used by one thread at a time.
class MoveAnswer {
 public:
  // seed seeds the quick AI.
  explicit MoveAnswer(uint32_t seed);

  // The first usable candidate (an empty point, for Black under the forbidden
  // rule not a forbidden one), else the quick AI's move at level (-1, the time
  // mode: level 4), else any empty point, nearest the centre first; a
  // forbidden one only when nothing else is left. PASS on a full board.
  int Choose(const POSFORMAT& record, bool forbid, int level, const std::vector<int>& candidates);
  // Forbidden points of Black in the record's position (empty when White is to move).
  std::vector<int> ForbiddenPoints(const POSFORMAT& record, bool forbid);

 private:
  int QuickMove(const POSFORMAT& record, bool forbid, int level);

  std::unique_ptr<GameInfo> judge_;
  std::unique_ptr<GameInfo> quickBoard_;
  std::unique_ptr<QuickAi> quick_;
};

}  // namespace gomoku
