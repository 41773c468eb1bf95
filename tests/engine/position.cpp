/*
 * Turns short texts into points, records and engine positions for the tests, and checks an
 * engine's incrementally kept codes against fresh ones. Text goes through ParsePoints to points,
 * and RecordOf packs these into a record; MakeRecord first orders and pads its stones so that the
 * last move falls to the wanted side. LayStones and PlayRandomGame instead reset a caller's engine
 * and put stones on it directly, so whatever it held before is lost. CodesInconsistency only reads
 * the engine and can follow any of these.
 */
#include "tests/engine/position.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace gomoku::test {

std::vector<Pt> ParsePoints(const std::string& text) {
  std::vector<Pt> out;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    // A leading letter selects the one-based form, in either case: "h8" gives x = 7 and y = 8 - 1
    // = 7. Points are not checked against the board here.
    if (std::isalpha(static_cast<unsigned char>(tok[0]))) {
      const int x = std::tolower(static_cast<unsigned char>(tok[0])) - 'a';
      const int y = std::stoi(tok.substr(1)) - 1;
      out.emplace_back(x, y);
    } else {
      const auto comma = tok.find(',');
      out.emplace_back(std::stoi(tok.substr(0, comma)), std::stoi(tok.substr(comma + 1)));
    }
  }
  return out;
}

POSFORMAT MakeRecord(const std::vector<Pt>& black, const std::vector<Pt>& white, Pt last,
                     int lastSide) {
  // Fillers along the top and bottom edges, two apart so they never line up.
  static const std::vector<Pt> kFillers = {{0, 0},  {14, 14}, {3, 0},  {11, 14}, {6, 0},
                                           {8, 14}, {9, 0},   {5, 14}, {12, 0},  {2, 14}};
  // The index is shared by both colours, so no filler is handed out twice.
  std::vector<Pt> b = black, w = white;
  size_t filler = 0;
  auto pad = [&](std::vector<Pt>& v) {
    while (filler < kFillers.size()) {
      const Pt f = kFillers[filler++];
      const bool used = std::find(black.begin(), black.end(), f) != black.end() ||
                        std::find(white.begin(), white.end(), f) != white.end() || f == last;
      if (!used) {
        v.push_back(f);
        return;
      }
    }
    throw std::runtime_error("out of filler stones");
  };
  // Before a Black last move both colours have as many stones; before White's, Black has one more.
  while (b.size() < w.size() + (lastSide == White ? 1 : 0)) pad(b);
  while (w.size() + (lastSide == White ? 1 : 0) < b.size()) pad(w);
  // Black takes the even places. With three black stones, one white and a Black last move, White
  // gets two fillers, six stones alternate, and last becomes the seventh, which is Black's.
  std::vector<Pt> moves;
  for (size_t i = 0; i < b.size(); ++i) {
    moves.push_back(b[i]);
    if (i < w.size()) moves.push_back(w[i]);
  }
  moves.push_back(last);
  return RecordOf(moves);
}

namespace {

// The code a from-scratch evaluation gives a cell: its segment (bounded by the
// other colour's stones and the edges) evaluated on its own.
int DirectLineCode(const GameInfo& g, int side, int line, int p) {
  if (g.Cell(p) == OPP(side)) return FSP_DEAD;
  const int step = _PLUS[line];
  // The edge test comes first in both loops, so no cell beyond the line's end is read. Empty cells
  // belong to the segment; only the other colour ends it.
  int s = p, e = p;
  while (s != p - g.LineBegin(line, p) && g.Cell(s - step) != OPP(side)) s -= step;
  while (e != p + g.LineEnd(line, p) && g.Cell(e + step) != OPP(side)) e += step;
  const int n = (e - s) / step + 1;
  // Bit i stands for the i-th cell from s, the same order in which the codes are read back below.
  uint32_t mask = 0;
  for (int i = 0; i < n; ++i)
    if (g.Cell(s + i * step) == side) mask |= 1u << i;
  uint8_t codes[BW];
  XlInitCacheLine(side, n, mask, codes);
  // A segment without own stones that no update has reached keeps the reset code.
  if (mask == 0 && g.LineCode(side, line, p) == FSP_1) return FSP_1;
  return codes[(p - s) / step];
}

}  // namespace

std::string CodesInconsistency(const GameInfo& g) {
  std::ostringstream why;
  for (int side = 0; side < 2; ++side) {
    int counts[kPointCodes] = {};
    for (int p = 0; p < 256; ++p) {
      if (!PosInBoard(p)) continue;
      for (int line = 0; line < 4; ++line) {
        if (g.LineCode(side, line, p) != DirectLineCode(g, side, line, p)) {
          why << "line code of side " << side << " line " << line << " point " << p;
          return why.str();
        }
      }
      // The four line codes have passed by now, so a mismatch here lies in the stored point code
      // and not in its inputs.
      const uint32_t key = L2Key(g.LineCode(side, 0, p), g.LineCode(side, 1, p),
                                 g.LineCode(side, 2, p), g.LineCode(side, 3, p));
      if (g.PointCode(side, p) != g.ClassifiedCode(side, key)) {
        why << "point code of side " << side << " point " << p;
        return why.str();
      }
      ++counts[g.PointCode(side, p)];
    }
    for (int c = 2; c < kPointCodes; ++c) {
      if (g.CodeCount(side, c) != counts[c]) {
        why << "counter of side " << side << " code " << c;
        return why.str();
      }
    }
  }
  return "";
}

bool LayStones(GameInfo& g, const std::string& stones, int attacker, bool rule, std::string* bad) {
  g.XlReset();
  g.SetForbid(rule);
  std::istringstream in(stones);
  std::string tok;
  while (in >> tok) {
    // The values start out invalid, so a token cut short fails the test below.
    int x = -1, y = -1;
    char comma = 0;
    std::istringstream point(tok.substr(1));
    const bool parsed = (tok[0] == 'A' || tok[0] == 'D') && (point >> x >> comma >> y) &&
                        comma == ',' && x >= 0 && x < BW && y >= 0 && y < BW;
    const int side = tok[0] == 'A' ? attacker : OPP(attacker);
    if (!parsed || !g.XlPutStone(MAKEPOS(x, y), side)) {
      // Stones laid before the bad token stay on the board.
      if (bad) *bad = tok;
      return false;
    }
  }
  return true;
}

// Nothing is validated, which lets tests build records with a repeated point.
POSFORMAT RecordOf(const std::vector<Pt>& moves) {
  POSFORMAT r;
  for (const Pt& m : moves) r.pos[r.num++] = static_cast<uint8_t>(MAKEPOS(m.first, m.second));
  return r;
}

bool PlayRandomGame(GameInfo& g, std::mt19937& rng, int moves, bool rule) {
  g.XlReset();
  g.SetForbid(rule);
  std::uniform_int_distribution<int> coord(4, 10);
  for (int i = 0; i < moves; ++i) {
    const int side = getSIDE(g.StoneCount());
    // Reaching 300 draws counts as failure even if the last point would do, and leaves the
    // unfinished game on g.
    int p = 0, tries = 0;
    do {
      p = MAKEPOS(coord(rng), coord(rng));
    } while (++tries < 300 && (g.Cell(p) != EmptyPoint || g.PointCode(side, p) >= FMP_43 ||
                               g.PointCode(OPP(side), p) == FMP_5));
    if (tries >= 300 || !g.XlPutStone(p, side)) return false;
  }
  return !g.HasWinningPoint(White) && !g.HasWinningPoint(Black);
}

bool RandomPosition(std::mt19937& rng, int moves, bool rule, POSFORMAT* out) {
  GameInfo g;
  if (!PlayRandomGame(g, rng, moves, rule)) return false;
  // Written only after a successful game, so a failed one leaves out untouched.
  out->num = static_cast<uint8_t>(g.StoneCount());
  for (int i = 0; i < g.StoneCount(); ++i) out->pos[i] = g.StoneAt(i);
  return true;
}

}  // namespace gomoku::test
