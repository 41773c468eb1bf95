/*
 * Checks the reference judge's verdicts on fives, fours, threes and forbidden points, and its
 * reading of position text, against known answers. Text diagrams become a board plus one empty
 * probe point, and table-driven tests put that point to the judge and compare its answers with the
 * table row. One-row shapes are replayed along all four directions. The last test joins both
 * halves: it reads recorded positions from a data file, replays their moves and compares the
 * judged forbidden points with the recorded ones. Each test builds its own boards, so the tests
 * depend on no running order.
 */
#include "tests/engine/reference_judge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace gomoku::ref {
namespace {

// Diagrams are drawn with 'X' Black, 'O' White, '.' empty and '*' the empty
// point under test, and put on the board with their top-left corner at
// (kLeft, kTop), so that the board's edge never touches a pattern.
constexpr int kLeft = 2;
constexpr int kTop = 2;

// A drawn position with the point to ask about. The probe stays at (-1,-1), which is off the
// board, when the drawing has no '*'.
struct Diagram {
  Board board;
  Point probe{-1, -1};
};

// Maps row r, column c of the drawing to the point (kLeft + c, kTop + r). Rows may differ in
// length, since each is scanned to its own end and what it leaves out stays empty.
Diagram Draw(const std::vector<std::string>& rows) {
  Diagram d;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      const int x = kLeft + c;
      const int y = kTop + r;
      switch (rows[r][c]) {
        case 'X': d.board.Set(x, y, kBlack); break;
        case 'O': d.board.Set(x, y, kWhite); break;
        // The probe's cell is left empty, because the judge's questions are about a stone not yet
        // placed.
        case '*': d.probe = {x, y}; break;
        // Takes '.' and also any mistyped character, which therefore reads as empty without an
        // error.
        default: break;
      }
    }
  }
  return d;
}

// ---------------------------------------------------------------------------
// Whole-point verdicts for Black on hand-made positions.

struct PointCase {
  const char* name;
  std::vector<std::string> rows;
  // Expected MakesFive for Black at the probe. Where this is true, forbidden has to be false,
  // whatever else the move makes.
  bool five;
  bool forbidden;
};

// clang-format off
const PointCase kPointCases[] = {
    {"five", {"XX*XX"}, true, false},
    {"overline", {"XXX*XX"}, false, true},
    {"overline_of_seven", {"XXX*XXX"}, false, true},
    {"five_beside_an_overline_on_another_line",
     {"..X..",
      "..X..",
      "..X..",
      "XX*XX",
      "..X..",
      "..X.."},
     true, false},
    {"double_four_across_two_lines",
     {".....",
      "OXXX*.",
      "....X.",
      "....X.",
      "....X.",
      "....O."},
     false, true},
    {"double_four_on_one_line_three_gap_one_gap_three", {"XXX.*.XXX"}, false, true},
    {"double_four_on_one_line_two_gap_two_gap_two", {"XX.X*.XX"}, false, true},
    {"double_four_on_one_line_one_gap_three_gap_one", {"X.X*X.X"}, false, true},
    {"straight_four_is_one_four", {".XXX*."}, false, false},
    // Filling either gap gives six, so the horizontal line holds no four
    // and the vertical four is the only one.
    {"four_with_overline_only_is_no_four",
     {".....X..",
      ".....X..",
      ".....X..",
      "X.XXX*.X",
      ".....O.."},
     false, false},
    {"four_three",
     {".....",
      ".....",
      "OXXX*.",
      "....X.",
      "....X.",
      "......",
      "......"},
     false, false},
    {"double_three",
     {".......",
      ".......",
      "..X*X..",
      "...X...",
      "...X...",
      ".......",
      "......."},
     false, true},
    {"double_three_split",
     {"........",
      "........",
      ".X.*X...",
      "...X....",
      "........",
      "...X....",
      "........",
      "........"},
     false, true},
    {"double_three_diagonals",
     {".......",
      ".X...X.",
      "..X.X..",
      "...*...",
      ".......",
      ".......",
      "......."},
     false, true},
    // The horizontal ".XX*." can only become four in a row with an open end
    // by filling the left gap, and that four's far end would be a six. So
    // it is no three, and the vertical three stands alone.
    {"fake_three_whose_four_would_need_an_overline",
     {"........",
      "........",
      "X..XX*.O",
      ".....X..",
      ".....X..",
      "........",
      "........"},
     false, false},
    {"same_shape_without_the_far_stone_is_a_double_three",
     {"........",
      "........",
      "...XX*.O",
      ".....X..",
      ".....X..",
      "........",
      "........"},
     false, true},
    {"dead_three_blocked_at_both_ends",
     {"........",
      "........",
      "O.X*X.O.",
      "...X....",
      "...X....",
      "........",
      "........"},
     false, false},
    // The horizontal three's only straight-four point (row 3, column 1)
    // makes a vertical six, so it is forbidden and the three is fake.
    {"fake_three_whose_straight_four_point_is_forbidden",
     {".X.....",
      ".X.....",
      ".X..X..",
      "..XX*.O",
      ".X..X..",
      ".X.....",
      "......."},
     false, false},
    // One straight-four point forbidden, the other playable: still a three.
    {"three_with_one_of_two_straight_four_points_forbidden",
     {".X.....",
      ".X.....",
      ".X..X..",
      "..XX*..",
      ".X..X..",
      ".X.....",
      "......."},
     false, true},
    {"same_shape_with_that_point_playable_is_a_double_three",
     {".......",
      ".......",
      "....X..",
      "..XX*.O",
      "....X..",
      ".......",
      "......."},
     false, true},
    {"five_with_a_double_four_at_the_same_time",
     {".....",
      "XX*XX",
      "..XX.",
      "..X.X.",
      "..X..X",
      "..O...O"},
     true, false},
    {"five_with_a_double_three_at_the_same_time",
     {"..........",
      "..........",
      "...XX*XX..",
      "....XXX...",
      "...X.X.X..",
      "..........",
      "..........",
      ".........."},
     true, false},
};
// clang-format on

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

// Carries one table row per test. The plain TESTs below reuse the name without using this class,
// so they run as "PointVerdict.*" while the table rows run as "Renju/PointVerdict.*"; a test
// filter has to cover both.
class PointVerdict : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointVerdict, FiveAndForbiddenAsTheRulesSay) {
  const PointCase& c = GetParam();
  const Diagram d = Draw(c.rows);
  // Stops a diagram drawn without '*' here, since IsEmpty is false for (-1,-1), before the judge
  // is asked about a point off the board.
  ASSERT_TRUE(d.board.IsEmpty(d.probe.first, d.probe.second));
  EXPECT_EQ(MakesFive(d.board, d.probe.first, d.probe.second, kBlack), c.five);
  EXPECT_EQ(IsForbidden(d.board, d.probe.first, d.probe.second), c.forbidden);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Renju, PointVerdict, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lets the tests below reuse a table diagram by name instead of drawing it again. The reference
// points into the static table, so it stays valid. An unknown name throws, which googletest
// reports as a failure of the calling test.
const PointCase& FindCase(const std::string& name) {
  for (const PointCase& c : kPointCases) {
    if (name == c.name) return c;
  }
  throw std::logic_error("no case " + name);
}

// The probe completes XX*XX across, a run of 5, and joins three stones above to two below, a run
// of 6. The overline must still be reported as a fact of the board; only the forbidden verdict in
// the table gives way to the five.
TEST(PointVerdict, FiveBesideOverlineIsStillAnOverline) {
  const Diagram d = Draw(FindCase("five_beside_an_overline_on_another_line").rows);
  EXPECT_TRUE(MakesOverline(d.board, d.probe.first, d.probe.second));
}

// Shows that the table case really has something for the five to override. Down the column and
// down the right-hand diagonal the move makes four in a row with a White stone at the far end, so
// each line has one five point and counts one four. The horizontal five adds none, as a stone at
// either end would make six.
TEST(PointVerdict, FiveWithDoubleFourReallyHasTwoFours) {
  const Diagram d = Draw(FindCase("five_with_a_double_four_at_the_same_time").rows);
  EXPECT_EQ(FoursMade(d.board, d.probe.first, d.probe.second, kBlack), 2);
}

TEST(PointVerdict, OccupiedPointsAreNeverForbiddenNorFive) {
  const Diagram d = Draw({"XXX*XX"});
  // The third X of the row, directly left of the empty probe.
  const int x = d.probe.first - 1;
  EXPECT_FALSE(IsForbidden(d.board, x, d.probe.second));
  EXPECT_FALSE(MakesFive(d.board, x, d.probe.second, kBlack));
  EXPECT_FALSE(MakesOverline(d.board, x, d.probe.second));
}

// ---------------------------------------------------------------------------
// Fours and threes on one line. Each diagram is one row, read along
// direction 0; the same row turned onto the other three directions must read
// the same.

struct LineCase {
  const char* name;
  const char* row;
  int color;
  // Expected FourCount, from 0 to 2. IsFourOnLine must be true exactly when this is above 0.
  int five_points;
  bool open_four;
  // Differs from five_points only for a straight four: ".XXX*." has 2 five points but is 1 four,
  // while "XXX.*.XXX" has 2 of each.
  int fours;
  // Compared for Black rows only, as the judge's three questions take no colour.
  bool three;
};

// Near-identical rows isolate one rule each. In "X.XXX*." the left gap would make six and the
// right end five, so Black has one five point; a further X in "X.XXX*.X" spoils the right end too
// and leaves none. The same shape in White keeps both, because six counts for White. In "X..XX*.O"
// the only four with two empty ends has a left end that would make six, so it is no three; without
// the far X it is one.
const LineCase kLineCases[] = {
    {"straight_four", ".XXX*.", kBlack, 2, true, 1, false},
    {"straight_four_split_move", ".X*XX.", kBlack, 2, true, 1, false},
    {"closed_four", "OXXX*.", kBlack, 1, false, 1, false},
    {"broken_four", "XX.*X", kBlack, 1, false, 1, false},
    {"two_fours_three_gap_three", "XXX.*.XXX", kBlack, 2, false, 2, false},
    {"two_fours_two_gap_two", "XX.X*.XX", kBlack, 2, false, 2, false},
    {"two_fours_one_gap_three", "X.X*X.X", kBlack, 2, false, 2, false},
    {"black_four_spoilt_by_six", "X.XXX*.X", kBlack, 0, false, 0, false},
    {"white_six_still_counts", "O.OOO*.O", kWhite, 2, true, 1, false},
    {"black_straight_four_with_six_beyond", "X.XXX*.", kBlack, 1, false, 1, false},
    {"open_three", "..X*X..", kBlack, 0, false, 0, true},
    {"open_three_at_end", "..XX*..", kBlack, 0, false, 0, true},
    {"split_three", ".X.*X.", kBlack, 0, false, 0, true},
    {"three_closed_one_side", "OX*X..", kBlack, 0, false, 0, false},
    {"three_closed_both_sides_far", "O.X*X.O", kBlack, 0, false, 0, false},
    {"three_only_fourable_into_six", "X..XX*.O", kBlack, 0, false, 0, false},
    {"three_with_one_way_left", "...XX*.O", kBlack, 0, false, 0, true},
    {"two_only", "..X*...", kBlack, 0, false, 0, false},
};

// Puts the row on the board along `dir`, starting at a point from which all
// of it fits, and returns the probe point.
Point DrawAlong(Board& board, const std::string& row, int dir) {
  const Direction d = kDirections[dir];
  // Direction 2 steps left, so it starts at x = 12 and the others at x = 2. Either way 13 cells
  // fit, from 12 down to 0 or from 2 up to 14. Board::Set does not check its arguments, so a
  // longer row would write outside the board.
  const int x0 = d.dx < 0 ? kBoardSize - 3 : 2;
  const int y0 = 2;
  Point probe{-1, -1};
  for (int i = 0; i < static_cast<int>(row.size()); ++i) {
    const int x = x0 + i * d.dx;
    const int y = y0 + i * d.dy;
    if (row[i] == 'X') board.Set(x, y, kBlack);
    if (row[i] == 'O') board.Set(x, y, kWhite);
    if (row[i] == '*') probe = {x, y};
  }
  return probe;
}

// googletest finds this overload by argument-dependent lookup and shows the case name in its
// output in place of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineShape : public ::testing::TestWithParam<LineCase> {};

// Draws the row afresh for each direction and expects identical answers, which catches a judge
// that steps wrongly along one of them.
TEST_P(LineShape, ReadsTheSameOnEveryDirection) {
  const LineCase& c = GetParam();
  for (int dir = 0; dir < 4; ++dir) {
    SCOPED_TRACE("direction " + std::to_string(dir));
    Board board;
    const auto [x, y] = DrawAlong(board, c.row, dir);
    EXPECT_EQ(FourCount(board, x, y, c.color, dir), c.five_points);
    EXPECT_EQ(IsFourOnLine(board, x, y, c.color, dir), c.five_points > 0);
    EXPECT_EQ(IsOpenFourOnLine(board, x, y, c.color, dir), c.open_four);
    EXPECT_EQ(FoursOnLine(board, x, y, c.color, dir), c.fours);
    // The total over four lines equals the count on this one, because the probe is the only point
    // of the drawing on the other three.
    EXPECT_EQ(FoursMade(board, x, y, c.color), c.fours);
    if (c.color == kBlack) {
      EXPECT_EQ(IsThreeOnLine(board, x, y, dir), c.three);
      // Here every three is also a true three: its straight-four point makes a single four and
      // meets no stones on other lines, so it cannot be forbidden.
      EXPECT_EQ(IsTrueThree(board, x, y, dir), c.three);
    }
    // Nothing shows on the lines across.
    for (int other = 0; other < 4; ++other) {
      if (other == dir) continue;
      EXPECT_EQ(FourCount(board, x, y, c.color, other), 0);
      if (c.color == kBlack) {
        EXPECT_FALSE(IsThreeOnLine(board, x, y, other));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineShape, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineShape, FivePointsAreTheGaps) {
  Board board;
  const auto [x, y] = DrawAlong(board, "XXX.*.XXX", 0);
  // Either gap joins three stones, the filled gap and the move into exactly five. The vectors are
  // compared in order, so this also pins the lower end coming first.
  EXPECT_EQ(FivePoints(board, x, y, kBlack, 0), (std::vector<Point>{{x - 1, y}, {x + 1, y}}));
}

TEST(LineShape, StraightFourPointsOfAnOpenThree) {
  Board board;
  const auto [x, y] = DrawAlong(board, "..X*X..", 0);
  // With the move at x, a stone at x - 2 gives four from x - 2 to x + 1, whose ends x - 3 and x +
  // 2 both complete a five; x + 2 is the mirror image.
  EXPECT_EQ(StraightFourPoints(board, x, y, 0), (std::vector<Point>{{x - 2, y}, {x + 2, y}}));
}

TEST(LineShape, RunsStopAtTheBoardEdge) {
  Board board;
  for (int x = 0; x < 4; ++x) board.Set(x, 0, kBlack);
  // Point (4,0) is still empty; LineRun counts it as a stone, so 4 placed stones give 5.
  EXPECT_EQ(LineRun(board, 4, 0, kBlack, 0), 5);
  EXPECT_TRUE(MakesFive(board, 4, 0, kBlack));
  // "XXX*" against the edge: one five point only, on the open side.
  board.Set(3, 0, kEmpty);
  EXPECT_EQ(FivePoints(board, 3, 0, kBlack, 0), (std::vector<Point>{{4, 0}}));
  EXPECT_FALSE(IsOpenFourOnLine(board, 3, 0, kBlack, 0));
}

// ---------------------------------------------------------------------------
// Position lines and files.

TEST(PositionLine, ReadsMovesAndForbiddenPoints) {
  const PositionRecord r = ParsePositionLine("11,10 5,12 4,9 | 9,5 3,1");
  EXPECT_EQ(r.moves, (std::vector<Point>{{11, 10}, {5, 12}, {4, 9}}));
  // The points keep the order of the text, 9,5 before 3,1, although row order would put 3,1 first.
  EXPECT_EQ(r.forbidden, (std::vector<Point>{{9, 5}, {3, 1}}));
}

TEST(PositionLine, ReadsAnEmptyForbiddenList) {
  // The trailing '\r' is what a line from a file with CRLF endings can carry; it must not be taken
  // for a forbidden point.
  const PositionRecord r = ParsePositionLine("7,7 8,8 | \r");
  EXPECT_EQ(r.moves.size(), 2u);
  EXPECT_TRUE(r.forbidden.empty());
}

struct BadLine {
  const char* line;
  // A fragment that must occur in the exception's text, not the whole of it.
  const char* message;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class PositionLineRejects : public ::testing::TestWithParam<BadLine> {};

// Catches the exception by hand because EXPECT_THROW would not check its text. An exception of
// another type escapes the handler and fails the test.
TEST_P(PositionLineRejects, WithAMessageNamingTheFault) {
  try {
    ParsePositionLine(GetParam().line);
    FAIL() << "accepted \"" << GetParam().line << "\"";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The rows separate the stages of parsing: "a,b" and "8,8,8" are not pairs of integers, whereas
// "-1,3" is a proper pair and is refused only by the range check. Repeats are refused among the
// stones and also within the forbidden list.
INSTANTIATE_TEST_SUITE_P(
    Malformed, PositionLineRejects,
    ::testing::Values(BadLine{"7,7 8,8", "no '|'"}, BadLine{"7,7 | 8,8 | 9,9", "more than one '|'"},
                      BadLine{"7,7 8 | ", "not an x,y pair of integers: \"8\""},
                      BadLine{"7,7 a,b | ", "not an x,y pair of integers: \"a,b\""},
                      BadLine{"7,7 8,8,8 | ", "not an x,y pair of integers: \"8,8,8\""},
                      BadLine{"7,7 ,8 | ", "not an x,y pair"},
                      BadLine{"7,7 15,3 | ", "point off the 15x15 board: \"15,3\""},
                      BadLine{"7,7 -1,3 | ", "point off the 15x15 board: \"-1,3\""},
                      BadLine{"7,7 | 3,99", "point off the 15x15 board"},
                      BadLine{"7,7 8,8 7,7 | ", "stone played twice: \"7,7\""},
                      BadLine{"7,7 | 3,3 3,3", "forbidden point listed twice"}));

// Gives each test its own path in the temporary directory. The test's name is part of the file
// name, so tests of this fixture do not overwrite one another when run in parallel.
class PositionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("reference_judge_test_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
  }
  // Removing a file that does not exist is not an error, so a test that never calls Write also
  // passes through here.
  void TearDown() override { std::filesystem::remove(path_); }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the reader opens it.
  void Write(const std::string& text) { std::ofstream(path_) << text; }
  std::filesystem::path path_;
};

TEST_F(PositionFile, ReadsEveryLineAndSkipsBlankOnes) {
  Write("7,7 8,8 | \n\n7,7 | 3,3\n");
  const auto records = ReadPositionFile(path_.string());
  ASSERT_EQ(records.size(), 2u);
  // Index 1 holds the text after the blank line, so the blank one left no empty record behind.
  EXPECT_EQ(records[1].forbidden, (std::vector<Point>{{3, 3}}));
}

TEST_F(PositionFile, NamesTheLineOfAFault) {
  Write("7,7 8,8 | \n7,7 | 3,3\n7,7 8,8 | 3,x\n");
  try {
    ReadPositionFile(path_.string());
    FAIL() << "accepted a malformed file";
  } catch (const std::invalid_argument& e) {
    // Lines are counted from 1, and the message carries both the line number and the parser's own
    // complaint.
    EXPECT_NE(std::string(e.what()).find("line 3: not an x,y pair of integers: \"3,x\""),
              std::string::npos)
        << e.what();
  }
}

TEST_F(PositionFile, MissingFileIsAnError) {
  // The directory is missing as well, so a leftover file in the temporary directory cannot make
  // this open succeed.
  EXPECT_THROW(ReadPositionFile((path_.parent_path() / "no_such_dir" / "none.txt").string()),
               std::runtime_error);
}

TEST(BoardFromMoves, AlternatesColoursFromBlack) {
  const Board b = BoardFromMoves({{7, 7}, {8, 8}, {0, 14}});
  EXPECT_EQ(b.Get(7, 7), kBlack);
  EXPECT_EQ(b.Get(8, 8), kWhite);
  EXPECT_EQ(b.Get(0, 14), kBlack);
  // The mirror of (0,14) must stay empty, which would fail if x and y were swapped.
  EXPECT_EQ(b.Get(14, 0), kEmpty);
}

TEST(BoardFromMoves, RejectsRepeatsAndOffBoardPoints) {
  EXPECT_THROW(BoardFromMoves({{7, 7}, {8, 8}, {7, 7}}), std::invalid_argument);
  EXPECT_THROW(BoardFromMoves({{7, 15}}), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// Agreement with an independent renju engine on 200 positions.

std::string Listed(const std::vector<Point>& points) {
  // Gives "{ 9,5 3,1 }" for two points and "{ }" for none.
  std::string text = "{";
  for (const auto& [x, y] : points) {
    text += " " + std::to_string(x) + "," + std::to_string(y);
  }
  return text + " }";
}

TEST(ReferencePositions, ForbiddenPointsAgreeWithTheRecordedOnes) {
  // GOMOKU_TEST_DATA has to be defined by the build as a string literal, since it is joined to the
  // file name by literal concatenation.
  const auto records = ReadPositionFile(GOMOKU_TEST_DATA "/forbidden-points.txt");
  ASSERT_EQ(records.size(), 200u);
  int agreeing = 0;
  int with_forbidden = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const PositionRecord& r = records[i];
    // Black plays first, so Black is to move only after an even number of stones, and forbidden
    // points are a question for Black's move.
    ASSERT_EQ(r.moves.size() % 2, 0u) << "position " << i + 1 << " is not Black to move";
    std::vector<Point> expected = r.forbidden;
    // Sorts by row, then column, the order ForbiddenPoints returns, so that the vectors can be
    // compared directly: 9,5 3,1 becomes 3,1 9,5.
    std::sort(expected.begin(), expected.end(), [](Point a, Point b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    const std::vector<Point> actual = ForbiddenPoints(BoardFromMoves(r.moves));
    if (!expected.empty()) ++with_forbidden;
    if (actual == expected) {
      ++agreeing;
    } else {
      // Does not end the test, so one run lists every position that disagrees. The number is the
      // record's place among the non-blank lines, which may differ from its line in the file.
      ADD_FAILURE() << "position " << i + 1 << ": recorded " << Listed(expected) << ", judged "
                    << Listed(actual);
    }
  }
  // Pins the data as well as the judge: 96 positions have recorded points and the other 104 check
  // that none is found where none is recorded. Changing the data file means updating these counts.
  EXPECT_EQ(with_forbidden, 96);
  EXPECT_EQ(agreeing, 200);
}

}  // namespace
}  // namespace gomoku::ref
