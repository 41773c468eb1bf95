/*
 * Answers a record with a move from the alpha-beta search or the quick AI, each working on its own
 * GameInfo. Choose tries the search at the upper levels and turns to ChooseQuick when the search's
 * answer is off the board or already taken.
 */
#include "engine/level_player.h"

namespace gomoku {

// quick_ is constructed from board_, so board_ must stay declared before it.
LevelPlayer::LevelPlayer(int level, bool forbid, uint32_t seed)
    : m_nLevel(level < 0 ? 0 : (level > 4 ? 4 : level)),
      m_bForbid(forbid),
      m_nSeed(seed),
      quick_(board_, seed) {
  board_.SetForbid(forbid);
}

GameInfo& LevelPlayer::SearchEngine() {
  if (!search_) {
    search_ = std::make_unique<GameInfo>();
    // Choose sets no limits itself, so a new engine must get them here.
    search_->PrepareSearch(SearchLimits::ForLevel(m_nLevel, m_bForbid));
    search_->SeedOpening(m_nSeed * 2654435761u + 1u);
  }
  return *search_;
}

void LevelPlayer::PrepareSearch() {
  SearchEngine().PrepareSearch(SearchLimits::ForLevel(m_nLevel, m_bForbid));
}

int LevelPlayer::ChooseQuick(const POSFORMAT& record) {
  if (!board_.LoadMatchRecord(record)) return PASS;
  QuickAiSettings s;
  s.level = m_nLevel;
  s.playerIsBlack = getSIDE(record.num) == White;
  return quick_.lowLevelAI(s);
}

int LevelPlayer::Choose(const POSFORMAT& record) {
  if (record.num >= kBoardPoints) return PASS;
  if (!IsSearchLevel(m_nLevel) || record.num > kSearchMoveLimit) return ChooseQuick(record);
  const int p = SearchEngine().XlSearch(record);
  if (PosInBoard(p)) {
    bool free = true;
    for (int i = 0; i < record.num; ++i) free &= record.pos[i] != p;
    if (free) return p;
  }
  return ChooseQuick(record);
}

}  // namespace gomoku
