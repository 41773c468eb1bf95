// QuickAi: the one-pass AI of the easy levels. Every empty point of the quick
// board (GameInfo::cb_status) gets a score from hand-tuned stone patterns along
// its four lines (solve_weights); the AI plays one of the best-scoring points at
// random, and at levels 0 and 1 now and then the runner-up instead.
//
//   Pattern tests ........ func_chengwu ... func_datiaoer, func_siqi
//   Scoring one point .... solve_weights
//   Best points .......... search_depth (with the runner-up and the mistakes)
//   Playing .............. lowLevelAI
//
// Random choices draw from a generator seeded by the owner, so a given seed and
// position always give the same move.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/game_info.h"

namespace gomoku {

// What the quick AI needs to know about the match it plays in.
struct QuickAiSettings {
  int level = 0;              // AI level 0..4
  bool playerIsBlack = true;  // the local player has Black; the AI plays the other colour
  int mistake0 = 0;           // percent chance of the runner-up at level 0; 0 = 15
  int mistake1 = 0;           // the same at level 1 from move 36 on; 0 = 10
  int pendingPoint = -1;      // packed point shown on the board but not yet confirmed; -1 none
};

class QuickAi {
 public:
  // A scored candidate.
  struct position {
    int x = 0;
    int y = 0;
    int weights = 0;
  };

  // Senses of a line in the direction table.
  static constexpr int POSITIVE_DIRECTION = 0;
  static constexpr int OPPOSITE_DIRECTION = 1;
  // [line][sense] = (dx, dy): horizontal, diagonal, vertical, anti-diagonal.
  static constexpr int diretion[4][2][2] = {
      {{1, 0}, {-1, 0}}, {{1, 1}, {-1, -1}}, {{0, 1}, {0, -1}}, {{-1, 1}, {1, -1}}};

  // Pattern weights: the plain name for a pattern of the AI's colour, ANTI_ for
  // the other colour.
  static constexpr int CHENGWU = 130, ANTI_CHENGWU = 110;  // five
  static constexpr int HUOSI = 93, ANTI_HUOSI = 87;        // open four
  static constexpr int CHONGSI = 80, ANTI_CHONGSI = 74;    // closed four
  static constexpr int LIANSAN = 70, ANTI_LIANSAN = 63;    // three in a row
  static constexpr int TIAOSAN = 70, ANTI_TIAOSAN = 62;    // split three
  static constexpr int MIANSAN = 60, ANTI_MIANSAN = 53;    // closed three
  static constexpr int LIANER = 50, ANTI_LIANER = 43;      // two in a row
  static constexpr int TIAOER = 50, ANTI_TIAOER = 42;      // split two
  static constexpr int DATIAOER = 40, ANTI_DATIAOER = 32;  // wide split two
  // Declared with the others; the evaluator does not score them.
  static constexpr int MIANER = 40, ANTI_MIANER = 33;
  static constexpr int YI = 20, ANTI_YI = 13;
  static constexpr int SISI = 5, ANTI_SISI = -2;
  static constexpr int SISAN = 5, ANTI_SISAN = -2;
  static constexpr int SIER = 5, ANTI_SIER = -2;
  static constexpr int ANTI_TSCHENGSI = 70;
  // Value of a blocked two, split two or wide split two when asked for.
  static constexpr int kClosedTwo = 40;
  // Weight of the second-best pattern in a point's score.
  static constexpr double COEFFICIENT = 0.2;
  // Runner-up weights meaning "none".
  static constexpr int kNoRunnerUp = -10;

  QuickAi(GameInfo& engine, uint32_t seed);

  void SetSettings(const QuickAiSettings& settings) { m_settings = settings; }
  const QuickAiSettings& Settings() const { return m_settings; }
  // The AI's quick-board colour: WHITE_CHESSMAN when the player has Black.
  int AiColor() const { return m_settings.playerIsBlack ? WHITE_CHESSMAN : BLACK_CHESSMAN; }

  // Chooses the AI's move for the engine's record, writes it to the quick board
  // and returns its packed point; PASS when there is no empty point (or on stop).
  int lowLevelAI(const QuickAiSettings& settings);
  int lowLevelAI();

  // The best-scoring empty points of the quick board in scan order (x, then y);
  // depth is the record's move count (0 gives none), color the AI's colour. At
  // levels 0 and 1 the list may be replaced by the runner-up alone. With the
  // forbidden rule on, the points forbidden for Black in the record's position
  // lose Black's patterns, and are never candidates when color is Black.
  std::vector<position> search_depth(int depth, int color);

  // The score of the empty point (x, y); bForbid marks a point forbidden for Black.
  int solve_weights(int x, int y, bool bForbid);

  // Pattern tests for the empty point (x, y) in one sense of a line, for the
  // stones of color; each gives the pattern's own or anti weight, or 0.
  int func_chengwu(int line, int x, int y, int color);
  int func_huosi(int line, int sense, int x, int y, int color);
  int func_chongsi(int line, int sense, int x, int y, int color);
  int func_liansan(int line, int sense, int x, int y, int color);
  int func_tiaosan(int line, int sense, int x, int y, int color);
  int func_MIANSAN(int line, int sense, int x, int y, int color);
  int func_lianer(int line, int sense, int x, int y, int color, bool closed);
  int func_tiaoer(int line, int sense, int x, int y, int color, bool closed);
  int func_datiaoer(int line, int sense, int x, int y, int color, bool closed);
  // True when White has no room for five through (x, y) along the line.
  bool func_siqi(int line, int x, int y);

  // Whether (x, y) is forbidden for Black as of the last search_depth.
  bool IsForbiddenCell(int x, int y) const { return m_bForbidden[MAKEPOS(x, y)]; }

  // The runner-up of the last scan.
  position m_poSaveSecondWeight{0, 0, kNoRunnerUp};

 private:
  // Per colour bookkeeping of one scoring scan: positions in the score list of
  // open fours, closed fours and threes, and the line of the last open four.
  // A list of at most N ints without heap use; a point is scored hundreds of
  // times per move.
  template <int N>
  struct FixedList {
    int item[N];
    int count = 0;
    void push_back(int v) {
      if (count < N) item[count++] = v;
    }
    void pop_back() { --count; }
    bool empty() const { return count == 0; }
    int size() const { return count; }
    int& operator[](int i) { return item[i]; }
    int operator[](int i) const { return item[i]; }
  };
  // Per line and colour sixteen entries, plus each colour's five.
  using ScoreList = FixedList<4 * (2 + 2 * 16)>;
  struct Marks {
    FixedList<16> open4, closed4, three;
    int open4Line = -1;
  };

  // The quick-board cell k steps from (x, y) along a line's sense; kOffBoard
  // when that is off the board.
  int Cell(int line, int sense, int x, int y, int k) const;
  bool Own(int cell, int color) const { return cell == color; }
  bool Empty(int cell) const { return cell == NO_CHESSMAN; }
  bool Free(int cell, int color) const { return cell == NO_CHESSMAN || cell == color; }
  int Value(int color, int own, int anti) const { return color == AiColor() ? own : anti; }
  static int Other(int color) { return color == BLACK_CHESSMAN ? WHITE_CHESSMAN : BLACK_CHESSMAN; }

  // One colour's sixteen entries for line L, with the upgrades made on the line.
  void ScoreLine(int line, int x, int y, int color, ScoreList& s, Marks& marks);
  // The upgrades made after all four lines for one colour.
  void UpgradeAfterLines(int x, int y, int color, ScoreList& s, const Marks& marks);
  // Fills m_bForbidden from the record (all false with the rule off).
  void RefreshForbidden();

  static constexpr int kOffBoard = -1;

  GameInfo& m_engine;
  std::mt19937 m_rng;
  QuickAiSettings m_settings;
  bool m_bForbidden[kPackedPoints] = {};
};

}  // namespace gomoku
