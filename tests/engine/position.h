// Small helpers for engine tests: records and positions written as text, and
// a position as the reference judge's board.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/game_info.h"
#include "tests/engine/reference_judge.h"

namespace gomoku::test {

using Pt = std::pair<int, int>;  // x, y

// Parses "h8 i9 j10" (column letter a..o, row number 1..15 from the bottom) or
// "7,7 8,8" (0-based x,y) into points.
std::vector<Pt> ParsePoints(const std::string& text);

// A record whose stones before the last move are black and white (in that
// order, interleaved), and whose last move is last, played by lastSide.
// Missing stones of one colour are padded with far-away filler stones.
POSFORMAT MakeRecord(const std::vector<Pt>& black, const std::vector<Pt>& white, Pt last,
                     int lastSide);

// Resets g with the rule given and lays out "A3,7 D2,7 ...": A stones of the
// attacker, D of the defender. False (with the token in bad) when a stone
// cannot be placed or a token is not "A|Dx,y".
bool LayStones(GameInfo& g, const std::string& stones, int attacker, bool rule, std::string* bad);

// A record straight from points in playing order.
POSFORMAT RecordOf(const std::vector<Pt>& moves);

// A seeded random game of moves stones in the centre (4..10), where no move
// makes a four-three or better nor leaves a five point to the opponent, and
// nobody holds a five point at its end; false when the dice found none.
bool RandomPosition(std::mt19937& rng, int moves, bool rule, POSFORMAT* out);
// The same game played on g itself (reset first, its rule set): for tests
// that want many games without making an engine for each.
bool PlayRandomGame(GameInfo& g, std::mt19937& rng, int moves, bool rule);

// The stones of g's rule position on the reference judge's board. Inline:
// tests that link only the engine and the judge use it too.
inline ref::Board BoardOf(const GameInfo& g) {
  ref::Board b{};
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) {
      const int c = g.Cell(MAKEPOS(x, y));
      b.Set(x, y, c == Black ? ref::kBlack : c == White ? ref::kWhite : ref::kEmpty);
    }
  return b;
}

// The cells of g's rule position by packed point (0..255).
inline std::vector<uint8_t> CellsOf(const GameInfo& g) {
  std::vector<uint8_t> cells(kPackedPoints);
  for (int p = 0; p < kPackedPoints; ++p) cells[p] = g.Cell(p);
  return cells;
}

// Checks the rule position against a from-scratch evaluation: every line code
// equals its segment evaluated on its own (cells that no update reached keep
// the reset code), point codes follow their line codes, and the counters of
// codes 2..17 count the points. Empty when all holds, else the first fault.
std::string CodesInconsistency(const GameInfo& g);

}  // namespace gomoku::test
