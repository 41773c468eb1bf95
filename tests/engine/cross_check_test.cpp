// The engine's codes and judge against an independent judge that scans lines
// by the plain definitions: on random positions and on 200 positions judged by
// another strong engine.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>

#include "engine/game_info.h"
#include "tests/engine/position.h"
#include "tests/engine/reference_judge.h"

namespace gomoku {
namespace {

int RefColour(int side) { return side == Black ? ref::kBlack : ref::kWhite; }

// Five and overline codes are not among these, so a true result means one of the four kinds and
// nothing stronger.
bool IsFourCode(int code) {
  return code == FSP_d4 || code == FSP_d4p || code == FSP_4 || code == FSP_44;
}

// Disagreements by kind, with one example position each.
struct Tally {
  std::map<std::string, int> count;
  std::map<std::string, std::string> example;
  void Note(const std::string& kind, const std::string& where) {
    // The post-increment tests the old count, so the first case of a kind stores its example and
    // later ones only add to the number. An entry exists only once something disagreed, which lets
    // the caller test for an empty map.
    if (count[kind]++ == 0) example[kind] = where;
  }
};

// A line of -1 marks a check on the whole point. The moves are listed in the order played, so the
// position can be set up again from the message.
std::string Describe(const GameInfo& g, int p, int side, int line) {
  std::ostringstream out;
  out << "point " << POSX(p) << "," << POSY(p) << " side " << side << " line " << line << " moves:";
  for (int i = 0; i < g.StoneCount(); ++i)
    out << " " << POSX(g.StoneAt(i)) << "," << POSY(g.StoneAt(i));
  return out.str();
}

void Compare(GameInfo& g, Tally& t) {
  const ref::Board b = test::BoardOf(g);
  for (int p = 0; p < 256; ++p) {
    if (!PosInBoard(p) || g.Cell(p) != EmptyPoint) continue;
    const int x = POSX(p), y = POSY(p);
    for (int side = 0; side < 2; ++side) {
      const int colour = RefColour(side);
      const bool five = ref::MakesFive(b, x, y, colour);
      if ((g.PointCode(side, p) == FMP_5) != five) t.Note("point five", Describe(g, p, side, -1));
      for (int line = 0; line < 4; ++line) {
        const int code = g.LineCode(side, line, p);
        const int run = ref::LineRun(b, x, y, colour, line);
        // Black needs exactly five and White five or more: a run of 6 is an overline for Black but
        // a five for White.
        const bool lineFive = side == Black ? run == 5 : run >= 5;
        if ((code == FSP_5) != lineFive) t.Note("line five", Describe(g, p, side, line));
        if (side == Black && (code == FSP_L) != (run >= 6))
          t.Note("overline", Describe(g, p, side, line));
        // A line that makes a five or an overline has no four or three to compare. The second test
        // matters for Black alone, as White's long runs are already fives.
        if (lineFive || run >= 6) continue;
        if (IsFourCode(code) != ref::IsFourOnLine(b, x, y, colour, line))
          t.Note("four", Describe(g, p, side, line));
        if ((code == FSP_4) != ref::IsOpenFourOnLine(b, x, y, colour, line))
          t.Note("open four", Describe(g, p, side, line));
        if ((code == FSP_44) != (ref::FoursOnLine(b, x, y, colour, line) >= 2))
          t.Note("double four on a line", Describe(g, p, side, line));
        // Threes are compared for Black only, and a line that already holds a four is left out.
        if (side == Black && !IsFourCode(code) &&
            (code == FSP_3) != ref::IsThreeOnLine(b, x, y, line))
          t.Note("three", Describe(g, p, side, line));
      }
    }
    if (g.XlIsF(p) != ref::IsForbidden(b, x, y)) t.Note("forbidden", Describe(g, p, Black, -1));
  }
}

std::string Report(const Tally& t) {
  std::ostringstream out;
  for (const auto& [kind, n] : t.count)
    out << kind << ": " << n << " e.g. " << t.example.at(kind) << "\n";
  return out.str();
}

// Seeded random play in a central window, never making a five, with the
// forbidden rule on.
TEST(CrossCheck, RandomPositionsAgreeWithTheLineScan) {
  std::mt19937 rng(15);
  Tally tally;
  int positions = 0;
  for (int game = 0; game < 60; ++game) {
    GameInfo g;
    g.SetForbid(true);
    // The window shrinks with the game number: 3 to 11, 4 to 10, then 5 to 9, whose 25 points may
    // fill up before move 60.
    const int lo = 3 + game % 3, hi = 11 - game % 3;
    std::uniform_int_distribution<int> coord(lo, hi);
    for (int move = 0; move < 60; ++move) {
      int p = 0, tries = 0;
      const int side = getSIDE(g.StoneCount());
      do {
        p = MAKEPOS(coord(rng), coord(rng));
      } while (++tries < 200 && (g.Cell(p) != EmptyPoint || g.PointCode(side, p) == FMP_5 ||
                                 g.PointCode(side, p) == FMP_L));
      // The last draw may be unusable, since the try count ends the loop before the point is
      // checked, so the game stops here without placing it.
      if (tries >= 200) break;
      ASSERT_TRUE(g.XlPutStone(p, side));
      if (move >= 8 && move % 4 == 0) {
        Compare(g, tally);
        ++positions;
      }
    }
  }
  // Games can end early, so this guards against a pass that compared too few positions.
  EXPECT_GT(positions, 300);
  EXPECT_TRUE(tally.count.empty()) << Report(tally);
}

TEST(CrossCheck, ForbiddenPointsOfTheReferencePositions) {
  const auto records = ref::ReadPositionFile(GOMOKU_TEST_DATA "/forbidden-points.txt");
  ASSERT_EQ(records.size(), 200u);
  int agree = 0;
  std::string firstDiff;
  for (size_t i = 0; i < records.size(); ++i) {
    GameInfo g;
    g.SetForbid(true);
    POSFORMAT r;
    for (const auto& [x, y] : records[i].moves)
      r.pos[r.num++] = static_cast<uint8_t>(MAKEPOS(x, y));
    ASSERT_EQ(g.XlLoadPosFormat(r), 1) << "position " << i;
    std::vector<ref::Point> ours;
    // Going row by row yields points ordered by y, then x; the file's list is sorted the same way
    // below, so the vectors compare equal whatever order the file uses.
    for (int y = 0; y < BW; ++y)
      for (int x = 0; x < BW; ++x)
        if (g.XlIsF(MAKEPOS(x, y))) ours.emplace_back(x, y);
    auto theirs = records[i].forbidden;
    std::sort(theirs.begin(), theirs.end(), [](auto a, auto b) {
      return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
    });
    if (ours == theirs) {
      ++agree;
    } else if (firstDiff.empty()) {
      firstDiff = "position " + std::to_string(i);
    }
  }
  EXPECT_EQ(agree, 200) << "first difference: " << firstDiff;
}

}  // namespace
}  // namespace gomoku
