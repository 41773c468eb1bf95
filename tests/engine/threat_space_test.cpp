// The threat-space search (wins by threes and fours) against a brute-force
// solver written from the plain rules, on seeded random positions; hand-made
// positions: a three then fours, the blocks of a three, forbidden points that
// break Black's win or make White's; two played positions that a search
// without it gets wrong; the table, the principal line, budgets, stops and
// bad input.
#include "engine/threat_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/game_info.h"
#include "tests/engine/position.h"
#include "tests/engine/reference_judge.h"
#include "tests/engine/vcf_reference.h"

namespace gomoku {
namespace {

// --- The plain solver ------------------------------------------------------------
//
// Wins by threes and fours from the rules alone. A five is five stones in a
// row (exactly five for Black with the rule on, five or more otherwise); a
// four is a move after which the attacker has a point that makes five; a
// three is a move after which the attacker would win by fours if the
// defender passed. Black may not play a forbidden point (the reference
// judge's), except one that makes five.
//
// The attacker tries every point that shares a five-cell window free of the
// defender's stones with one of its own. The defender must block a four; it
// answers any other threat with every point within four of a stone along a
// line (a point further away shares no five cells with any stone, and a pass
// loses to the threat). Depth counts the attacker's threats before the final
// chain of fours, as the engine counts them.
//
// Each node is handed the five points of both sides: a stone adds five points
// of its side only on its own lines, and none of the other side's. Results
// are cached under a Zobrist key of the board.
class PlainVct {
 public:
  PlainVct(bool rule, int maxFours) : rule_(rule), maxFours_(maxFours) {
    uint64_t state = 0x853C49E6748FEA9Bull;
    for (auto& colour : keys_)
      for (auto& row : colour)
        for (uint64_t& key : row) {
          state += 0x9E3779B97F4A7C15ull;
          uint64_t z = state;
          z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
          z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
          key = z ^ (z >> 31);
        }
    Load(ref::Board{});
  }

  void Load(const ref::Board& b) {
    b_ = ref::Board{};
    for (auto& row : grid_)
      for (int8_t& c : row) c = kOff;
    for (int y = 0; y < ref::kBoardSize; ++y)
      for (int x = 0; x < ref::kBoardSize; ++x) grid_[y + kPad][x + kPad] = ref::kEmpty;
    hash_ = 0;
    memo_.clear();
    forbidden_.clear();
    for (int y = 0; y < ref::kBoardSize; ++y)
      for (int x = 0; x < ref::kBoardSize; ++x)
        if (b.Get(x, y) != ref::kEmpty) Put({x, y}, b.Get(x, y));
  }

  // The attacker (ref::kBlack or ref::kWhite), to move, wins.
  bool Wins(int a, int depth) { return WinsNode(a, depth, WinPoints(a), WinPoints(Other(a))); }

  // The attacker's move m starts a win: a five, a four or three whose every
  // answer loses within the depth, or the first four of a win by fours.
  bool WinsStartingAt(int a, ref::Point m, int depth) {
    const Fives theirs = WinPoints(Other(a));
    if (!Legal(m, a)) return false;
    if (Completes(m, a)) return true;
    if (!WinPoints(a).empty() || theirs.count > 1 || (theirs.count == 1 && theirs.at[0] != m))
      return false;
    return Play(m, a, [&] {
      const Fives mine = FivesThrough(m, a);
      if (theirs.count == 1) return RepliesNode(a, depth, mine, m);  // a block costs no depth
      return (mine.count > 0 || Fours(a)) && RepliesNode(a, std::max(depth - 1, 0), mine, m);
    });
  }

  // The defender's moves (defender to move) after which the attacker, moving
  // next, has no win; every empty point is tried.
  std::vector<ref::Point> Defences(int defender, int depth) {
    std::vector<ref::Point> out;
    for (int y = 0; y < ref::kBoardSize; ++y)
      for (int x = 0; x < ref::kBoardSize; ++x) {
        const ref::Point r{x, y};
        if (!Legal(r, defender)) continue;
        if (Completes(r, defender) ||
            Play(r, defender, [&] { return !Wins(Other(defender), depth); }))
          out.push_back(r);
      }
    return out;
  }

 private:
  // Five points of one side: the first two, and how many (2 for two or more).
  struct Fives {
    int count = 0;
    ref::Point at[2];
    bool empty() const { return count == 0; }
    void Add(ref::Point p) {
      for (int i = 0; i < std::min(count, 2); ++i)
        if (at[i] == p) return;
      if (count < 2) at[count] = p;
      count = std::min(count + 1, 2);
    }
  };
  struct Memo {
    int win = 1 << 20;  // wins with this depth (or fours) or more
    int noWin = -1;     // no win with this depth (or fours) or less
  };
  enum Kind { kWins = 0, kReplies = 1, kFours = 2 };

  static int Other(int colour) { return colour == ref::kBlack ? ref::kWhite : ref::kBlack; }

  // The cell, or kOff off the board (up to kPad cells out). The cell reads
  // are inlined even in unoptimised builds, where they are most of the cost.
  [[gnu::always_inline]] int At(int x, int y) const { return grid_[y + kPad][x + kPad]; }
  [[gnu::always_inline]] bool Empty(ref::Point p) const {
    return At(p.first, p.second) == ref::kEmpty;
  }

  uint64_t Key(int colour, Kind kind) const { return hash_ ^ keys_[0][kind][colour]; }
  template <class F>
  bool Cached(int colour, Kind kind, int depth, F&& compute) {
    {
      const Memo& memo = memo_[Key(colour, kind)];
      if (memo.win <= depth) return true;
      if (memo.noWin >= depth) return false;
    }
    const bool r = compute();
    Memo& memo = memo_[Key(colour, kind)];
    if (r) memo.win = std::min(memo.win, depth);
    if (!r) memo.noWin = std::max(memo.noWin, depth);
    return r;
  }

  void Put(ref::Point p, int colour) {
    b_.cell[p.second][p.first] = colour;
    grid_[p.second + kPad][p.first + kPad] = static_cast<int8_t>(colour);
    hash_ ^= keys_[colour][p.second][p.first];
  }
  void Take(ref::Point p) {
    hash_ ^= keys_[b_.cell[p.second][p.first]][p.second][p.first];
    b_.cell[p.second][p.first] = ref::kEmpty;
    grid_[p.second + kPad][p.first + kPad] = ref::kEmpty;
  }
  template <class F>
  bool Play(ref::Point p, int colour, F&& then) {
    Put(p, colour);
    const bool r = then();
    Take(p);
    return r;
  }

  // The attacker to move, with the five points of both sides.
  bool WinsNode(int a, int depth, const Fives& mine, const Fives& theirs) {
    if (!mine.empty()) return true;
    if (theirs.count >= 2) return false;
    return Cached(a, kWins, depth, [&] {
      if (theirs.count == 1) {
        const ref::Point q = theirs.at[0];
        return Legal(q, a) &&
               Play(q, a, [&] { return RepliesNode(a, depth, FivesThrough(q, a), q); });
      }
      if (Fours(a)) return true;
      if (depth == 0) return false;
      for (const ref::Point& m : KillerFirst(AttackerMoves(a), killerThreat_[depth])) {
        const bool win = Play(m, a, [&] {
          const Fives after = FivesThrough(m, a);
          return (!after.empty() || Fours(a)) && RepliesNode(a, depth - 1, after, m);
        });
        if (win) {
          killerThreat_[depth] = m;
          return true;
        }
      }
      return false;
    });
  }

  // The defender to move against the attacker's last move last, the
  // attacker holding the five points mine and the defender none.
  bool RepliesNode(int a, int depth, const Fives& mine, ref::Point last) {
    const int d = Other(a);
    if (mine.count >= 2) return true;
    return Cached(a, kReplies, depth, [&] {
      if (mine.count == 1) {
        const ref::Point q = mine.at[0];
        if (Completes(q, d)) return false;
        if (!Legal(q, d)) return true;
        return Play(q, d, [&] { return WinsNode(a, depth, {}, FivesThrough(q, d)); });
      }
      if (Fours(d) || !Fours(a)) return false;
      for (const ref::Point& r : NearStones(last)) {
        if (!Legal(r, d)) continue;
        if (Completes(r, d)) return false;
        if (!Play(r, d, [&] { return WinsNode(a, depth, {}, FivesThrough(r, d)); })) return false;
      }
      return true;
    });
  }

  // --- Wins by fours ---

  // The side to move, neither side holding a five point, wins by fours
  // within maxFours_ of them (shortest first; a search that never reached
  // its limit has seen every chain).
  bool Fours(int a) {
    for (int n = 1; n <= maxFours_; ++n) {
      cut_ = false;
      if (FoursWithin(a, n, {})) return true;
      if (!cut_) return false;
    }
    return false;
  }

  // a to move, with no five point, against the defender's five points
  // theirs (at most one): a win within n fours. Sets cut_ when some chain
  // was cut short by n.
  bool FoursWithin(int a, int n, const Fives& theirs) {
    if (n <= 0) {
      cut_ = true;
      return false;
    }
    const int d = Other(a);
    {
      const Memo& memo = memo_[Key(a, kFours)];
      if (memo.win <= n) return true;
      if (memo.noWin >= n) {
        cut_ = cut_ || memo.noWin < kAllFours;  // that refutation was cut short itself
        return false;
      }
    }
    const bool outerCut = cut_;
    cut_ = false;
    const bool win = [&] {
      std::vector<ref::Point> moves;
      if (theirs.count == 1) {
        moves.push_back(theirs.at[0]);
      } else {
        // A four needs three stones in five cells before it.
        moves = KillerFirst(WindowCells(a, 3), killerFour_[n]);
      }
      for (const ref::Point& m : moves) {
        if (!Legal(m, a)) continue;
        const bool win = Play(m, a, [&] {
          const Fives fives = FivesThrough(m, a);
          if (fives.count >= 2) return true;
          if (fives.empty()) return false;
          const ref::Point q = fives.at[0];
          if (Completes(q, d)) return false;
          if (!Legal(q, d)) return true;
          return Play(q, d, [&] {
            const Fives counter = FivesThrough(q, d);
            return counter.count < 2 && FoursWithin(a, n - 1, counter);
          });
        });
        if (win) {
          killerFour_[n] = m;
          return true;
        }
      }
      return false;
    }();
    Memo& memo = memo_[Key(a, kFours)];
    if (win) memo.win = std::min(memo.win, n);
    if (!win) memo.noWin = std::max(memo.noWin, cut_ ? n : kAllFours);
    cut_ = outerCut || cut_;
    return win;
  }

  // The moves with killer first when it is among them (move order only:
  // sibling positions often fall to the same move).
  static std::vector<ref::Point> KillerFirst(std::vector<ref::Point> moves, ref::Point killer) {
    const auto it = std::find(moves.begin(), moves.end(), killer);
    if (it != moves.end()) std::rotate(moves.begin(), it, it + 1);
    return moves;
  }

  // --- The rules on the plain board ---

  // The run of colour through p along dir, counting p as its stone.
  [[gnu::always_inline]] int Run(ref::Point p, int colour, ref::Direction dir) const {
    int n = 1;
    for (const int sign : {-1, 1})
      for (int k = 1; At(p.first + sign * k * dir.dx, p.second + sign * k * dir.dy) == colour; ++k)
        ++n;
    return n;
  }

  bool FiveRun(int n, int colour) const { return rule_ && colour == ref::kBlack ? n == 5 : n >= 5; }

  // A stone of colour on p makes five.
  bool Completes(ref::Point p, int colour) const {
    for (const ref::Direction dir : ref::kDirections)
      if (FiveRun(Run(p, colour, dir), colour)) return true;
    return false;
  }

  bool Legal(ref::Point p, int colour) const {
    if (!Empty(p)) return false;
    if (!rule_ || colour != ref::kBlack || !MayBeForbidden(p) || Completes(p, colour)) return true;
    const auto [it, added] = forbidden_.try_emplace(hash_ ^ keys_[0][p.second][p.first], false);
    if (added) it->second = ref::IsForbidden(b_, p.first, p.second);
    return !it->second;
  }

  // An overline or a double four on one line needs four Black stones within
  // five of p on it; a double four or three across lines, two on each.
  bool MayBeForbidden(ref::Point p) const {
    int pairs = 0;
    for (const ref::Direction dir : ref::kDirections) {
      int n = 0;
      for (int k = -5; k <= 5; ++k)
        n += k != 0 && At(p.first + k * dir.dx, p.second + k * dir.dy) == ref::kBlack;
      if (n >= 4) return true;
      pairs += n >= 2;
    }
    return pairs >= 2;
  }

  // Every five point of colour on the board.
  Fives WinPoints(int colour) const {
    Fives out;
    for (int y = 0; y < ref::kBoardSize; ++y)
      for (int x = 0; x < ref::kBoardSize; ++x)
        if (Empty({x, y}) && Completes({x, y}, colour)) out.Add({x, y});
    return out;
  }

  // The five points of colour on the lines through its stone on m, when it
  // had none before: each new five holds m, so it runs along m's line.
  Fives FivesThrough(ref::Point m, int colour) const {
    Fives out;
    for (const ref::Direction dir : ref::kDirections)
      for (int k = -4; k <= 4; ++k) {
        const ref::Point q{m.first + k * dir.dx, m.second + k * dir.dy};
        if (k != 0 && Empty(q) && FiveRun(Run(q, colour, dir), colour)) out.Add(q);
      }
    return out;
  }

  // The empty cells of five-cell windows holding least or more stones of
  // colour and none of the other (found from the stones of colour).
  std::vector<ref::Point> WindowCells(int colour, int least) const {
    bool in[ref::kBoardSize][ref::kBoardSize] = {};
    for (int sy = 0; sy < ref::kBoardSize; ++sy)
      for (int sx = 0; sx < ref::kBoardSize; ++sx) {
        if (b_.cell[sy][sx] != colour) continue;
        for (const ref::Direction dir : ref::kDirections)
          for (int start = -4; start <= 0; ++start) {
            const int x = sx + start * dir.dx, y = sy + start * dir.dy;
            int own = 0;
            bool other = false;
            for (int k = 0; k < 5 && !other; ++k) {
              const int c = At(x + k * dir.dx, y + k * dir.dy);
              own += c == colour;
              other = c != colour && c != ref::kEmpty;
            }
            if (other || own < least) continue;
            for (int k = 0; k < 5; ++k) in[y + k * dir.dy][x + k * dir.dx] = true;
          }
      }
    std::vector<ref::Point> out;
    for (int y = 0; y < ref::kBoardSize; ++y)
      for (int x = 0; x < ref::kBoardSize; ++x)
        if (in[y][x] && b_.cell[y][x] == ref::kEmpty) out.emplace_back(x, y);
    return out;
  }

  // A threat shares five cells with another stone of the attacker's (a two
  // may turn a four the attacker has into a four-three).
  std::vector<ref::Point> AttackerMoves(int a) const {
    std::vector<ref::Point> out;
    for (const ref::Point& p : WindowCells(a, 1))
      if (Legal(p, a)) out.push_back(p);
    return out;
  }

  // Empty points within four of a stone along a line, nearest to last
  // first (where a refutation is most often found).
  std::vector<ref::Point> NearStones(ref::Point last) const {
    std::vector<ref::Point> out;
    for (int y = 0; y < ref::kBoardSize; ++y)
      for (int x = 0; x < ref::kBoardSize; ++x) {
        if (b_.cell[y][x] != ref::kEmpty) continue;
        bool near = false;
        for (int dir = 0; dir < 4 && !near; ++dir)
          for (int k = -4; k <= 4 && !near; ++k)
            near = k != 0 &&
                   At(x + k * ref::kDirections[dir].dx, y + k * ref::kDirections[dir].dy) > 0;
        if (near) out.emplace_back(x, y);
      }
    std::stable_sort(out.begin(), out.end(), [&](ref::Point u, ref::Point v) {
      auto distance = [&](ref::Point p) {
        return std::max(std::abs(p.first - last.first), std::abs(p.second - last.second));
      };
      return distance(u) < distance(v);
    });
    return out;
  }

  static constexpr int kPad = 6;
  static constexpr int kAllFours = 1 << 20;
  static constexpr int8_t kOff = -1;
  bool rule_;
  int maxFours_;
  // The board for the judge, and the same with a border of kOff cells.
  ref::Board b_;
  int8_t grid_[ref::kBoardSize + 2 * kPad][ref::kBoardSize + 2 * kPad];
  uint64_t hash_ = 0;
  // [colour][y][x]; [0][kind][colour] salts the kinds of cached results,
  // [0][y][x] the points of the judge's verdicts.
  uint64_t keys_[3][ref::kBoardSize][ref::kBoardSize];
  std::unordered_map<uint64_t, Memo> memo_;
  bool cut_ = false;
  // The last winning four by fours left, and threat by depth left.
  ref::Point killerFour_[64] = {};
  ref::Point killerThreat_[64] = {};
  // The judge's verdicts on Black's points, by board and point.
  mutable std::unordered_map<uint64_t, bool> forbidden_;
};

// --- Helpers ------------------------------------------------------------------------

// The engine with its tables built and one search on it, shared by all cases.
GameInfo& Engine() {
  static GameInfo g;
  g.XlInitialize();
  return g;
}

ThreatSpaceSearch& Search() {
  static ThreatSpaceSearch s(Engine());
  return s;
}

int Colour(int side) { return side == Black ? ref::kBlack : ref::kWhite; }

// Lays out "A3,7 D2,7 ...": A stones of the attacker, D of the defender.
void Lay(GameInfo& g, const std::string& stones, int attacker, bool rule) {
  std::string bad;
  ASSERT_TRUE(test::LayStones(g, stones, attacker, rule, &bad)) << bad;
}

// A record in playing order, Black first.
void Play(GameInfo& g, const char* moves, bool rule) {
  g.XlReset();
  g.SetForbid(rule);
  ASSERT_TRUE(g.XlLoadPosFormat(test::RecordOf(test::ParsePoints(moves))));
}

VctLimits Limits(int depth, uint32_t nodes = 2'000'000, uint32_t vc4Nodes = 20'000) {
  VctLimits l;
  l.depth = depth;
  l.nodes = nodes;
  l.vc4Nodes = vc4Nodes;
  return l;
}

ref::Point At(int p) { return {POSX(p), POSY(p)}; }
std::string Name(int p) { return std::to_string(POSX(p)) + "," + std::to_string(POSY(p)); }

// Plays a principal line on g and checks it: every move on an empty point,
// Black's never forbidden (a five excepted), sides alternating from the
// attacker, and the last move the attacker's: a five, or a four whose one
// block Black may not play. Takes the stones back.
std::string LineFault(GameInfo& g, int attacker, const std::vector<uint8_t>& line) {
  std::string fault;
  size_t placed = 0;
  for (size_t i = 0; i < line.size() && fault.empty(); ++i) {
    const int side = i % 2 == 0 ? attacker : OPP(attacker);
    const int p = line[i];
    const bool last = i + 1 == line.size();
    if (!PosInBoard(p) || g.Cell(p) != EmptyPoint) {
      fault = "move " + std::to_string(i) + " on a taken point";
    } else if (side == Black && !g.WinsAt(Black, p) && g.XlIsF(p)) {
      fault = "move " + std::to_string(i) + " forbidden";
    } else if (last && side == attacker && !g.WinsAt(side, p)) {
      g.XlPutStone(p, side);
      ++placed;
      const int q = g.FivePoint(side);
      if (side != White || !g.IsForbid() || q == PASS || !g.XlIsF(q))
        fault = "the last move is neither a five nor a four Black may not block";
    } else if (!last) {
      g.XlPutStone(p, side);
      ++placed;
    }
  }
  if (fault.empty() && line.size() % 2 == 0) fault = "the line ends with a defender's move";
  while (placed-- > 0) g.XlRemoveStone();
  return fault;
}

// --- Random positions against the plain solver ----------------------------------------

struct Tally {
  int questions = 0;
  int engineWins = 0;
  int deepClaims = 0;  // engine wins that need the whole depth
  int sampled = 0;     // questions the solver answered whatever the engine said
  int sampledWins = 0;
  int sampledFound = 0;
  int unknown = 0;
  std::vector<std::string> falseWins, badFirstMoves, badLines, missed;
};

struct CrossCheckCase {
  const char* name;
  bool rule;
  int depth;
  int games;
  int minStones, maxStones;
  uint32_t seed;
  int sampleEvery;    // the solver also answers every this many questions
  int minDeepClaims;  // the sample holds this many wins that need the whole depth
};

// Seeded random games in the centre (no four-three or better played, nobody
// holding a five point), each side asked as the attacker moving next. The
// solver checks every win the engine claims, and answers a sample of all
// questions to count the wins the engine misses.
Tally CrossCheck(const CrossCheckCase& c) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  s.ClearTable();
  PlainVct solver(c.rule, 10);
  std::mt19937 rng(c.seed);
  Tally t;
  for (int game = 0, played = 0; played < c.games && game < 20 * c.games; ++game) {
    const int stones = c.minStones + game % (c.maxStones - c.minStones + 1);
    if (!test::PlayRandomGame(g, rng, stones, c.rule)) continue;
    ++played;
    for (const int side : {Black, White}) {
      const bool sample = t.questions++ % c.sampleEvery == 0;
      const uint32_t check = g.HashCheck();
      std::vector<uint8_t> line;
      const VctResult r = s.Solve(side, Limits(c.depth), &line);
      EXPECT_EQ(g.HashCheck(), check) << "the position changed";
      t.unknown += r.verdict == VctVerdict::kUnknown;
      const bool wins = r.verdict == VctVerdict::kWin;
      if (!wins && !sample) continue;
      const std::string where =
          "game " + std::to_string(game) + (side == Black ? " Black" : " White");
      solver.Load(test::BoardOf(g));
      const bool solverWins = solver.Wins(Colour(side), c.depth);
      if (sample) {
        ++t.sampled;
        t.sampledWins += solverWins;
        t.sampledFound += solverWins && wins;
        if (solverWins && !wins) t.missed.push_back(where);
      }
      if (!wins) continue;
      ++t.engineWins;
      t.deepClaims +=
          c.depth == 0 || s.Solve(side, Limits(c.depth - 1)).verdict == VctVerdict::kNoWin;
      if (!solverWins) t.falseWins.push_back(where + " " + Name(r.move));
      if (!solver.WinsStartingAt(Colour(side), At(r.move), c.depth))
        t.badFirstMoves.push_back(where + " " + Name(r.move));
      if (line.empty() || line[0] != r.move || !LineFault(g, side, line).empty())
        t.badLines.push_back(where + " " + LineFault(g, side, line));
    }
  }
  return t;
}

void PrintTo(const CrossCheckCase& c, std::ostream* os) { *os << c.name; }

class ThreatSpaceCrossCheck : public ::testing::TestWithParam<CrossCheckCase> {};

TEST_P(ThreatSpaceCrossCheck, NoFalseWinsAndMostWinsFound) {
  const CrossCheckCase& c = GetParam();
  const Tally t = CrossCheck(c);
  EXPECT_EQ(t.falseWins, std::vector<std::string>{}) << "of " << t.engineWins << " claims";
  EXPECT_EQ(t.badFirstMoves, std::vector<std::string>{});
  EXPECT_EQ(t.badLines, std::vector<std::string>{});
  EXPECT_EQ(t.unknown, 0);
  EXPECT_GE(t.deepClaims, c.minDeepClaims);
  // The four-threat search has a budget, and the engine's threats are the
  // moves that make a two or better: it may miss a few wins, never most.
  EXPECT_GE(t.sampledFound * 10, t.sampledWins * 9)
      << t.sampledFound << " of " << t.sampledWins
      << "; missed: " << ::testing::PrintToString(t.missed);
  RecordProperty("questions", t.questions);
  RecordProperty("engine_wins", t.engineWins);
  RecordProperty("sampled_solver_wins", t.sampledWins);
  RecordProperty("sampled_engine_found", t.sampledFound);
  std::cout << "[ tally    ] " << c.name << ": " << t.questions << " questions, engine "
            << t.engineWins << " wins (" << t.deepClaims << " need the whole depth), all "
            << "confirmed; sample of " << t.sampled << ": solver " << t.sampledWins
            << " wins, engine " << t.sampledFound << " of them\n";
}

INSTANTIATE_TEST_SUITE_P(
    RandomPositions, ThreatSpaceCrossCheck,
    ::testing::Values(CrossCheckCase{"rule_off_depth1", false, 1, 100, 6, 16, 11, 1, 10},
                      CrossCheckCase{"rule_on_depth1", true, 1, 100, 6, 16, 12, 1, 10},
                      CrossCheckCase{"rule_off_depth2", false, 2, 50, 6, 14, 13, 8, 3},
                      CrossCheckCase{"rule_on_depth2", true, 2, 50, 6, 14, 14, 8, 3},
                      CrossCheckCase{"rule_off_depth3", false, 3, 16, 6, 10, 15, 8, 1},
                      CrossCheckCase{"rule_on_depth3", true, 3, 16, 6, 10, 16, 8, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Hand-made positions -------------------------------------------------------------

// Two open twos crossing at (7,7): a double three there, then an open four
// from whichever three the defender leaves. The defender's stones are far.
constexpr const char* kDoubleThree = "A5,7 A6,7 A7,5 A7,6 D1,1 D13,1 D1,13 D13,13";
// White's open three at (8,8) on the diagonal to (10,10); with the rule on,
// every Black answer leaves White a four whose block is forbidden to Black
// (after (7,7), the block at (8,7) of White's four at (8,6) makes two
// threes). Without the rule Black defends.
constexpr const char* kForcedForbidden = "A10,10 A9,9 A8,5 A8,4 D5,7 D9,6 D10,5 D4,5";
// Black's open three (5,7)-(7,7) whose straight-four points (4,7) and (8,7)
// each add two threes to the four: forbidden with the rule on, where the
// three threatens nothing (its other fours are closed); without the rule the
// open four wins.
constexpr const char* kForbiddenCompletions =
    "A5,7 A6,7 A7,7 A4,5 A4,6 A2,5 A3,6 A8,5 A8,6 A10,5 A9,6 D1,1 D13,1 D1,13 D13,13 D0,10 "
    "D14,10 D7,13 D0,4 D14,4 D7,0";

// White's double three of kDoubleThree; Black's twos (8,11)-(9,11) and
// (12,11)-(13,11), and (11,8)-(11,9) and (11,12)-(11,13), leave a gap of two
// on each line.
constexpr const char* kThreatsOfSix =
    "A5,7 A6,7 A7,5 A7,6 D8,11 D9,11 D12,11 D13,11 D11,8 D11,9 D11,12 D11,13";

struct HandMade {
  const char* name;
  bool rule;
  int attacker;
  const char* stones;
  int depth;
  bool wins;
  const char* first;  // the winning first move when there is one to name, else ""
  bool needsDepth;    // no win with one threat less
};

void PrintTo(const HandMade& c, std::ostream* os) { *os << c.name; }

class ThreatSpaceHandMade : public ::testing::TestWithParam<HandMade> {};

TEST_P(ThreatSpaceHandMade, VerdictFirstMoveAndLineAgreeWithTheSolver) {
  const HandMade& c = GetParam();
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Lay(g, c.stones, c.attacker, c.rule);
  PlainVct solver(c.rule, 10);
  solver.Load(test::BoardOf(g));
  ASSERT_EQ(solver.Wins(Colour(c.attacker), c.depth), c.wins) << "the solver disagrees";

  std::vector<uint8_t> line;
  const VctResult r = s.Solve(c.attacker, Limits(c.depth), &line);
  ASSERT_EQ(r.verdict, c.wins ? VctVerdict::kWin : VctVerdict::kNoWin);
  if (c.needsDepth) {
    EXPECT_EQ(s.Solve(c.attacker, Limits(c.depth - 1)).verdict, VctVerdict::kNoWin);
  }
  if (!c.wins) {
    EXPECT_EQ(r.move, PASS);
    EXPECT_TRUE(line.empty());
    return;
  }
  if (*c.first) {
    EXPECT_EQ(Name(r.move), c.first);
  }
  EXPECT_TRUE(solver.WinsStartingAt(Colour(c.attacker), At(r.move), c.depth)) << Name(r.move);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line[0], r.move);
  EXPECT_EQ(LineFault(g, c.attacker, line), "");
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ThreatSpaceHandMade,
    ::testing::Values(
        // A three (a double three) then fours: one threat, none by fours alone.
        HandMade{"white_double_three_then_fours", true, White, kDoubleThree, 1, true, "7,7", true},
        HandMade{"black_double_three_without_the_rule", false, Black, kDoubleThree, 1, true, "7,7",
                 true},
        // The same point is forbidden to Black with the rule on, and the
        // single threes are answered at (7,7).
        HandMade{"black_double_three_forbidden", true, Black, kDoubleThree, 2, false, "", false},
        HandMade{"white_forces_black_onto_a_forbidden_block", true, White, kForcedForbidden, 1,
                 true, "8,8", true},
        HandMade{"no_forced_block_without_the_rule", false, White, kForcedForbidden, 2, false, "",
                 false},
        HandMade{"black_three_with_forbidden_completions", true, Black, kForbiddenCompletions, 0,
                 false, "", false},
        HandMade{"black_three_completes_without_the_rule", false, Black, kForbiddenCompletions, 0,
                 true, "", false},
        // Without the rule six in a row wins: far from White's double three,
        // Black's (11,11) threatens six twice and wins first. (Black's point
        // codes count no four that ends in six.)
        HandMade{"black_answers_with_two_threats_of_six", false, White, kThreatsOfSix, 1, false, "",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The defences a root search offers are exactly the solver's: every move after
// which the attacker, moving next, has no win within the depth.
struct DefenceCase {
  const char* name;
  bool rule;
  int attacker;
  const char* stones;
  int depth;
  const char* expected;  // the defences in board order, "" when the solver alone says
};

void PrintTo(const DefenceCase& c, std::ostream* os) { *os << c.name; }

class ThreatSpaceDefences : public ::testing::TestWithParam<DefenceCase> {};

TEST_P(ThreatSpaceDefences, AreExactlyTheSolversBlocks) {
  const DefenceCase& c = GetParam();
  GameInfo& g = Engine();
  Lay(g, c.stones, c.attacker, c.rule);
  const int defender = OPP(c.attacker);
  PlainVct solver(c.rule, 10);
  solver.Load(test::BoardOf(g));
  std::vector<ref::Point> expected = solver.Defences(Colour(defender), c.depth);
  if (*c.expected) {
    ASSERT_EQ(expected, test::ParsePoints(c.expected)) << "the solver disagrees";
  }

  const VctDefences d = Search().RootDefences(defender, Limits(c.depth));
  EXPECT_EQ(d.threat, VctVerdict::kWin);
  EXPECT_TRUE(d.complete);
  EXPECT_FALSE(d.OpponentHasNoVct());
  std::vector<ref::Point> got;
  for (const uint8_t p : d.moves) got.push_back(At(p));
  std::sort(expected.begin(), expected.end(), [](ref::Point u, ref::Point v) {
    return MAKEPOS(u.first, u.second) < MAKEPOS(v.first, v.second);
  });
  EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ThreatSpaceDefences,
    ::testing::Values(
        // An open three in open space: only the two points next to it stop
        // the open four (one further away leaves the other side's).
        DefenceCase{"open_three", false, White, "A6,7 A7,7 A8,7 D1,1 D13,1 D1,13", 1, "5,7 9,7"},
        DefenceCase{"open_three_rule_on", true, White, "A6,7 A7,7 A8,7 D1,1 D13,1 D1,13", 1,
                    "5,7 9,7"},
        // The double three: the crossing point, the points that stop one
        // three with room for the other's block, and none else.
        DefenceCase{"double_three", true, White, kDoubleThree, 1, ""},
        // Black may also defend by making the block at (8,7) legal again.
        DefenceCase{"forced_forbidden_block", true, White, kForcedForbidden, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThreatSpaceDefences, NoThreatMeansNoListAndAFlag) {
  GameInfo& g = Engine();
  Lay(g, kForbiddenCompletions, Black, true);
  const VctDefences d = Search().RootDefences(White, Limits(0));
  EXPECT_EQ(d.threat, VctVerdict::kNoWin);
  EXPECT_TRUE(d.OpponentHasNoVct());
  EXPECT_TRUE(d.moves.empty());
  // Without the rule the three is a threat, and the given moves are judged.
  g.SetForbid(false);
  const VctDefences off = Search().RootDefences(White, Limits(0), {MAKEPOS(4, 7), MAKEPOS(0, 0)});
  EXPECT_EQ(off.threat, VctVerdict::kWin);
  EXPECT_TRUE(off.complete);
  EXPECT_EQ(off.moves, std::vector<uint8_t>{}) << "a block at (4,7) leaves the four-three at (8,7)";
}

// --- Played positions -------------------------------------------------------------------

// Black to move. After Black's natural (7,6) White wins by threes and fours
// from (8,9); Black's (9,7) leaves White none. Rule off.
constexpr const char* kCrossroads = "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7";
// White to move, and lost: Black wins by threes and fours if White passes,
// and after most White moves.
constexpr const char* kEarlyLoss = "7,7 5,6 5,9 8,5 6,9";
// White to move in a played game: Black threatens a win by threes and fours.
// On a small budget (5,5) looks like a defence too; a larger one refutes it.
constexpr const char* kFalseDefence = "7,6 6,8 8,5 6,7 7,5 7,7 6,5";

TEST(ThreatSpacePlayed, WhiteWinsAfterTheNaturalMoveNotAfterTheDefence) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Play(g, kCrossroads, false);
  ASSERT_EQ(getSIDE(g.StoneCount()), Black);
  ASSERT_TRUE(g.XlPutStone(MAKEPOS(7, 6), Black));
  std::vector<uint8_t> line;
  const VctResult after76 = s.Solve(White, Limits(3), &line);
  ASSERT_EQ(after76.verdict, VctVerdict::kWin);
  EXPECT_EQ(Name(after76.move), "8,9");
  EXPECT_EQ(LineFault(g, White, line), "");
  EXPECT_EQ(s.Solve(White, Limits(2)).verdict, VctVerdict::kNoWin) << "three threats are needed";
  g.XlRemoveStone();
  ASSERT_TRUE(g.XlPutStone(MAKEPOS(9, 7), Black));
  EXPECT_EQ(s.Solve(White, Limits(3)).verdict, VctVerdict::kNoWin);
  EXPECT_EQ(s.Solve(White, Limits(5)).verdict, VctVerdict::kNoWin);
  g.XlRemoveStone();
  // The root's view: of the two, only (9,7) defends.
  const VctDefences d = s.RootDefences(Black, Limits(3), {MAKEPOS(7, 6), MAKEPOS(9, 7)});
  EXPECT_EQ(d.threat, VctVerdict::kWin);
  EXPECT_EQ(d.moves, std::vector<uint8_t>{MAKEPOS(9, 7)});
}

TEST(ThreatSpacePlayed, ADefenceTheBudgetLeftUndecidedIsListedAsSuch) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Play(g, kFalseDefence, false);
  ASSERT_EQ(getSIDE(g.StoneCount()), White);
  const uint8_t p55 = MAKEPOS(5, 5), p95 = MAKEPOS(9, 5);
  s.ClearTable();
  const VctDefences small = s.RootDefences(White, Limits(8, 12'000, 2'000));
  ASSERT_EQ(small.threat, VctVerdict::kWin);
  EXPECT_FALSE(small.complete);
  EXPECT_EQ(small.moves, (std::vector<uint8_t>{p55, p95}));
  ASSERT_FALSE(small.undecided.empty());
  EXPECT_TRUE(std::includes(small.moves.begin(), small.moves.end(), small.undecided.begin(),
                            small.undecided.end()))
      << "an undecided move is still one of the defences";
  EXPECT_NE(std::find(small.undecided.begin(), small.undecided.end(), p55), small.undecided.end());
  // Asked again with four times the budget, (5,5) is refuted.
  const VctDefences larger = s.RootDefences(White, Limits(8, 48'000, 2'000), small.undecided);
  ASSERT_EQ(larger.threat, VctVerdict::kWin);
  EXPECT_EQ(std::find(larger.moves.begin(), larger.moves.end(), p55), larger.moves.end());
}

TEST(ThreatSpacePlayed, BlackWinsUnlessWhiteFindsTheOneDefence) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Play(g, kEarlyLoss, false);
  ASSERT_EQ(getSIDE(g.StoneCount()), White);
  std::vector<uint8_t> line;
  const VctResult pass = s.Solve(Black, Limits(4), &line);
  ASSERT_EQ(pass.verdict, VctVerdict::kWin);
  EXPECT_EQ(LineFault(g, Black, line), "");
  // Blocking where Black's win starts is too slow; (8,6) is the move the
  // search cannot refute (the only one, at six threats).
  const VctDefences d =
      s.RootDefences(White, Limits(6), {static_cast<uint8_t>(pass.move), MAKEPOS(8, 6)});
  EXPECT_EQ(d.threat, VctVerdict::kWin);
  EXPECT_TRUE(d.complete);
  EXPECT_EQ(d.moves, std::vector<uint8_t>{MAKEPOS(8, 6)});
}

// --- The table, the budget, stops and bad input ------------------------------------------

TEST(ThreatSpaceTable, ARepeatedQuestionIsAnsweredFromIt) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Play(g, kCrossroads, false);
  g.XlPutStone(MAKEPOS(7, 6), Black);
  s.ClearTable();
  const VctResult first = s.Solve(White, Limits(3));
  ASSERT_EQ(first.verdict, VctVerdict::kWin);
  const VctResult again = s.Solve(White, Limits(3));
  EXPECT_EQ(again.verdict, VctVerdict::kWin);
  EXPECT_EQ(again.move, first.move);
  EXPECT_LE(again.nodes, 2u) << "of " << first.nodes;
  // A refutation is kept too, and serves a shallower question.
  g.XlRemoveStone();
  g.XlPutStone(MAKEPOS(9, 7), Black);
  const VctResult none = s.Solve(White, Limits(3));
  ASSERT_EQ(none.verdict, VctVerdict::kNoWin);
  EXPECT_LE(s.Solve(White, Limits(2)).nodes, 2u) << "of " << none.nodes;
  // Cleared, the work is done again.
  s.ClearTable();
  EXPECT_GT(s.Solve(White, Limits(3)).nodes, 10u);
}

TEST(ThreatSpaceTable, RuleAndSideNeverReadEachOthersResults) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Lay(g, kForcedForbidden, White, true);
  ASSERT_EQ(s.Solve(White, Limits(1)).verdict, VctVerdict::kWin);
  g.SetForbid(false);
  EXPECT_EQ(s.Solve(White, Limits(1)).verdict, VctVerdict::kNoWin);
  g.SetForbid(true);
  EXPECT_EQ(s.Solve(White, Limits(1)).verdict, VctVerdict::kWin);
  EXPECT_EQ(s.Solve(Black, Limits(1)).verdict, VctVerdict::kNoWin);
}

TEST(ThreatSpaceLimits, ASpentBudgetOrAStopGivesUnknownAndKeepsThePosition) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Play(g, kCrossroads, false);
  g.XlPutStone(MAKEPOS(7, 6), Black);
  s.ClearTable();
  const uint32_t check = g.HashCheck();
  const int num = g.StoneCount();
  std::vector<uint8_t> line = {1, 2, 3};
  const VctResult tight = s.Solve(White, Limits(3, 50), &line);
  EXPECT_EQ(tight.verdict, VctVerdict::kUnknown);
  EXPECT_EQ(tight.move, PASS);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(g.HashCheck(), check);
  EXPECT_EQ(g.StoneCount(), num);
  EXPECT_EQ(test::CodesInconsistency(g), "");
  // Nothing of the cut search was kept as a refutation.
  EXPECT_EQ(s.Solve(White, Limits(3)).verdict, VctVerdict::kWin);

  s.ClearTable();
  g.RequestStop();
  EXPECT_EQ(s.Solve(White, Limits(3)).verdict, VctVerdict::kUnknown);
  EXPECT_EQ(s.RootDefences(Black, Limits(3)).threat, VctVerdict::kUnknown);
  g.ClearStopRequest();
  EXPECT_EQ(g.HashCheck(), check);
  EXPECT_EQ(s.Solve(White, Limits(3)).verdict, VctVerdict::kWin);
  // A time-out ends even a question the table could answer.
  g.SignalTimeOut();
  EXPECT_EQ(s.Solve(White, Limits(3)).verdict, VctVerdict::kUnknown);
  g.ClearTimeOutUnlessStopped();
  EXPECT_EQ(g.HashCheck(), check);
}

TEST(ThreatSpaceLimits, AnEngineWithoutItsTablesGivesTheSameAnswer) {
  GameInfo bare;
  ASSERT_EQ(bare.Initialized(), 0);
  Lay(bare, kDoubleThree, White, true);
  ThreatSpaceSearch s(bare);
  const VctResult r = s.Solve(White, Limits(1));
  EXPECT_EQ(r.verdict, VctVerdict::kWin);
  EXPECT_EQ(Name(r.move), "7,7");
}

TEST(ThreatSpaceLimits, BadInputIsRefusedAndLosesNothing) {
  GameInfo& g = Engine();
  ThreatSpaceSearch& s = Search();
  Lay(g, kDoubleThree, White, true);
  ASSERT_EQ(s.Solve(White, Limits(1)).verdict, VctVerdict::kWin);
  const uint32_t check = g.HashCheck();
  g.SetVc4Limit(1234);
  VctLimits zeroNodes = Limits(1);
  zeroNodes.nodes = 0;
  VctLimits zeroFours = Limits(1);
  zeroFours.vc4Nodes = 0;
  const struct {
    int side;
    VctLimits limits;
  } bad[] = {{2, Limits(1)},      {-1, Limits(1)},
             {White, Limits(-1)}, {White, Limits(kMaxVctDepth + 1)},
             {White, zeroNodes},  {White, zeroFours}};
  for (const auto& b : bad) {
    std::vector<uint8_t> line = {7};
    const VctResult r = s.Solve(b.side, b.limits, &line);
    EXPECT_EQ(r.verdict, VctVerdict::kBadInput) << b.side << " " << b.limits.depth;
    EXPECT_EQ(r.move, PASS);
    EXPECT_TRUE(line.empty());
    const VctDefences d = s.RootDefences(b.side, b.limits);
    EXPECT_EQ(d.threat, VctVerdict::kBadInput);
    EXPECT_TRUE(d.moves.empty());
    EXPECT_FALSE(d.complete);
  }
  EXPECT_EQ(g.HashCheck(), check);
  EXPECT_EQ(g.Vc4Limit(), 1234u);
  // The table still holds the win.
  const VctResult again = s.Solve(White, Limits(1));
  EXPECT_EQ(again.verdict, VctVerdict::kWin);
  EXPECT_LE(again.nodes, 2u);
  EXPECT_EQ(g.Vc4Limit(), 1234u) << "the four-threat budget is the caller's again";
}

}  // namespace
}  // namespace gomoku
