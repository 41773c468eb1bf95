/*
 * Replays a stage's answer on the game engine and returns the first broken rule as text.
 * CheckStage tests the stone counts and the line's shape first, then, with the forbidden rule on
 * and again off, steps through the answer and runs the engine's own search for a win by fours. The
 * engine is working space: its former position is lost, and one thread at a time may use it.
 */
#include "tools/stagegen/stage_check.h"

namespace gomoku::stagegen {

namespace {

int Packed(Pt p) { return MAKEPOS(p.x, p.y); }

std::string Name(Pt p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Black's five points: exact fives under the rule, five or more without it.
int BlackFives(const GameInfo& g, bool exact) {
  return g.CodeCount(Black, FMP_5) + (exact ? 0 : g.CodeCount(Black, FMP_L));
}

void Load(GameInfo& g, const Plain& board, bool rule) {
  g.XlReset();
  g.SetForbid(rule);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int c = board.At({x, y});
      if (c != kEmpty) g.XlPutStone(MAKEPOS(x, y), c == kBlack ? Black : White);
    }
}

std::string CheckLine(GameInfo& g, const Plain& board, const std::vector<Pt>& line, bool rule) {
  Load(g, board, rule);
  // With a five point White could win at once instead of answering Black's first four.
  if (g.CodeCount(White, FMP_5) > 0) return "White has a five point in the position";
  const size_t fours = line.size() / 2;
  for (size_t i = 0; i < fours; ++i) {
    const Pt b = line[2 * i], w = line[2 * i + 1];
    const int p = Packed(b);
    if (g.Cell(p) != EmptyPoint) return "answer move " + Name(b) + " is taken";
    if (rule && g.XlIsF(p)) return "answer move " + Name(b) + " is forbidden";
    g.XlPutStone(p, Black);
    const int fives = BlackFives(g, rule);
    if (i + 1 < fours) {
      if (fives != 1 || g.FivePoint(Black) != Packed(w))
        return "answer move " + Name(b) + " does not force the single block " + Name(w);
      if (g.PointCode(White, Packed(w)) == FMP_5) return "White's block " + Name(w) + " makes five";
      g.XlPutStone(Packed(w), White);
      // The block must not give White a five point, or White could win instead of stopping Black's
      // next four.
      if (g.CodeCount(White, FMP_5) > 0) return "White's block " + Name(w) + " makes a four";
    } else {
      // White can block only one of two five points, so Black's five cannot be stopped.
      if (fives < 2) return "the last four " + Name(b) + " leaves fewer than two five points";
      if (g.Cell(Packed(w)) != EmptyPoint || g.PointCode(Black, Packed(w)) != FMP_5)
        return "the answer does not end with an exact five at " + Name(w);
    }
  }
  return "";
}

}  // namespace

std::string CheckStage(GameInfo& engine, const Plain& board, const std::vector<Pt>& line) {
  const int black = board.Count(kBlack), white = board.Count(kWhite);
  if (black == 0 || black != white)
    return std::to_string(black) + " Black and " + std::to_string(white) + " White stones";
  if (board.At({14, 0}) != kEmpty) return "a stone on (14, 0), which a stage file cannot hold";
  if (line.size() < 2 || line.size() % 2 != 0) return "no answer";
  for (bool rule : {true, false}) {
    std::string fault = CheckLine(engine, board, line, rule);
    if (!fault.empty()) return fault + (rule ? " (forbidden rule on)" : " (forbidden rule off)");
    // The replay left the answer's stones on the engine's board, so the position is loaded again
    // before the search.
    Load(engine, board, rule);
    engine.SetVc4Limit(MAX_VC4_NODE);
    // INF is the search's value for a win; any other result counts as none found.
    if (engine.QVC4(Black, nullptr) != INF)
      return std::string("the engine finds no win by fours (forbidden rule ") +
             (rule ? "on)" : "off)");
  }
  return "";
}

}  // namespace gomoku::stagegen
