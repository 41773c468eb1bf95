/*
 * Runs the search for one move on its own thread, ends it at a deadline or on request, and picks a
 * playable move from what the engines propose. Start launches the worker, which starts a second
 * thread to watch the clock; that thread and Finish both end a search through Stop. Finish must
 * join a worker before the next Start. The engine pointer is shared under stopMutex_ and is set
 * only while a search may be stopped.
 */
#include "brain/thinker.h"

#include <algorithm>
#include <condition_variable>

#include "brain/protocol.h"
#include "engine/level_player.h"

namespace gomoku {

// ---------------------------------------------------------------------------
// Thinker

Thinker::~Thinker() { Finish(true, true); }

void Thinker::Start(GameInfo* engine, const MoveTime& time, Search search, Answer answer) {
  {
    std::lock_guard lock(stopMutex_);
    stoppable_ = engine;
  }
  stopRequested_ = false;
  quiet_ = false;
  workerDone_ = false;
  // The engine and the flags are set before the thread exists, so the new worker cannot see the
  // last move's values. Assigning over a thread not yet joined would terminate the program.
  worker_ = std::thread([this, deadline = time.watch, search = std::move(search),
                         answer = std::move(answer)] { Work(deadline, search, answer); });
}

void Thinker::Finish(bool stop, bool quiet) {
  if (!worker_.joinable()) return;
  // quiet_ is raised before the stop, so a worker that the stop wakes already finds it set when it
  // comes to answer.
  if (quiet) quiet_ = true;
  if (stop && !workerDone_) Stop();
  worker_.join();
  quiet_ = false;
}

void Thinker::Stop() {
  stopRequested_ = true;
  std::lock_guard lock(stopMutex_);
  if (stoppable_) {
    stoppable_->SignalTimeOut();
    stoppable_->RequestStop();
  }
}

void Thinker::Work(Clock::time_point deadline, const Search& search, const Answer& answer) {
  // 1. The deadline watch.
  std::mutex mutex;
  std::condition_variable cv;
  bool searched = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    // The predicate covers a search that ended before this wait began, as well as spurious
    // wake-ups. wait_until returns false only when the deadline has passed with the search still
    // running.
    if (!cv.wait_until(lock, deadline, [&] { return searched; })) Stop();
  });

  // 2. The search.
  const Clock::time_point start = Clock::now();
  const std::vector<int> candidates = search();
  const Clock::duration took = Clock::now() - start;
  {
    // Setting the flag under the mutex keeps the notification from falling between the watch's
    // check and its wait, which would hold up the join until the deadline.
    std::lock_guard lock(mutex);
    searched = true;
  }
  cv.notify_all();
  watch.join();
  {
    // From here a late Stop finds no engine, so it cannot disturb the one the answer may still
    // use.
    std::lock_guard lock(stopMutex_);
    stoppable_ = nullptr;
  }

  // 3. The answer.
  answer(candidates, took);
  workerDone_.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------
// MoveAnswer

MoveAnswer::MoveAnswer(uint32_t seed)
    : judge_(std::make_unique<GameInfo>()),
      quickBoard_(std::make_unique<GameInfo>()),
      quick_(std::make_unique<QuickAi>(*quickBoard_, seed)) {}

int MoveAnswer::QuickMove(const POSFORMAT& record, bool forbid, int level) {
  quickBoard_->SetForbid(forbid);
  if (!quickBoard_->LoadMatchRecord(record)) return PASS;
  QuickAiSettings s;
  s.level = level;
  // The quick AI moves for the side to move, so the player is the other colour: Black when White
  // is to move.
  s.playerIsBlack = getSIDE(record.num) == White;
  return quick_->lowLevelAI(s);
}

std::vector<int> MoveAnswer::ForbiddenPoints(const POSFORMAT& record, bool forbid) {
  std::vector<int> points;
  if (!forbid || getSIDE(record.num) != Black) return points;
  judge_->SetForbid(true);
  if (!judge_->XlLoadPosFormat(record)) return points;
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x)
      if (judge_->XlIsF(MAKEPOS(x, y))) points.push_back(MAKEPOS(x, y));
  return points;
}

int MoveAnswer::Choose(const POSFORMAT& record, bool forbid, int level,
                       const std::vector<int>& candidates) {
  // 1. Usable: an empty point, for Black under the rule not a forbidden one.
  const std::vector<int> forbidden = ForbiddenPoints(record, forbid);
  auto usable = [&](int p) {
    return PosInBoard(p) && !Occupied(record, p) &&
           std::find(forbidden.begin(), forbidden.end(), p) == forbidden.end();
  };
  for (int p : candidates)
    if (usable(p)) return p;

  // 2. The quick AI at the level (level 4 in the time mode).
  const int quick = QuickMove(record, forbid, level < 0 ? 4 : level);
  if (usable(quick)) return quick;

  // 3. Any empty point, nearest the centre first; a forbidden one only when
  // nothing else is left.
  int best = PASS, bestForbidden = PASS, bestDistance = 1 << 30, bestForbiddenDistance = 1 << 30;
  for (int y = 0; y < BW; ++y) {
    for (int x = 0; x < BW; ++x) {
      const int p = MAKEPOS(x, y);
      if (Occupied(record, p)) continue;
      const int d = (x - 7) * (x - 7) + (y - 7) * (y - 7);
      if (usable(p)) {
        // The strict comparison keeps the first point found at equal distance: with only 7,7 taken
        // and no point forbidden, the scan settles on 7,6.
        if (d < bestDistance) best = p, bestDistance = d;
      } else if (d < bestForbiddenDistance) {
        bestForbidden = p, bestForbiddenDistance = d;
      }
    }
  }
  return best != PASS ? best : bestForbidden;
}

}  // namespace gomoku
