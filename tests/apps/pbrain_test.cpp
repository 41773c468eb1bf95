// pbrain-gomoku, the engine as a Gomocup brain. Scripted sessions run the
// real program on two pipes: its moves are empty points in every mode and
// colour, it completes a five from BOARD with the colours worked out from the
// counts, its forbidden-point list matches the reference positions, bad input
// is refused and the position survives it, END stops a long search, and any
// line end works. In-process cases drive GomocupBrain for what the program
// does not show: the INFO settings, the BOARD record order, the thinking time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "brain/gomocup_brain.h"
#include "brain/time_budget.h"
#include "brain/tournament.h"
#include "engine/board.h"
#include "engine/engine_log.h"
#include "engine/game_info.h"
#include "tests/engine/position.h"

namespace gomoku {
namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// The program on two pipes

// The time mode's reports while it thinks: the iterations and the
// threat-space search's findings. The tests read the answers apart from them.
bool IsThinkingReport(const std::string& line) {
  return line.rfind("MESSAGE depth ", 0) == 0 ||
         line.rfind("MESSAGE win by threes and fours", 0) == 0 ||
         line.rfind("MESSAGE the opponent threatens", 0) == 0;
}

class BrainProcess {
 public:
  BrainProcess() {
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      execl(PBRAIN_GOMOKU_PATH, PBRAIN_GOMOKU_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~BrainProcess() {
    if (to_ >= 0) close(to_);
    if (pid_ > 0 && !ExitsWithin(10s)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) close(from_);
  }
  bool Running() const { return pid_ > 0 && to_ >= 0; }

  void Send(const std::string& bytes) {
    ASSERT_EQ(write(to_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Line(const std::string& line) { Send(line + "\n"); }

  // The next line of output; nothing on the end of output or after a
  // generous wait.
  std::optional<std::string> Read(std::chrono::milliseconds wait = 30s) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (true) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        // The time mode's reports while thinking are kept apart.
        if (IsThinkingReport(line)) {
          reports_.push_back(line);
          continue;
        }
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  std::string Ask(const std::string& line) {
    Line(line);
    return Read().value_or("<no answer>");
  }
  // The thinking reports read so far ("MESSAGE depth ...", and the
  // threat-space search's findings).
  const std::vector<std::string>& Reports() const { return reports_; }
  void ClearReports() { reports_.clear(); }

  // The process has ended (with status 0) within wait.
  bool ExitsWithin(std::chrono::milliseconds wait, int* status = nullptr) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (true) {
      int s = 0;
      if (waitpid(pid_, &s, WNOHANG) == pid_) {
        pid_ = -1;
        if (status) *status = s;
        return true;
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(20ms);
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
  std::vector<std::string> reports_;
};

using Point = std::pair<int, int>;

// "x,y" as a point, or nothing.
std::optional<Point> MoveOf(const std::string& answer) {
  int x = -1, y = -1;
  char rest = 0;
  if (std::sscanf(answer.c_str(), "%d,%d%c", &x, &y, &rest) != 2) return std::nullopt;
  if (x < 0 || x >= BW || y < 0 || y >= BW) return std::nullopt;
  return Point{x, y};
}

std::string Text(Point p) { return std::to_string(p.first) + "," + std::to_string(p.second); }

// Sends a block of stones: own (f = 1) and opponent's (f = 2), then DONE.
void SendBlock(BrainProcess& brain, const std::string& command, const std::vector<Point>& own,
               const std::vector<Point>& opp) {
  std::string block = command + "\n";
  for (Point p : own) block += Text(p) + ",1\n";
  for (Point p : opp) block += Text(p) + ",2\n";
  brain.Send(block + "DONE\n");
}

// Black's forbidden points in the record of points, by the engine's judge.
std::set<Point> ForbiddenFor(const std::vector<Point>& record) {
  GameInfo judge;
  judge.SetForbid(true);
  POSFORMAT r;
  for (Point p : record) r.pos[r.num++] = static_cast<uint8_t>(MAKEPOS(p.first, p.second));
  std::set<Point> points;
  if (!judge.XlLoadPosFormat(r)) return points;
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x)
      if (judge.XlIsF(MAKEPOS(x, y))) points.insert({x, y});
  return points;
}

// ---------------------------------------------------------------------------
// Moves

TEST(pbrainSession, EveryAnswerIsAnEmptyPointInEveryModeAndColour) {
  struct Case {
    const char* name;
    int level;
    int rule;
    bool brainBlack;
  };
  // clang-format off
  const Case cases[] = {
      {"time mode, freestyle, Black", -1, 0, true},
      {"time mode, renju, Black",     -1, 4, true},
      {"time mode, renju, White",     -1, 4, false},
      {"level 0, freestyle, White",    0, 0, false},
      {"level 2, renju, Black",        2, 4, true},
      {"level 4, exactly five, White", 4, 1, false},
  };
  // clang-format on
  // The opponent plays the first empty point of this walk around the centre.
  std::vector<Point> walk;
  for (int r = 0; r < 7; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (std::max(std::abs(dx), std::abs(dy)) == r) walk.push_back({7 + dx, 7 + dy});

  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO timeout_turn 200");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(brain.Ask("RESTART"), "OK");
    brain.Line("INFO rule " + std::to_string(c.rule));
    if (c.rule == 1) {
      ASSERT_EQ(brain.Read().value_or("").rfind("MESSAGE ", 0), 0u);
    }
    brain.Line("INFO gomoku_level " + std::to_string(c.level));
    std::vector<Point> record;
    auto opponent = [&] {
      for (Point p : walk)
        if (std::find(record.begin(), record.end(), p) == record.end()) return p;
      return Point{0, 0};
    };
    for (int move = 0; move < 8; ++move) {
      std::string command = "BEGIN";
      if (move > 0 || !c.brainBlack) {
        const Point p = opponent();
        record.push_back(p);
        command = "TURN " + Text(p);
      }
      const bool brainToMoveIsBlack = record.size() % 2 == 0;
      const std::set<Point> forbidden =
          c.rule == 4 && brainToMoveIsBlack ? ForbiddenFor(record) : std::set<Point>{};
      const std::string answer = brain.Ask(command);
      const std::optional<Point> m = MoveOf(answer);
      ASSERT_TRUE(m) << command << " answered " << answer;
      EXPECT_EQ(std::find(record.begin(), record.end(), *m), record.end())
          << command << " answered the occupied " << answer;
      EXPECT_FALSE(forbidden.count(*m)) << command << " answered the forbidden " << answer;
      record.push_back(*m);
    }
  }
  brain.Line("END");
  EXPECT_TRUE(brain.ExitsWithin(10s));
}

TEST(pbrainBoard, CompletesItsOwnFiveWithColoursFromTheCounts) {
  struct Case {
    const char* name;
    std::vector<Point> own, opp;
    std::set<Point> expected;
  };
  const Case cases[] = {
      // Equal counts: the brain is Black. Both sides have a four; the
      // brain's own open four wins, the opponent's five point is a loss.
      {"Black, open four against a four",
       {{5, 7}, {6, 7}, {7, 7}, {8, 7}},
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}},
       {{4, 7}, {9, 7}}},
      // One opponent stone more: the brain is White.
      {"White, closed four against an open four",
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}},
       {{5, 7}, {6, 7}, {7, 7}, {8, 7}, {14, 14}},
       {{0, 4}}},
      {"Black, split four",
       {{3, 3}, {5, 3}, {6, 3}, {7, 3}},
       {{10, 10}, {11, 11}, {12, 12}, {13, 13}},
       {{4, 3}}},
      {"White, diagonal four among other stones",
       {{2, 12}, {3, 11}, {4, 10}, {5, 9}, {9, 9}},
       {{7, 7}, {8, 7}, {7, 8}, {9, 6}, {12, 3}, {1, 1}},
       {{6, 8}, {1, 13}}},
  };
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO timeout_turn 300");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SendBlock(brain, "BOARD", c.own, c.opp);
    const std::string answer = brain.Read().value_or("<no answer>");
    const std::optional<Point> m = MoveOf(answer);
    ASSERT_TRUE(m) << answer;
    EXPECT_TRUE(c.expected.count(*m)) << "answered " << answer;
  }
}

TEST(pbrainTime, TheTimeModeReportsEachIterationBeforeItsMove) {
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  // A first move sets the tables up (slow under the sanitizers), the second
  // has its whole time to search.
  brain.Line("INFO timeout_turn 1500");
  SendBlock(brain, "BOARD", {{7, 7}}, {{7, 8}});
  ASSERT_TRUE(MoveOf(brain.Read().value_or("<no answer>")));
  brain.ClearReports();
  SendBlock(brain, "BOARD", {{7, 7}, {8, 8}}, {{7, 8}, {8, 7}, {6, 9}});
  const std::string answer = brain.Read().value_or("<no answer>");
  ASSERT_TRUE(MoveOf(answer)) << answer;
  ASSERT_FALSE(brain.Reports().empty());
  for (const std::string& r : brain.Reports()) {
    if (r.rfind("MESSAGE depth ", 0) != 0) continue;
    // MESSAGE depth D-R value V nodes N vc4 N speed S time T pv x,y ...
    std::istringstream in(r);
    std::string message, depth, reach, value, nodes, vc4, speed, time, pv;
    long long v = 0;
    in >> message >> depth >> reach >> value >> v >> nodes >> v >> vc4 >> v >> speed >> v >> time >>
        v >> pv;
    EXPECT_EQ(value + nodes + vc4 + speed + time + pv, "valuenodesvc4speedtimepv") << r;
    std::string first;
    in >> first;
    EXPECT_TRUE(MoveOf(first)) << r;
  }
  // The move is the last completed iteration's first move (only a proven win
  // of a running iteration would go before it, and this opening has none).
  std::string last;
  for (const std::string& r : brain.Reports())
    if (r.rfind("MESSAGE depth ", 0) == 0) last = r;
  EXPECT_NE(last.find(" pv " + answer), std::string::npos) << last << " / " << answer;
}

// Positions the node-budget time mode played wrongly for want of a search
// of threes and fours (x,y, Black first; freestyle).
TEST(pbrainTime, TheTimeModeSeesWinsByThreesAndFours) {
  struct Case {
    const char* name;
    const char* moves;
    std::set<Point> wrong;  // answers that lose at once to such a win
    bool ownWin;            // the brain has a win by threes and fours
  };
  const Case cases[] = {
      // Black to move: after 7,6 White wins by threes and fours.
      {"T4", "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7", {{7, 6}}, false},
      // White to move: 6,5 loses to Black's threes and fours.
      {"T5", "7,7 5,6 5,9 8,5 6,9", {{6, 5}}, false},
      // T4 after 7,6: White has the win and plays its first move.
      {"T4 after 7,6", "7,7 6,8 5,5 8,8 5,8 5,7 4,6 7,9 6,4 3,7 7,6", {}, true},
  };
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO timeout_turn 2000");
  SendBlock(brain, "BOARD", {{7, 7}}, {{7, 8}});  // sets the tables up
  ASSERT_TRUE(MoveOf(brain.Read().value_or("<no answer>")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point> moves;
    std::istringstream in(c.moves);
    for (std::string w; in >> w;) moves.push_back(*MoveOf(w));
    std::vector<Point> own, opp;
    const bool brainIsBlack = moves.size() % 2 == 0;
    for (size_t i = 0; i < moves.size(); ++i)
      ((i % 2 == 0) == brainIsBlack ? own : opp).push_back(moves[i]);
    brain.ClearReports();
    // The win is asked for with a share of the move's time: enough of it
    // under the sanitizers (a found win is played at once).
    brain.Line(c.ownWin ? "INFO timeout_turn 60000" : "INFO timeout_turn 4000");
    SendBlock(brain, "BOARD", own, opp);
    const std::string answer = brain.Read().value_or("<no answer>");
    const std::optional<Point> m = MoveOf(answer);
    ASSERT_TRUE(m) << answer;
    EXPECT_FALSE(c.wrong.count(*m)) << "answered " << answer;
    std::string win;
    for (const std::string& r : brain.Reports())
      if (r.rfind("MESSAGE win by threes and fours", 0) == 0) win = r;
    if (c.ownWin) {
      ASSERT_FALSE(win.empty()) << "no win reported before " << answer;
      EXPECT_NE(win.find("line " + answer), std::string::npos) << win;
    } else {
      EXPECT_TRUE(win.empty()) << win;
    }
  }
}

TEST(pbrainBoard, BlackNeverBlocksOnItsForbiddenPoint) {
  // White's only five point 7,7 is a double three for Black: with the rule
  // off Black must block there, with renju it may not play there.
  const std::vector<Point> black = {{5, 7}, {6, 7}, {7, 5}, {7, 6}, {12, 12}};
  const std::vector<Point> white = {{8, 8}, {9, 9}, {10, 10}, {11, 11}, {0, 14}};
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO timeout_turn 300");

  brain.Line("INFO rule 0");
  SendBlock(brain, "BOARD", black, white);
  EXPECT_EQ(brain.Read().value_or("<no answer>"), "7,7");

  brain.Line("INFO rule 4");
  SendBlock(brain, "YXBOARD", black, white);
  EXPECT_EQ(brain.Ask("YXSHOWFORBID"), "FORBID 0707.");
  SendBlock(brain, "BOARD", black, white);
  const std::string answer = brain.Read().value_or("<no answer>");
  const std::optional<Point> m = MoveOf(answer);
  ASSERT_TRUE(m) << answer;
  EXPECT_NE(*m, Point(7, 7));
  EXPECT_EQ(std::count(black.begin(), black.end(), *m) + std::count(white.begin(), white.end(), *m),
            0);
}

// ---------------------------------------------------------------------------
// Forbidden points

struct ReferencePosition {
  std::vector<Point> moves;      // Black first
  std::vector<Point> forbidden;  // Black's, row by row
};

std::vector<ReferencePosition> ReadReferencePositions() {
  std::ifstream in(GOMOKU_TEST_DATA "/forbidden-points.txt");
  std::vector<ReferencePosition> positions;
  std::string line;
  while (std::getline(in, line)) {
    const size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    ReferencePosition r;
    auto points = [](const std::string& text) {
      std::vector<Point> out;
      std::istringstream words(text);
      std::string w;
      while (words >> w)
        if (auto p = MoveOf(w)) out.push_back(*p);
      return out;
    };
    r.moves = points(line.substr(0, bar));
    r.forbidden = points(line.substr(bar + 1));
    std::sort(r.forbidden.begin(), r.forbidden.end(), [](Point a, Point b) {
      return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
    });
    positions.push_back(r);
  }
  return positions;
}

std::string ForbidAnswer(const std::vector<Point>& points) {
  std::string answer = "FORBID ";
  char cell[8];
  for (Point p : points) {
    std::snprintf(cell, sizeof cell, "%02d%02d", p.first, p.second);
    answer += cell;
  }
  return answer + ".";
}

TEST(pbrainForbid, ListsTheForbiddenPointsOfTheReferencePositions) {
  const std::vector<ReferencePosition> positions = ReadReferencePositions();
  ASSERT_EQ(positions.size(), 200u);
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO rule 4");
  int withPoints = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    const ReferencePosition& r = positions[i];
    ASSERT_EQ(r.moves.size() % 2, 0u) << "position " << i << " has White to move";
    std::vector<Point> black, white;
    for (size_t k = 0; k < r.moves.size(); ++k) (k % 2 ? white : black).push_back(r.moves[k]);
    SendBlock(brain, "YXBOARD", black, white);
    EXPECT_EQ(brain.Ask("YXSHOWFORBID"), ForbidAnswer(r.forbidden)) << "position " << i;
    withPoints += !r.forbidden.empty();
  }
  EXPECT_GT(withPoints, 50);
}

TEST(pbrainForbid, ListsOnlyForBlackToMoveUnderARenjuRule) {
  // A double three of Black at 8,7 and nothing else forbidden.
  const std::vector<Point> black = {{6, 7}, {7, 7}, {8, 5}, {8, 6}};
  const std::vector<Point> white = {{0, 0}, {0, 14}, {14, 0}, {14, 14}};
  struct Case {
    const char* lines;  // sent first, each answer read
    int answers;        // answers to the lines
    bool blackToMove;
    const char* expected;
  };
  const Case cases[] = {
      {"INFO rule 4", 0, true, "FORBID 0807."},
      {"INFO rule 0", 0, true, "FORBID ."},
      {"INFO rule 1", 1, true, "FORBID ."},      // a MESSAGE about overlines
      {"INFO rule 2", 1, true, "FORBID 0807."},  // a MESSAGE: taken as renju
      {"INFO rule 5", 0, true, "FORBID 0807."},
      {"INFO rule 8", 1, true, "FORBID 0807."},  // ERROR: caro; renju stays
      {"INFO rule 4", 0, false, "FORBID ."},
  };
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    brain.Line(c.lines);
    for (int i = 0; i < c.answers; ++i) brain.Read();
    if (c.blackToMove) {
      SendBlock(brain, "YXBOARD", black, white);
    } else {
      // One Black stone more: the side to move (own stones) is White.
      std::vector<Point> more = black;
      more.push_back({14, 7});
      SendBlock(brain, "YXBOARD", white, more);
    }
    EXPECT_EQ(brain.Ask("YXSHOWFORBID"), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Bad input

TEST(pbrainBadInput, IsRefusedAndThePositionStaysAsItWas) {
  struct Case {
    const char* input;   // one or more lines
    const char* answer;  // how the single answer starts
  };
  const Case cases[] = {
      {"hello world", "UNKNOWN"},
      {"%%% 1,2", "UNKNOWN"},
      {"TURN 15,0", "ERROR"},
      {"TURN -1,3", "ERROR"},
      {"TURN 7,7", "ERROR"},  // occupied
      {"TURN 7", "ERROR"},
      {"TURN a,b", "ERROR"},
      {"TURN 3,4,5", "ERROR"},
      {"TURN", "ERROR"},
      {"PLAY 8,7", "ERROR"},  // occupied
      {"PLAY 3,99", "ERROR"},
      {"BEGIN", "ERROR"},  // the board is not empty
      {"BEGIN now", "ERROR"},
      {"START 19", "ERROR"},
      {"START 15x", "ERROR"},
      {"RECTSTART 15,20", "ERROR"},
      {"RECTSTART 15", "ERROR"},
      {"INFO timeout_turn abc", "ERROR"},
      {"INFO timeout_match -5", "ERROR"},
      {"INFO max_memory -1", "ERROR"},
      {"INFO rule 8", "ERROR"},
      {"INFO rule many", "ERROR"},
      {"INFO gomoku_level 7", "ERROR"},
      {"INFO", "ERROR"},
      {"TAKEBACK 7,7", "ERROR"},  // not the last stone
      {"TAKEBACK 0,0", "ERROR"},  // empty
      {"TAKEBACK 7", "ERROR"},
      {"DONE", "ERROR"},
      {"YXSHOWFORBID now", "ERROR"},
      {"BOARD\n3,3,3\nDONE", "ERROR"},                       // a continuous game
      {"BOARD\n1,1,1\n1,1,2\nDONE", "ERROR"},                // the same point twice
      {"BOARD\n1,1,1\n2,2,1\nDONE", "ERROR"},                // two own, no opponent's
      {"BOARD\n1,1,2\n2,2,2\n3,3,2\n4,4,1\nDONE", "ERROR"},  // counts
      {"BOARD\n20,1,1\n2,2,2\nDONE", "ERROR"},               // off the board
      {"BOARD\nxyz\n2,2,2\nDONE", "ERROR"},
      {"BOARD extra\nDONE", "ERROR"},
      {"YXBOARD\n1,1,5\n2,2,2\nDONE", "ERROR"},  // unknown mark
  };
  // The position: Black 7,7, White 8,7, Black 7,8.
  const std::vector<std::string> stones = {"7,7", "8,7", "7,8"};

  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO gomoku_level 0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ASSERT_EQ(brain.Ask("RESTART"), "OK");
    for (const std::string& s : stones) ASSERT_EQ(brain.Ask("PLAY " + s), s);
    const std::string answer = brain.Ask(c.input);
    EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << "answered " << answer;
    // Exactly the same stones: each comes back off as the last one, and then
    // the board is empty.
    for (auto s = stones.rbegin(); s != stones.rend(); ++s)
      EXPECT_EQ(brain.Ask("TAKEBACK " + *s), "OK") << "taking back " << *s;
    EXPECT_TRUE(MoveOf(brain.Ask("BEGIN")));
  }
}

TEST(pbrainBadInput, GameCommandsBeforeStartAreRefused) {
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  for (const char* line :
       {"BEGIN", "TURN 7,7", "PLAY 7,7", "TAKEBACK 7,7", "RESTART", "YXSHOWFORBID",
        "BOARD\n7,7,1\n8,8,2\nDONE", "START 14", "YXBOARD\n7,7,1\n8,8,2\nDONE", "BEGIN"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(brain.Ask(line).rfind("ERROR", 0), 0u);
  }
  EXPECT_EQ(brain.Ask("ABOUT").rfind("name=\"pbrain-gomoku\"", 0), 0u);
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  // Nothing was recorded: the board is empty.
  brain.Line("INFO gomoku_level 0");
  EXPECT_EQ(brain.Ask("BEGIN"), "7,7");
}

TEST(pbrainBadInput, HugeTimesAreClampedAndTheMoveStillComes) {
  struct Case {
    std::vector<std::string> lines;  // each answers a MESSAGE that it was clamped
  };
  const Case cases[] = {
      {{"INFO timeout_turn 100000000000000"}},
      {{"INFO timeout_turn 9223372036854775807"}},
      {{"INFO timeout_turn 9223372036854775808"}},
      {{"INFO timeout_turn 999999999999999999999999999999"}},
      {{"INFO timeout_match 100000000000000", "INFO time_left 100000000000000"}},
      {{"INFO timeout_match 9223372036854775808"}},  // before any time_left
      {{"INFO timeout_turn 9223372036854775807", "INFO timeout_match 9223372036854775807",
        "INFO time_left 9223372036854775806"}},
      {{"INFO time_left -9223372036854775808"}},
      {{"INFO time_left -99999999999999999999"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    BrainProcess brain;
    ASSERT_TRUE(brain.Running());
    ASSERT_EQ(brain.Ask("START 15"), "OK");
    if (c.lines.size() == 1 && c.lines[0].find("time_left") != std::string::npos)
      brain.Line("INFO timeout_match 180000");  // so that the time left counts
    for (const std::string& line : c.lines) {
      const std::string answer = brain.Ask(line);
      EXPECT_EQ(answer.rfind("MESSAGE ", 0), 0u) << answer;
      EXPECT_NE(answer.find("clamped"), std::string::npos) << answer;
    }
    // A long think is cut short by the next line; its move comes first.
    brain.Line("TURN 7,7");
    brain.Line("ABOUT");
    const std::string move = brain.Read().value_or("<no answer>");
    const std::optional<Point> m = MoveOf(move);
    ASSERT_TRUE(m) << move;
    EXPECT_NE(*m, Point(7, 7));
    EXPECT_EQ(brain.Read().value_or("").rfind("name=\"pbrain-gomoku\"", 0), 0u);
    brain.Line("END");
    int status = -1;
    ASSERT_TRUE(brain.ExitsWithin(10s, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
}

// ---------------------------------------------------------------------------
// Threads and lines

// A middle game without an immediate win for either side; the brain is White.
const std::vector<Point> kMiddleOwn = {{8, 8}, {6, 6}, {9, 7}};
const std::vector<Point> kMiddleOpp = {{7, 7}, {7, 8}, {8, 6}, {6, 9}};

TEST(pbrainThreads, EndStopsALongSearchAndExits) {
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO timeout_turn 1000000");
  brain.Line("INFO timeout_match 0");
  SendBlock(brain, "BOARD", kMiddleOwn, kMiddleOpp);
  // Give the search time to get under way (no timing is asserted on it).
  std::this_thread::sleep_for(300ms);
  brain.Line("END");
  EXPECT_TRUE(brain.ExitsWithin(3s));
}

TEST(pbrainThreads, AnotherCommandWhileThinkingHasTheMoveAnsweredFirst) {
  BrainProcess brain;
  ASSERT_TRUE(brain.Running());
  ASSERT_EQ(brain.Ask("START 15"), "OK");
  brain.Line("INFO timeout_turn 1000000");
  SendBlock(brain, "BOARD", kMiddleOwn, kMiddleOpp);
  std::this_thread::sleep_for(300ms);
  brain.Line("ABOUT");
  const std::string move = brain.Read().value_or("<no answer>");
  const std::optional<Point> m = MoveOf(move);
  ASSERT_TRUE(m) << move;
  EXPECT_EQ(std::count(kMiddleOwn.begin(), kMiddleOwn.end(), *m) +
                std::count(kMiddleOpp.begin(), kMiddleOpp.end(), *m),
            0);
  EXPECT_EQ(brain.Read().value_or("").rfind("name=\"pbrain-gomoku\"", 0), 0u);
  // The move went into the record: it is the last stone.
  EXPECT_EQ(brain.Ask("TAKEBACK " + Text(*m)), "OK");
  brain.Line("END");
  int status = -1;
  ASSERT_TRUE(brain.ExitsWithin(10s, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(pbrainLines, AnyLineEndAndAnyCaseWork) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\r' && end[1] ? "CR LF" : (end[0] == '\n' ? "LF" : "CR"));
    BrainProcess brain;
    ASSERT_TRUE(brain.Running());
    brain.Send(std::string("start 15") + end + "Info gomoku_level 0" + end + "begin" + end);
    EXPECT_EQ(brain.Read().value_or(""), "OK");
    EXPECT_EQ(brain.Read().value_or(""), "7,7");
    // The last stone is the brain's answer, so 8,8 cannot be taken back.
    brain.Send(std::string("TuRn 8,8") + end + end + "  takeback 8,8  " + end);
    const std::optional<Point> m = MoveOf(brain.Read().value_or(""));
    ASSERT_TRUE(m);
    EXPECT_NE(*m, Point(7, 7));
    EXPECT_NE(*m, Point(8, 8));
    EXPECT_EQ(brain.Read().value_or("").rfind("ERROR", 0), 0u);
    brain.Send(std::string("END") + end);
    EXPECT_TRUE(brain.ExitsWithin(10s));
  }
}

// ---------------------------------------------------------------------------
// In-process: settings, record order, thinking time

// A brain on a string stream, driven line by line.
class InProcess {
 public:
  InProcess() : brain_(out_) {
    SetEngineLogSink([](const std::string&) {});
  }
  ~InProcess() { SetEngineLogSink(nullptr); }
  // The answers to line (the move's too, once it is thought about).
  std::vector<std::string> Lines(const std::string& line) {
    brain_.HandleLine(line);
    brain_.WaitForMove();
    std::vector<std::string> lines;
    std::string l;
    std::istringstream in(out_.str().substr(read_));
    while (std::getline(in, l))
      if (!IsThinkingReport(l)) lines.push_back(l);
    read_ = out_.str().size();
    return lines;
  }
  GomocupBrain& brain() { return brain_; }

 private:
  std::ostringstream out_;
  GomocupBrain brain_;
  size_t read_ = 0;
};

TEST(pbrainInfo, ValuesAreTakenOrRefusedKeepingTheOldSetting) {
  struct Case {
    const char* line;
    const char* answer;  // how the answer starts; "" for none
    int64_t (*field)(const BrainSettings&);
    int64_t expected;
  };
  auto turn = +[](const BrainSettings& s) { return s.timeoutTurn; };
  auto match = +[](const BrainSettings& s) { return s.timeoutMatch; };
  auto left = +[](const BrainSettings& s) { return s.timeLeft; };
  auto memory = +[](const BrainSettings& s) { return s.maxMemory; };
  auto forbid = +[](const BrainSettings& s) { return int64_t{s.forbid}; };
  auto type = +[](const BrainSettings& s) { return int64_t{s.gameType}; };
  auto level = +[](const BrainSettings& s) { return int64_t{s.level}; };
  auto book = +[](const BrainSettings& s) { return int64_t{s.openingBook}; };
  const Case cases[] = {
      {"INFO timeout_turn 300", "", turn, 300},
      {"INFO timeout_turn -1", "ERROR", turn, 300},
      {"INFO timeout_turn 12x", "ERROR", turn, 300},
      {"INFO timeout_turn", "ERROR", turn, 300},
      {"info TIMEOUT_TURN 400", "", turn, 400},
      // Times beyond kMaxTimeMs, also beyond int64_t, are clamped with a MESSAGE.
      {"INFO timeout_turn 100000000000000", "MESSAGE", turn, kMaxTimeMs},
      {"INFO timeout_turn 9223372036854775807", "MESSAGE", turn, kMaxTimeMs},
      {"INFO timeout_turn 400", "", turn, 400},
      {"INFO timeout_turn 2147483647", "", turn, kMaxTimeMs},
      {"INFO timeout_turn -99999999999999999999", "ERROR", turn, kMaxTimeMs},
      {"INFO timeout_turn 400", "", turn, 400},
      {"INFO timeout_match 180000", "", match, 180000},
      {"INFO timeout_match 1.5", "ERROR", match, 180000},
      {"INFO timeout_match 18446744073709551616", "MESSAGE", match, kMaxTimeMs},
      {"INFO timeout_match 180000", "", match, 180000},
      {"INFO time_left -9223372036854775808", "MESSAGE", left, -kMaxTimeMs},
      {"INFO time_left 99999999999999999999", "MESSAGE", left, kUnlimitedTimeLeft},
      {"INFO time_left -200", "", left, -200},
      {"INFO time_left soon", "ERROR", left, -200},
      {"INFO max_memory 83886080", "", memory, 83886080},
      {"INFO max_memory lots", "ERROR", memory, 83886080},
      // The largest int64_t is a number (once refused as none), one more is too large.
      {"INFO max_memory 9223372036854775807", "", memory, INT64_MAX},
      {"INFO max_memory 9223372036854775808", "ERROR", memory, INT64_MAX},
      {"INFO max_memory 83886080", "", memory, 83886080},
      {"INFO rule 4", "", forbid, 1},
      {"INFO rule 8", "ERROR", forbid, 1},
      {"INFO rule 12", "ERROR", forbid, 1},
      {"INFO rule 16", "ERROR", forbid, 1},
      {"INFO rule -1", "ERROR", forbid, 1},
      {"INFO rule 1", "MESSAGE", forbid, 0},
      {"INFO rule 2", "MESSAGE", forbid, 1},
      {"INFO rule 0", "", forbid, 0},
      {"INFO game_type 2", "", type, 2},
      {"INFO game_type 9", "ERROR", type, 2},
      {"INFO gomoku_level 3", "", level, 3},
      {"INFO gomoku_level 5", "ERROR", level, 3},
      {"INFO gomoku_level -2", "ERROR", level, 3},
      {"INFO gomoku_level -1", "", level, -1},
      {"INFO opening_book 0", "", book, 0},
      {"INFO opening_book 2", "ERROR", book, 0},
      {"INFO opening_book on", "ERROR", book, 0},
      {"INFO opening_book 1", "", book, 1},
      {"INFO some_new_key 17", "", level, -1},
      {"INFO evaluate 7,7", "", level, -1},
      {"INFO", "ERROR", level, -1},
  };
  InProcess p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> lines = p.Lines(c.line);
    if (c.answer[0]) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind(c.answer, 0), 0u) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty()) << lines[0];
    }
    EXPECT_EQ(c.field(p.brain().Settings()), c.expected);
  }
  EXPECT_TRUE(p.Lines("INFO folder /a folder/with spaces").empty());
  EXPECT_EQ(p.brain().Settings().folder, "/a folder/with spaces");
}

TEST(pbrainInfo, NumbersBeyondTheirRangeAreTooLargeAndChangeNothing) {
  struct Case {
    const char* lines;  // '\n' between lines; one answer in all
    const char* says;
  };
  const Case cases[] = {
      {"INFO max_memory 9223372036854775808", "too large"},
      {"INFO max_memory 99999999999999999999999", "too large"},
      {"INFO max_memory -9223372036854775809", "too small"},
      {"INFO rule 9223372036854775807", "too large"},
      {"INFO rule 9223372036854775808", "too large"},
      {"INFO rule 16", "too large"},
      {"INFO game_type 18446744073709551616", "too large"},
      {"INFO gomoku_level 9223372036854775808", "too large"},
      {"INFO gomoku_level -9223372036854775809", "too small"},
      {"INFO timeout_turn -9223372036854775809", "negative"},
      {"START 9223372036854775808", "too large"},
      {"RECTSTART 15,99999999999999999999", "too large"},
      {"TURN 9223372036854775808,7", "too large"},
      {"PLAY 3,-9223372036854775809", "too small"},
      {"TAKEBACK 99999999999999999999,7", "too large"},
      {"BOARD\n9223372036854775808,1,1\n2,2,2\nDONE", "too large"},
      {"YXBOARD\n1,1,99999999999999999999\n2,2,2\nDONE", "too large"},
  };
  InProcess p;
  ASSERT_EQ(p.Lines("START 15"), std::vector<std::string>{"OK"});
  for (const char* line : {"INFO max_memory 83886080", "INFO rule 4", "INFO game_type 1",
                           "INFO gomoku_level 2", "INFO timeout_turn 700"})
    ASSERT_TRUE(p.Lines(line).empty()) << line;
  ASSERT_EQ(p.Lines("PLAY 7,7"), std::vector<std::string>{"7,7"});
  const BrainSettings before = p.brain().Settings();
  const POSFORMAT record = p.brain().Record();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::vector<std::string> lines;
    std::istringstream in(c.lines);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (size_t i = 0; i + 1 < lines.size(); ++i) p.brain().HandleLine(lines[i]);
    const std::vector<std::string> answers = p.Lines(lines.back());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].rfind("ERROR ", 0), 0u) << answers[0];
    EXPECT_NE(answers[0].find(c.says), std::string::npos) << answers[0];
    EXPECT_EQ(answers[0].find("not a whole number"), std::string::npos) << answers[0];
    const BrainSettings& s = p.brain().Settings();
    EXPECT_EQ(s.maxMemory, before.maxMemory);
    EXPECT_EQ(s.rule, before.rule);
    EXPECT_EQ(s.forbid, before.forbid);
    EXPECT_EQ(s.gameType, before.gameType);
    EXPECT_EQ(s.level, before.level);
    EXPECT_EQ(s.timeoutTurn, before.timeoutTurn);
    EXPECT_TRUE(p.brain().Started());
    EXPECT_EQ(p.brain().Record().num, record.num);
    EXPECT_EQ(p.brain().Record().pos, record.pos);
  }
}

TEST(pbrainBoard, EachColourKeepsItsOrderInterleavedBlackFirst) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    std::vector<Point> record;
  };
  const Case cases[] = {
      {"equal counts: own is Black",
       {"1,1,1", "2,2,2", "3,3,1", "4,4,2"},
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"mixed order", {"5,5,2", "3,3,1", "6,6,2", "1,1,1"}, {{3, 3}, {5, 5}, {1, 1}, {6, 6}}},
      {"one opponent's more: own is White",
       {"9,9,1", "1,1,2", "8,8,1", "2,2,2", "3,3,2"},
       {{1, 1}, {9, 9}, {2, 2}, {8, 8}, {3, 3}}},
      {"empty board", {}, {}},
  };
  InProcess p;
  ASSERT_EQ(p.Lines("START 15"), std::vector<std::string>{"OK"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.brain().HandleLine("YXBOARD");
    for (const char* l : c.lines) p.brain().HandleLine(l);
    EXPECT_TRUE(p.Lines("DONE").empty());
    const POSFORMAT& r = p.brain().Record();
    std::vector<Point> record;
    for (int i = 0; i < r.num; ++i) record.push_back({POSX(r.pos[i]), POSY(r.pos[i])});
    EXPECT_EQ(record, c.record);
  }
}

TEST(pbrainInfo, TooLittleMemoryForTheTablesLeavesTheQuickAiToPlay) {
  InProcess p;
  ASSERT_EQ(p.Lines("START 15"), std::vector<std::string>{"OK"});
  p.Lines("INFO timeout_turn 200");
  p.Lines("INFO max_memory 1000000");
  std::vector<std::string> lines = p.Lines("TURN 7,7");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("MESSAGE ", 0), 0u) << lines[0];
  EXPECT_TRUE(MoveOf(lines[1])) << lines[1];
  // Said once; the quick AI goes on answering.
  lines = p.Lines("TURN 10,10");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(MoveOf(lines[0])) << lines[0];
  // With room the search plays again, without a message.
  p.Lines("INFO max_memory 0");
  lines = p.Lines("TURN 3,3");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(MoveOf(lines[0])) << lines[0];
}

TEST(pbrainTournament, TablesThatDoNotFitLeaveTheEnginesClockSearchToPlay) {
  SetEngineLogSink([](const std::string&) {});
  GameInfo g;
  // A clock that ticks a millisecond a read.
  const auto t0 = SearchLimits::Clock::time_point{} + std::chrono::hours(1);
  int reads = 0;
  g.SetClock([&] { return t0 + std::chrono::milliseconds(reads++); });
  std::vector<uint64_t> asked;
  TournamentPlayer player(g, [&](uint64_t bytes) {
    asked.push_back(bytes);
    return false;
  });
  POSFORMAT record;
  for (int p : {MAKEPOS(7, 7), MAKEPOS(8, 8), MAKEPOS(7, 8), MAKEPOS(8, 7), MAKEPOS(6, 9)})
    record.pos[record.num++] = static_cast<uint8_t>(p);
  for (int move = 0; move < 2; ++move) {
    reads = 0;
    const MoveTime time = MoveTime::Of(150, t0);
    g.PrepareSearch(ClockSearchLimits(time, false));
    const int p = player.Think(record, time, [](const std::string&) {});
    ASSERT_TRUE(PosInBoard(p));
    EXPECT_EQ(g.Cell(p), EmptyPoint);
  }
  // Asked once, for both searches' tables.
  EXPECT_EQ(asked, std::vector<uint64_t>{TournamentPlayer::kTableBytes});
  SetEngineLogSink(nullptr);
}

TEST(pbrainTournament, DefencesLeftUndecidedAreAskedAgainWithLargerBudgets) {
  // White to move; Black threatens a win by threes and fours. At a second's
  // budget the first question leaves moves undecided, and they are asked
  // again on larger budgets (time stands still here: the budgets decide).
  const struct {
    const char* name;
    const char* record;
    const char* move;
    const char* message;
  } cases[] = {
      // (5,5) stands beside (9,5) at first and falls on a larger budget.
      {"a false defence falls", "7,6 6,8 8,5 6,7 7,5 7,7 6,5", "9,5", "1 defences, 9,5"},
      // (11,4) alone stands at first and falls too: the game is lost, and
      // the move that held out longest is played.
      {"the last defence is kept", "7,4 8,9 8,4 9,4 8,5 8,3 7,2 7,3 6,3 5,2 6,6", "11,4",
       "1 defences, 11,4"},
  };
  SetEngineLogSink([](const std::string&) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameInfo g;
    const auto t0 = SearchLimits::Clock::time_point{} + std::chrono::hours(1);
    g.SetClock([&] { return t0; });
    TournamentPlayer player(g, [](uint64_t) { return true; });
    const POSFORMAT record = test::RecordOf(test::ParsePoints(c.record));
    const MoveTime time = MoveTime::Of(1000, t0);
    SearchLimits limits = ClockSearchLimits(time, false);
    limits.depthCap = 2;
    g.PrepareSearch(limits);
    std::vector<std::string> messages;
    const int p = player.Think(record, time, [&](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(PointText(p), c.move);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
  }
  SetEngineLogSink(nullptr);
}

TEST(pbrainTime, TheBudgetStaysWithinTheTurnAndTheMatchTime) {
  // 1. Anchors.
  BrainSettings s;
  EXPECT_EQ(MoveBudgetMs(s, 0), 4500);  // the default 5 s turn, no match limit
  s.timeoutTurn = 0;
  EXPECT_EQ(MoveBudgetMs(s, 0), kFastMoveMs - kSafetyMs);
  s.timeoutTurn = 30000;
  s.timeoutMatch = 180000;
  EXPECT_EQ(MoveBudgetMs(s, 0), 2700);  // before time_left: the match time over 60 moves
  s.timeLeftKnown = true;
  s.timeLeft = kUnlimitedTimeLeft;
  EXPECT_EQ(MoveBudgetMs(s, 0), 27000);

  // 2. Properties over a grid: never more than the turn allows (less a
  // margin), never more than an eighth of the time left, nothing without time.
  for (int64_t turn : {0, 20, 200, 1000, 30000})
    for (int64_t match : {0, 180000})
      for (int64_t timeLeft : std::vector<int64_t>{-100, 0, 100, 5000, 180000, kUnlimitedTimeLeft})
        for (int stones : {0, 60, 150, 224}) {
          SCOPED_TRACE(testing::Message() << "turn " << turn << " match " << match << " left "
                                          << timeLeft << " stones " << stones);
          BrainSettings t;
          t.timeoutTurn = turn;
          t.timeoutMatch = match;
          t.timeLeft = timeLeft;
          t.timeLeftKnown = true;
          const int64_t budget = MoveBudgetMs(t, stones);
          const int64_t cap = turn > 0 ? turn : kFastMoveMs;
          EXPECT_GE(budget, 0);
          EXPECT_LE(budget, cap - std::min(cap, kSafetyMs));
          const bool limited = match > 0 && timeLeft != kUnlimitedTimeLeft;
          if (limited) {
            EXPECT_LE(budget, std::max<int64_t>(0, timeLeft / kMinMovesLeft));
            if (timeLeft <= 0) {
              EXPECT_EQ(budget, 0);
            }
          } else if (cap >= 300) {
            // Without a match limit most of the turn is used.
            EXPECT_GE(budget, cap * 8 / 10);
          }
        }

  // 3. Settings from anywhere, however extreme, give a budget within
  // 0..kMaxTimeMs without overflowing (the sanitizers would stop here).
  for (int64_t turn : {INT64_MIN, int64_t{0}, kMaxTimeMs + 1, INT64_MAX})
    for (int64_t match : {INT64_MIN, int64_t{1}, INT64_MAX})
      for (int64_t timeLeft : {INT64_MIN, int64_t{-1}, INT64_MAX})
        for (int stones : {INT_MIN, 0, INT_MAX}) {
          BrainSettings t;
          t.timeoutTurn = turn;
          t.timeoutMatch = match;
          t.timeLeft = timeLeft;
          t.timeLeftKnown = true;
          const int64_t budget = MoveBudgetMs(t, stones);
          EXPECT_GE(budget, 0);
          EXPECT_LE(budget, kMaxTimeMs);
        }
}

TEST(pbrainTime, EveryDeadlineOfAMoveIsItsShareOfTheBudgetFromTheRequest) {
  // The move's deadlines in ms after the request: the own question's, the
  // opponent's questions', the soft and hard search deadlines, the watch's.
  const struct {
    const char* name;
    int64_t turn, match, timeLeft;  // timeLeft < kUnlimitedTimeLeft: known
    int stones;
    int64_t budget, ownVct, defence, soft, hard, watch;
  } cases[] = {
      {"the default turn", 5000, 0, kUnlimitedTimeLeft, 0, 4500, 540, 1125, 1710, 4140, 4500},
      {"a second a move", 1000, 0, kUnlimitedTimeLeft, 30, 900, 108, 225, 342, 828, 900},
      {"play fast", 0, 0, kUnlimitedTimeLeft, 0, 70, 8, 17, 26, 64, 70},
      // 60 s left over 50 moves to come: 1200 ms less its tenth.
      {"the match time binds", 30000, 180000, 60000, 20, 1080, 129, 270, 410, 993, 1080},
      {"no match time left", 30000, 180000, 0, 20, 0, 0, 0, 0, 0, 0},
      {"the match time overrun", 30000, 180000, -500, 20, 0, 0, 0, 0, 0, 0},
      {"the longest turn", kMaxTimeMs, 0, kUnlimitedTimeLeft, 0, 1932735283, 231928233, 483183820,
       734439407, 1778116460, 1932735283},
  };
  const auto t0 = MoveTime::Clock::time_point{} + std::chrono::hours(1);
  auto ms = [&](MoveTime::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - t0).count();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrainSettings s;
    s.timeoutTurn = c.turn;
    s.timeoutMatch = c.match;
    s.timeLeft = c.timeLeft;
    s.timeLeftKnown = c.timeLeft != kUnlimitedTimeLeft;
    const MoveTime time = PlanMove(s, c.stones, t0);
    EXPECT_EQ(time.budgetMs, c.budget);
    EXPECT_EQ(time.start, t0);
    EXPECT_EQ(ms(time.ownVct), c.ownVct);
    EXPECT_EQ(ms(time.defence), c.defence);
    EXPECT_EQ(ms(time.soft), c.soft);
    EXPECT_EQ(ms(time.hard), c.hard);
    EXPECT_EQ(ms(time.watch), c.watch);
    // The time mode's search runs on the same deadlines.
    const SearchLimits limits = ClockSearchLimits(time, true);
    EXPECT_EQ(limits.deadline, time.hard);
    EXPECT_EQ(limits.softDeadline, time.soft);
    EXPECT_TRUE(limits.clockDeepening);
    EXPECT_TRUE(limits.forbid);
    EXPECT_EQ(limits.level, 4);
  }
  // A budget from elsewhere is held to 0..kMaxTimeMs first.
  EXPECT_EQ(MoveTime::Of(-5, t0).watch, t0);
  EXPECT_EQ(ms(MoveTime::Of(INT64_MAX, t0).watch), kMaxTimeMs);
}

TEST(EngineProgramBench, TheSignatureIsTheSameOnEveryRunAndBadBudgetsAreRefused) {
  auto run = [](const std::string& args) {
    const std::string command = std::string(PBRAIN_GOMOKU_PATH) + " bench " + args + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, pipe)) out += buf;
      const int status = pclose(pipe);
      out += "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return out;
  };
  auto signature = [](const std::string& out) {
    const size_t at = out.find("nodes searched ");
    return at == std::string::npos ? std::string("none") : out.substr(at, out.find('\n', at) - at);
  };
  const std::string first = run("1000"), second = run("1000");
  EXPECT_NE(first.find("positions 16"), std::string::npos) << first;
  EXPECT_NE(signature(first), "none") << first;
  EXPECT_EQ(signature(first), signature(second));
  for (const char* bad : {"12", "lots", "99999999999"}) {
    const std::string out = run(bad);
    EXPECT_NE(out.find("NODES is a budget"), std::string::npos) << bad << ": " << out;
    EXPECT_NE(out.find("exit 2"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace gomoku
