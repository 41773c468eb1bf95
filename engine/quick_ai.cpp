#include "engine/quick_ai.h"

#include <algorithm>
#include <climits>

#include "engine/engine_log.h"

namespace gomoku {

namespace {

// Chances in percent of playing the runner-up when the remote parameter is 0.
constexpr int kDefaultMistake0 = 15;
constexpr int kDefaultMistake1 = 10;
// Level 1 makes mistakes only from this many moves on.
constexpr int kLevel1MistakeFrom = 36;
constexpr int kCentre = 7;

}  // namespace

QuickAi::QuickAi(GameInfo& engine, uint32_t seed) : m_engine(engine), m_rng(seed) {}

// ---------------------------------------------------------------------------
// Pattern tests

int QuickAi::Cell(int line, int sense, int x, int y, int k) const {
  const int cx = x + k * diretion[line][sense][0];
  const int cy = y + k * diretion[line][sense][1];
  if (cx < 0 || cx >= BW || cy < 0 || cy >= BW) return kOffBoard;
  return m_engine.QuickCell(cx, cy);
}

int QuickAi::func_chengwu(int line, int x, int y, int color) {
  if (m_engine.Exiting()) return 0;
  int touching = 0;
  for (int sense = 0; sense < 2; ++sense)
    for (int k = 1; Own(Cell(line, sense, x, y, k), color); ++k) ++touching;
  return touching >= 4 ? Value(color, CHENGWU, ANTI_CHENGWU) : 0;
}

int QuickAi::func_huosi(int line, int sense, int x, int y, int color) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  if (Own(c(1), color) && Own(c(2), color) && Own(c(3), color) && Free(c(-1), color) &&
      Free(c(4), color))
    return Value(color, HUOSI, ANTI_HUOSI);
  return 0;
}

int QuickAi::func_chongsi(int line, int sense, int x, int y, int color) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  // P _ X X X
  if (Empty(c(1)) && Own(c(2), color) && Own(c(3), color) && Own(c(4), color))
    return Value(color, CHONGSI, ANTI_CHONGSI);
  if (!Own(c(1), color) || !Own(c(2), color) || !Empty(c(3))) return 0;
  // P X X _ _ X, then room; and P X X _ X, then room: scored for the AI only.
  if (Empty(c(4)) && Own(c(5), color) && Free(c(6), color)) return Value(color, CHONGSI, 0);
  if (Own(c(4), color) && Free(c(5), color)) return Value(color, CHONGSI, 0);
  return 0;
}

int QuickAi::func_liansan(int line, int sense, int x, int y, int color) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  if (Own(c(1), color) && Own(c(2), color) && Free(c(-1), color) && Free(c(3), color))
    return Value(color, LIANSAN, ANTI_LIANSAN);
  return 0;
}

int QuickAi::func_tiaosan(int line, int sense, int x, int y, int color) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  if (Own(c(1), color) && Empty(c(2)) && Own(c(3), color) && Free(c(4), color))
    return Value(color, TIAOSAN, ANTI_TIAOSAN);
  return 0;
}

int QuickAi::func_MIANSAN(int line, int sense, int x, int y, int color) {
  if (m_engine.Exiting()) return 0;
  if (!Own(Cell(line, sense, x, y, 1), color)) return 0;
  // From the neighbouring stone, a full-value wide split two either way along
  // the line. Only the AI's colour reaches that value.
  const int x1 = x + diretion[line][sense][0];
  const int y1 = y + diretion[line][sense][1];
  if (func_datiaoer(line, sense, x1, y1, color, false) == DATIAOER ||
      func_datiaoer(line, 1 - sense, x1, y1, color, false) == DATIAOER)
    return Value(color, MIANSAN, ANTI_MIANSAN);
  return 0;
}

int QuickAi::func_lianer(int line, int sense, int x, int y, int color, bool closed) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  if (!Own(c(1), color)) return 0;
  if (Free(c(2), color) && Free(c(-1), color)) return Value(color, LIANER, ANTI_LIANER);
  return closed ? kClosedTwo : 0;
}

int QuickAi::func_tiaoer(int line, int sense, int x, int y, int color, bool closed) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  if (!Empty(c(1)) || !Own(c(2), color)) return 0;
  if (Free(c(3), color) && Free(c(-1), color)) return Value(color, TIAOER, ANTI_TIAOER);
  return closed ? kClosedTwo : 0;
}

int QuickAi::func_datiaoer(int line, int sense, int x, int y, int color, bool closed) {
  if (m_engine.Exiting()) return 0;
  auto c = [&](int k) { return Cell(line, sense, x, y, k); };
  if (!Empty(c(1)) || !Empty(c(2)) || !Own(c(3), color)) return 0;
  if (Free(c(4), color) && Free(c(-1), color)) return Value(color, DATIAOER, ANTI_DATIAOER);
  return closed ? kClosedTwo : 0;
}

bool QuickAi::func_siqi(int line, int x, int y) {
  if (m_engine.Exiting()) return false;
  int room = 0;
  for (int sense = 0; sense < 2; ++sense)
    for (int k = 1; room < 4; ++k) {
      const int cell = Cell(line, sense, x, y, k);
      if (cell == kOffBoard || cell == BLACK_CHESSMAN) break;
      ++room;
    }
  return room < 4;
}

// ---------------------------------------------------------------------------
// Scoring one point

namespace {

// A three and a two on opposite sides of the point make four in a row.
int ThreePlusTwo(int three, int two) {
  if (three == QuickAi::ANTI_LIANSAN && two == QuickAi::ANTI_LIANER) return QuickAi::ANTI_HUOSI;
  if (three == QuickAi::LIANSAN && two == QuickAi::LIANER) return QuickAi::HUOSI;
  return 0;
}

}  // namespace

void QuickAi::ScoreLine(int line, int x, int y, int color, ScoreList& s, Marks& marks) {
  const int b = s.size();
  for (int i = 0; i < 16; ++i) s.push_back(0);
  int* e = &s[b];
  const int s0 = POSITIVE_DIRECTION, s1 = OPPOSITE_DIRECTION;
  bool addedOpen4 = false, addedClosed4 = false, addedThree = false;
  auto withdrawThree = [&] {
    if (addedThree) {
      marks.three.pop_back();
      addedThree = false;
    }
  };

  // Open fours.
  e[0] = func_huosi(line, s0, x, y, color);
  e[1] = func_huosi(line, s1, x, y, color);
  for (int i = 0; i < 2; ++i)
    if (e[i]) {
      marks.open4.push_back(b + i);
      marks.open4Line = line;
      addedOpen4 = true;
    }
  // Closed fours: one per line counts.
  e[2] = func_chongsi(line, s0, x, y, color);
  e[3] = func_chongsi(line, s1, x, y, color);
  if (e[2] || e[3]) {
    marks.closed4.push_back(e[2] ? b + 2 : b + 3);
    addedClosed4 = true;
  }
  // Threes where the same sense holds no four; the first counts unless the line
  // already has a closed four.
  e[4] = e[0] ? 0 : func_liansan(line, s0, x, y, color);
  e[5] = e[1] ? 0 : func_liansan(line, s1, x, y, color);
  e[6] = e[2] ? 0 : func_tiaosan(line, s0, x, y, color);
  e[7] = e[3] ? 0 : func_tiaosan(line, s1, x, y, color);
  if (!addedClosed4)
    for (int i = 4; i < 8; ++i)
      if (e[i]) {
        marks.three.push_back(b + i);
        addedThree = true;
        break;
      }
  e[8] = e[2] ? 0 : func_MIANSAN(line, s0, x, y, color);
  e[9] = e[3] ? 0 : func_MIANSAN(line, s1, x, y, color);
  e[10] = func_lianer(line, s0, x, y, color, false);
  e[11] = func_lianer(line, s1, x, y, color, false);

  // A three on one side and a two on the other: an open four.
  if (const int four = ThreePlusTwo(e[4], e[11])) {
    e[0] = four;
    marks.open4.push_back(b);
    addedOpen4 = true;
    withdrawThree();
  } else if (const int four1 = ThreePlusTwo(e[5], e[10])) {
    e[1] = four1;
    marks.open4.push_back(b + 1);
    addedOpen4 = true;
    withdrawThree();
  }
  // A two on each side: a three in a row.
  if (!addedThree && !addedOpen4 && !addedClosed4) {
    if (e[10] == ANTI_LIANER && e[11] == ANTI_LIANER) {
      e[4] = ANTI_LIANSAN;
      marks.three.push_back(b + 10);
      addedThree = true;
    } else if (e[10] == LIANER && e[11] == LIANER) {
      e[4] = LIANSAN;
      marks.three.push_back(b + 10);
      addedThree = true;
    }
  }
  // The AI's own three plus two also counts as a closed four.
  if (e[4] == LIANSAN && e[11] == LIANER) {
    e[2] = CHONGSI;
    marks.closed4.push_back(b);
    withdrawThree();
  } else if (e[5] == LIANSAN && e[10] == LIANER) {
    e[3] = CHONGSI;
    marks.closed4.push_back(b + 1);
  }
  e[12] = func_tiaoer(line, s0, x, y, color, false);
  e[13] = func_tiaoer(line, s1, x, y, color, false);
  e[14] = func_datiaoer(line, s0, x, y, color, false);
  e[15] = func_datiaoer(line, s1, x, y, color, false);
}

void QuickAi::UpgradeAfterLines(int x, int y, int color, ScoreList& s, const Marks& marks) {
  // The upgrades weigh more when the player is the one to move by the record.
  const bool blackToMove = getSIDE(m_engine.Record().num) == Black;
  const bool playerToMove = blackToMove == m_settings.playerIsBlack;
  const int fourValue = playerToMove ? HUOSI : ANTI_HUOSI;
  const int threeValue = playerToMove ? CHONGSI : ANTI_CHONGSI;
  const auto& open4 = marks.open4;
  const auto& closed4 = marks.closed4;
  const auto& three = marks.three;

  // A four and a three.
  if ((!open4.empty() || !closed4.empty()) && !three.empty()) {
    if (!open4.empty() || (s[closed4[0] + 10] == 0 && s[closed4[0]] > 0)) s[three[0]] = fourValue;
  }
  // Two fours.
  if (!closed4.empty() && (closed4.size() >= 2 || !open4.empty())) s[closed4[0]] = fourValue;
  // Two threes.
  if (three.size() >= 2) s[three[0]] = threeValue;
  // A single open four next to a point where the colour makes a three on
  // another line.
  if (marks.open4Line >= 0 && open4.size() == 1) {
    const int line = marks.open4Line;
    int qx = -1, qy = -1;
    for (int sense = 0; sense < 2; ++sense) {
      if (Empty(Cell(line, sense, x, y, 1))) {
        qx = x + diretion[line][sense][0];
        qy = y + diretion[line][sense][1];
        break;
      }
    }
    if (qx < 0) return;
    bool threeFromQ = false;
    for (int other = 0; other < 4 && !threeFromQ; ++other) {
      if (other == line) continue;
      for (int sense = 0; sense < 2 && !threeFromQ; ++sense)
        threeFromQ = func_liansan(other, sense, qx, qy, color) != 0 ||
                     func_tiaosan(other, sense, qx, qy, color) != 0;
    }
    if (threeFromQ) s[open4[0] + 4] = s[open4[0]];
  }
}

int QuickAi::solve_weights(int x, int y, bool bForbid) {
  if (m_engine.Exiting()) return 0;
  // Level 0 looks at the player's colour only (and at fives).
  const bool level0 = m_settings.level == 0;
  const bool blackBlock = !bForbid && (!level0 || m_settings.playerIsBlack);
  const bool whiteBlock = !level0 || !m_settings.playerIsBlack;

  ScoreList s;
  Marks black, white;
  for (int line = 0; line < 4; ++line) {
    if (const int five = func_chengwu(line, x, y, WHITE_CHESSMAN)) {
      s.push_back(five);
      break;
    }
    if (!bForbid)
      if (const int five = func_chengwu(line, x, y, BLACK_CHESSMAN)) s.push_back(five);
    if (blackBlock) ScoreLine(line, x, y, BLACK_CHESSMAN, s, black);
    if (whiteBlock && !func_siqi(line, x, y)) ScoreLine(line, x, y, WHITE_CHESSMAN, s, white);
  }
  UpgradeAfterLines(x, y, WHITE_CHESSMAN, s, white);
  UpgradeAfterLines(x, y, BLACK_CHESSMAN, s, black);

  if (s.size() < 2) return s.empty() ? 0 : s[0];
  // The best pattern plus a fraction of the second best.
  int first = INT_MIN, second = INT_MIN;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] > first) {
      second = first;
      first = s[i];
    } else if (s[i] > second) {
      second = s[i];
    }
  }
  return first + static_cast<int>(COEFFICIENT * second);
}

// ---------------------------------------------------------------------------
// Best points

void QuickAi::RefreshForbidden() {
  std::fill(std::begin(m_bForbidden), std::end(m_bForbidden), false);
  if (!m_engine.IsForbid()) return;
  if (!m_engine.XlLoadPosFormat(m_engine.Record())) {
    EngineLog("QuickAi: the move record does not load; no point is taken as forbidden");
    m_engine.XlReset();
    return;
  }
  for (int p = 0; p < kPackedPoints; ++p)
    if (PosInBoard(p) && m_engine.Cell(p) == EmptyPoint) m_bForbidden[p] = m_engine.XlIsF(p);
}

std::vector<QuickAi::position> QuickAi::search_depth(int depth, int color) {
  std::vector<position> best;
  if (m_engine.Exiting()) return best;
  m_poSaveSecondWeight = position{0, 0, kNoRunnerUp};
  RefreshForbidden();
  if (depth == 0) return best;

  const int level = m_settings.level;
  int bestScore = INT_MIN;
  for (int x = 0; x < BW; ++x) {
    for (int y = 0; y < BW; ++y) {
      if (m_engine.QuickCell(x, y) != NO_CHESSMAN) continue;
      const bool forbid = m_bForbidden[MAKEPOS(x, y)];
      // Black may not play there at all.
      if (forbid && color == BLACK_CHESSMAN) continue;
      const int score = solve_weights(x, y, forbid);
      if (m_engine.Exiting()) return {};
      if (best.empty() || score > bestScore) {
        if (!best.empty() && level <= 3 &&
            (m_poSaveSecondWeight.weights == kNoRunnerUp ||
             best[0].weights > m_poSaveSecondWeight.weights))
          m_poSaveSecondWeight = best[0];
        best.clear();
        best.push_back(position{x, y, score});
        bestScore = score;
      } else if (score == bestScore) {
        best.push_back(position{x, y, score});
      }
    }
  }

  // The easy levels sometimes settle for the runner-up.
  if (m_poSaveSecondWeight.weights != kNoRunnerUp && (level == 0 || level == 1)) {
    int chance = 0;
    if (level == 0)
      chance = m_settings.mistake0 != 0 ? m_settings.mistake0 : kDefaultMistake0;
    else if (depth >= kLevel1MistakeFrom)
      chance = m_settings.mistake1 != 0 ? m_settings.mistake1 : kDefaultMistake1;
    if (chance > 0 && std::uniform_int_distribution<int>(0, 99)(m_rng) < chance)
      best.assign(1, m_poSaveSecondWeight);
  }
  return best;
}

// ---------------------------------------------------------------------------
// Playing

int QuickAi::lowLevelAI(const QuickAiSettings& settings) {
  m_settings = settings;
  return lowLevelAI();
}

int QuickAi::lowLevelAI() {
  if (m_engine.Exiting()) return PASS;
  const int color = AiColor();
  // The rule position is rebuilt by the next judge call.
  m_engine.XlReset();
  const int num = m_engine.Record().num;
  std::vector<position> best = search_depth(num, color);
  if (m_engine.Exiting()) return PASS;

  const int pending = m_settings.pendingPoint;
  std::erase_if(best, [&](const position& c) {
    const int p = MAKEPOS(c.x, c.y);
    return m_engine.MapCell(p) != EmptyPoint || p == pending;
  });

  int x = -1, y = -1;
  const int centre = MAKEPOS(kCentre, kCentre);
  if (num == 0 && m_engine.MapCell(centre) == EmptyPoint) {
    x = y = kCentre;
  } else if (!best.empty()) {
    // Any of the best points, each as likely: drop n from the end, play the last.
    const int n = std::uniform_int_distribution<int>(0, static_cast<int>(best.size()) - 1)(m_rng);
    best.resize(best.size() - n);
    x = best.back().x;
    y = best.back().y;
  } else {
    // Nothing scored on an empty screen point: any empty point, preferring
    // one that is not the unconfirmed stone nor forbidden for the AI.
    std::vector<int> empty, preferred;
    for (int p = 0; p < kPackedPoints; ++p) {
      if (!PosInBoard(p) || m_engine.MapCell(p) != EmptyPoint) continue;
      empty.push_back(p);
      if (p != pending && !(color == BLACK_CHESSMAN && m_bForbidden[p])) preferred.push_back(p);
    }
    const std::vector<int>& pool = preferred.empty() ? empty : preferred;
    if (pool.empty()) return PASS;
    const int p =
        pool[std::uniform_int_distribution<int>(0, static_cast<int>(pool.size()) - 1)(m_rng)];
    x = POSX(p);
    y = POSY(p);
  }
  m_engine.chess_down(x, y);
  return MAKEPOS(x, y);
}

}  // namespace gomoku
