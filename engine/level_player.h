// LevelPlayer: the game's AI at one of its five levels, as a move chooser for
// any record. The referee and the engine program use it; the match has its
// own driver (the worker, the thinking-time watch), which runs the same
// engines.
//
//   Levels 0-2 ..... the quick AI, with the easy levels' mistakes
//   Levels 3-4 ..... the alpha-beta search (the quick AI beyond
//                    kSearchMoveLimit stones, or when the search gives no move)
#pragma once

#include <cstdint>
#include <memory>

#include "engine/board.h"
#include "engine/game_info.h"
#include "engine/quick_ai.h"

namespace gomoku {

class LevelPlayer {
 public:
  LevelPlayer(int level, bool forbid, uint32_t seed);

  int Level() const { return m_nLevel; }
  // The chosen packed point for the side to move of record; PASS when the
  // board is full or the record cannot be played on.
  int Choose(const POSFORMAT& record);
  // The search engine of the upper levels (created on first use).
  GameInfo& SearchEngine();
  // Readies the search engine for the next move: the level's limits, and
  // no stop or time-out left from the last. Choose does not: whoever may
  // stop the search from another thread calls this before starting it.
  void PrepareSearch();

 private:
  int ChooseQuick(const POSFORMAT& record);

  int m_nLevel;
  bool m_bForbid;
  uint32_t m_nSeed;
  GameInfo board_;  // the quick AI's record and boards
  QuickAi quick_;
  std::unique_ptr<GameInfo> search_;
};

}  // namespace gomoku
