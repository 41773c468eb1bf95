// The referee of two Gomocup brains. A fake brain (fake_brain.cpp) plays the
// first empty point, scripted moves, or misbehaves on request; it checks the
// colours of every BOARD and TURN it is sent. The cases: brain processes on
// pipes (lines, ends, programs that cannot run), the protocol each brain
// receives, the faults that lose a game and the reason given, the judge under
// each rule (overline, double three, full board), the match clock and
// time_left, the tournament's schedule, score and games log, real games of
// pbrain-gomoku, and the command line of the library and of the program.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/gomoku-referee/referee_options.h"
#include "brain/protocol.h"
#include "engine/game_info.h"
#include "referee/brain_match.h"
#include "referee/brain_process.h"
#include "referee/report.h"
#include "referee/tournament.h"

namespace gomoku::referee {
namespace {

using namespace std::chrono_literals;
using Points = std::vector<std::pair<int, int>>;

// Adds the quotes without escaping, so the text must not itself contain a single quote. It serves
// two readers: the command splitter of the referee and the shell that runs the program.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// EXPECT rather than ASSERT, because ASSERT needs a function returning void. A command that does
// not split is therefore reported, and the caller goes on with whatever argv then holds.
BrainProgram Brain(const std::string& name, const std::string& command) {
  BrainProgram b;
  b.name = name;
  std::string error;
  EXPECT_TRUE(SplitCommand(command, &b.argv, &error)) << error;
  return b;
}

// The path is quoted so that a space in it stays within one word. The args are appended bare and
// split at blanks, so an argument with spaces, such as a move list, has to bring its own quotes.
BrainProgram Fake(const std::string& name, const std::string& args = "") {
  return Brain(name, Quoted(FAKE_BRAIN_PATH) + " " + args);
}

// Gives "7,7 8,8 " for two points, with a blank after the last one too. The blanks mean that the
// caller must quote the list for it to reach --moves as a single word.
std::string MoveList(const Points& points) {
  std::string out;
  for (const auto& [x, y] : points) out += std::to_string(x) + "," + std::to_string(y) + " ";
  return out;
}

// Stones are stored in playing order, because a stone's colour follows from its index and is not
// stored. It relies on a new POSFORMAT being empty, and the list must fit its array.
POSFORMAT Record(const Points& points) {
  POSFORMAT r;
  for (const auto& [x, y] : points) r.pos[r.num++] = static_cast<uint8_t>(MAKEPOS(x, y));
  return r;
}

// A file that cannot be opened gives an empty list, not an error, so a brain that wrote no log
// shows up as a mismatch in the caller's comparison. A last line without a newline still counts.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh folder for the fake brains' logs and the program's output.
class ScratchDir : public ::testing::Test {
 protected:
  // mkdtemp writes the unique name over the XXXXXX in the string itself, which is why it gets a
  // mutable buffer and why dir_ is set only after the call. Tests running side by side thus get
  // separate folders.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "referee-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Joins names and creates nothing. A name with folders that do not exist, such as no/such/dir,
  // therefore gives a path that cannot be opened for writing.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// ---------------------------------------------------------------------------
// Brain processes

TEST(refereeCommand, WordsAndQuotesSplitAndBadCommandsAreRefused) {
  // Quotes group characters but do not end a word: x'y z'w becomes the one word "xy zw". An empty
  // pair of quotes still makes a word, so '' yields an empty argument instead of vanishing.
  const struct {
    const char* command;
    std::vector<std::string> words;
  } good[] = {
      {"brain", {"brain"}},
      {"  brain  --level 3 ", {"brain", "--level", "3"}},
      {"'my brain' \"a b\" c", {"my brain", "a b", "c"}},
      {"x'y z'w ''", {"xy zw", ""}},
  };
  for (const auto& c : good) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_TRUE(SplitCommand(c.command, &words, &error)) << c.command << ": " << error;
    EXPECT_EQ(words, c.words) << c.command;
  }
  // A command of blanks has no word to run and counts as empty. For an unclosed quote the error
  // must show which of the two quote characters was left open.
  const struct {
    const char* command;
    const char* error;
  } bad[] = {
      {"", "empty"}, {"   ", "empty"}, {"brain 'level", "unclosed '"}, {"\"brain", "unclosed \""}};
  for (const auto& c : bad) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(SplitCommand(c.command, &words, &error)) << c.command;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.command << ": " << error;
  }
}

TEST(refereeProcess, LinesComeWithoutTheirEndsThenTheEndAndHowTheProgramEnded) {
  BrainProcess p;
  std::string error, line;
  // The three outputs end in three ways: "OK" by carriage return and newline, "7,7" by a newline
  // alone, and "no end" by the end of the output.
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "printf 'OK\\r\\n7,7\\nno end'; exit 3"}, false, &error))
      << error;
  // One deadline covers all the reads together. It is far longer than the shell needs, so that a
  // slow machine does not fail the test but a hang does.
  const Clock::time_point deadline = Clock::now() + 30s;
  for (const char* expected : {"OK", "7,7", "no end"}) {
    ASSERT_EQ(p.ReadLine(&line, deadline), BrainProcess::Read::kLine);
    EXPECT_EQ(line, expected);
  }
  // The end is told apart from the unfinished line before it: "no end" is first delivered as a
  // line, and the next read reports the closed pipe.
  EXPECT_EQ(p.ReadLine(&line, deadline), BrainProcess::Read::kClosed);
  EXPECT_EQ(p.HowItEnded(30s), "exited with status 3");
  EXPECT_FALSE(p.Running());
}

TEST(refereeProcess, ACrashIsToldByItsSignalAndASilentBrainIsKilled) {
  std::string error, line;
  BrainProcess crash;
  // $$ is the shell's own process number, so the shell dies by the signal itself instead of
  // exiting with a status that reports a child's death.
  ASSERT_TRUE(crash.Start({"/bin/sh", "-c", "kill -SEGV $$"}, false, &error)) << error;
  EXPECT_EQ(crash.ReadLine(&line, Clock::now() + 30s), BrainProcess::Read::kClosed);
  EXPECT_NE(crash.HowItEnded(30s).find("signal 11"), std::string::npos);

  BrainProcess silent;
  // exec replaces the shell with sleep, so the process that gets killed is the sleeper. Without it
  // a child could live on and hold the pipe open.
  ASSERT_TRUE(silent.Start({"/bin/sh", "-c", "exec sleep 600"}, false, &error)) << error;
  // A timeout is a result of its own, distinct from kClosed: the process is still alive here, and
  // it takes the Stop below to end it.
  EXPECT_EQ(silent.ReadLine(&line, Clock::now() + 50ms), BrainProcess::Read::kTimeOut);
  silent.Stop(0ms);
  EXPECT_FALSE(silent.Running());
  // The account of the end must separate a kill by the referee from a crash, which is reported by
  // its signal number as above.
  EXPECT_EQ(silent.HowItEnded(0ms), "killed by the referee");
}

// A brain that cannot run is an error before any game: no result, no score.
TEST(refereeProcess, AProgramThatCannotRunIsAnErrorAndScoresNothing) {
  BrainProcess p;
  std::string error;
  // The failure comes back from Start itself with the system's error text, not later as a child
  // that started and then exited.
  EXPECT_FALSE(p.Start({"/nonexistent/pbrain-none"}, false, &error));
  EXPECT_EQ(error, "cannot run '/nonexistent/pbrain-none': No such file or directory");
  EXPECT_FALSE(p.Running());

  // Brain A can run and B cannot, so the error has to name B. Three openings would mean six games,
  // yet the list of games must stay empty.
  TournamentOptions o;
  o.a = Fake("A");
  o.b = Brain("B", "/nonexistent/pbrain-none");
  o.openings = 3;
  o.jobs = 2;
  const TournamentResult r = RunTournament(o, nullptr);
  EXPECT_NE(r.error.find("brain B: cannot run"), std::string::npos) << r.error;
  EXPECT_TRUE(r.games.empty());
  EXPECT_EQ(r.a.Total().Games() + r.b.Total().Games(), 0);
}

// ---------------------------------------------------------------------------
// The protocol each brain receives

// What a brain of colour black must have been sent in a game that ended on a
// move: the start, then per move of its colour after the opening BEGIN or
// BOARD the first time (own stones 1), TURN with the move before after that.
std::vector<std::string> Transcript(const GameResult& r, bool black, const MatchSettings& s) {
  // The expected lines are rebuilt from the final record instead of being taken from the referee,
  // so the two can disagree. The match time is announced even when it is 0.
  std::vector<std::string> out = {"START 15", "INFO timeout_turn " + std::to_string(s.time.turnMs),
                                  "INFO timeout_match " + std::to_string(s.time.matchMs),
                                  "INFO game_type 1",
                                  "INFO rule " + std::to_string(InfoRule(s.rule))};
  bool first = true;
  // Starts after the opening, whose stones no brain was asked for. With three opening stones White
  // moves first at k = 3 and gets a BOARD of 3 stones; Black follows at k = 4 with a BOARD of 4,
  // then at k = 6 gets a TURN with stone 5.
  for (int k = r.openingStones; k < r.record.num; ++k) {
    if ((getSIDE(k) == Black) != black) continue;
    // The remaining time differs from run to run, so a star stands in its place. Without a match
    // clock no such line is expected.
    if (s.time.matchMs > 0) out.push_back("INFO time_left *");
    if (!first) {
      // Stone k - 1 is the opponent's latest move. It exists, because a brain's second request
      // comes at least two stones after its first.
      out.push_back("TURN " + PointText(r.record.pos[k - 1]));
    } else if (k == 0) {
      // Reached only by Black in a game without an opening. White in the same game has a stone to
      // be told about and so starts with BOARD.
      out.push_back("BEGIN");
    } else {
      out.push_back("BOARD");
      // The 1 and 2 mean own and opponent's, not Black and White. For White moving at k = 3 after
      // 7,7 8,8 9,6 the lines are 7,7,2 then 8,8,1 then 9,6,2.
      for (int i = 0; i < k; ++i)
        out.push_back(PointText(r.record.pos[i]) + (getSIDE(i) == getSIDE(k) ? ",1" : ",2"));
      out.push_back("DONE");
    }
    first = false;
  }
  // Lines come only before a brain's own moves, so the side that did not make the last move gets
  // END without being told that move.
  out.push_back("END");
  return out;
}

class refereeProtocol : public ScratchDir {};

// The openings are chosen for who moves first: none, where Black gets BEGIN; three stones, where
// White starts; two stones, where Black starts from a BOARD. Only the last case has a match clock.
TEST_F(refereeProtocol, EachBrainGetsTheWholePositionOnceThenTheOpponentsMoves) {
  const struct {
    Points opening;
    Rule rule;
    int64_t matchMs;
  } cases[] = {
      {{}, Rule::kFreestyle, 0},
      {{{7, 7}, {8, 8}, {9, 6}}, Rule::kRenju, 0},
      {{{7, 7}, {8, 8}}, Rule::kStandard, 600000},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string logBlack = Path("black" + std::to_string(n)),
                      logWhite = Path("white" + std::to_string(n));
    ++n;
    MatchSettings s;
    s.rule = c.rule;
    // The turn time comes first and the match time second.
    s.time = {5000, c.matchMs};
    const GameResult r =
        PlayBrainGame(Fake("A", "--log " + Quoted(logBlack)),
                      Fake("B", "--log " + Quoted(logWhite)), Record(c.opening), s);
    // The game ends on an answered move: a five, or under renju maybe Black's
    // forbidden point.
    ASSERT_TRUE(r.ending == Ending::kFive || r.ending == Ending::kForbidden) << r.detail;
    // The logs are read after PlayBrainGame has returned. A plays Black throughout, so its log is
    // the black one.
    for (const bool black : {true, false}) {
      std::vector<std::string> got = ReadLines(black ? logBlack : logWhite);
      // time_left: what is left of the match, never more than the match, never rising.
      int64_t before = c.matchMs;
      for (std::string& line : got) {
        // rfind with position 0 tests whether the line starts with the text. That text is 15
        // characters long, which is where the number begins for substr below.
        if (line.rfind("INFO time_left ", 0) != 0) continue;
        const int64_t left = std::stoll(line.substr(15));
        EXPECT_GE(left, 0);
        // before starts at the full match time, so this one check covers both the upper limit for
        // the first value and the order of the later ones.
        EXPECT_LE(left, before);
        before = left;
        // Once checked, the number is replaced by the star that Transcript writes, so that the
        // whole log can be compared exactly, including the order and number of lines.
        line = "INFO time_left *";
      }
      EXPECT_EQ(got, Transcript(r, black, s)) << (black ? "black" : "white") << " of case " << n;
    }
  }
}

// ---------------------------------------------------------------------------
// Faults: the brain at fault loses, whichever colour it has, and the reason
// names it and what it did.

TEST(refereeFaults, TheFaultyBrainLosesWithTheReason) {
  // The limit that is enforced is longer than the turn time announced: a turn of 100 ms allows 310
  // ms. The late brain's 1500 ms is well beyond that, so it loses even though it would answer in
  // the end.
  const struct {
    const char* args;
    Ending ending;
    const char* reason;
  } cases[] = {
      {"--misbehave silent", Ending::kTurnTime, "gave no move within 310 ms (turn time 100 ms)"},
      {"--misbehave late --late-ms 1500", Ending::kTurnTime, "gave no move within 310 ms"},
      {"--misbehave occupied", Ending::kOccupied, "a point already taken"},
      {"--misbehave offboard", Ending::kOffBoard,
       "answered \"15,3\", a point off the 15 x 15 board"},
      {"--misbehave garbage", Ending::kUnparsable, "answered \"hello there\", not a move x,y"},
      {"--misbehave crash", Ending::kCrashed, "quit instead of moving (killed by signal 6"},
      {"--misbehave refuse-start", Ending::kStartRefused,
       "answered \"ERROR this brain does not start\" to START 15"},
  };
  MatchSettings s;
  s.time.turnMs = 100;
  for (const auto& c : cases) {
    for (const bool faultyBlack : {true, false}) {
      // The fault begins with the brain's second move, so it happens in a game under way. A
      // refused start comes before any move, whatever --from says.
      const BrainProgram faulty = Fake("F", std::string(c.args) + " --from 2");
      const BrainProgram fine = Fake("G");
      // The first program given plays Black. Swapping the two shows that the blame follows the
      // brain and not the colour or the argument position.
      const GameResult r =
          PlayBrainGame(faultyBlack ? faulty : fine, faultyBlack ? fine : faulty, POSFORMAT{}, s);
      const std::string what = std::string(c.args) + (faultyBlack ? " as black" : " as white");
      EXPECT_EQ(r.ending, c.ending) << what << ": " << r.detail;
      EXPECT_EQ(r.winner, faultyBlack ? Winner::kWhite : Winner::kBlack) << what;
      EXPECT_EQ(r.faultBlack, faultyBlack) << what;
      const std::string who = faultyBlack ? "F (black) " : "F (white) ";
      // The text must begin with the brain's name and colour, so being found somewhere inside is
      // not enough.
      EXPECT_EQ(r.detail.rfind(who, 0), 0u) << what << ": " << r.detail;
      EXPECT_NE(r.detail.find(c.reason), std::string::npos) << what << ": " << r.detail;
      // The brain's first move stood (its fault came with the second).
      const MoveTimes& times = faultyBlack ? r.black : r.white;
      // The faulty answer itself is not counted as a move: one sound move and then the fault gives
      // 1, and a refused start gives 0.
      EXPECT_EQ(times.moves, c.ending == Ending::kStartRefused ? 0 : 1) << what;
    }
  }
}

// ---------------------------------------------------------------------------
// The judge

TEST(refereeJudge, EachRuleDecidesOverlinesDoubleThreesAndTheFullBoard) {
  // Black: an overline on row 0 with its sixth stone, then an exact five on
  // row 5. White plays harmless stones on rows 14 and 12.
  const Points overlineBlack = {{0, 0},  {1, 0},  {2, 0},  {4, 0},  {5, 0}, {3, 0},
                                {10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}};
  // The stones stand two columns apart on rows two apart, so no two of them touch and White cannot
  // form a line. The longest case needs ten of the eleven points.
  const Points farWhite = {{0, 14},  {2, 14},  {4, 14}, {6, 14}, {8, 14}, {10, 14},
                           {12, 14}, {14, 14}, {0, 12}, {2, 12}, {4, 12}};
  // Black's fifth stone on 8,8 makes two open threes; where that is allowed
  // the row goes on to five.
  const Points doubleThreeBlack = {{6, 8}, {7, 8}, {8, 6}, {8, 7}, {8, 8}, {9, 8}, {10, 8}};
  // Black where (x + 2y) % 4 < 2: 113 stones, and neither colour has five.
  Points fullBlack, fullWhite;
  // Rows and diagonals change colour after two stones at most, and columns alternate, because a
  // step in y moves the sum by 2. Both lists grow row by row, and Black has one stone more, so the
  // turns fit exactly.
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) ((x + 2 * y) % 4 < 2 ? fullBlack : fullWhite).emplace_back(x, y);

  const struct {
    const char* name;
    Rule rule;
    // References to the lists above, so those must outlive this table.
    const Points& black;
    const Points& white;
    Winner winner;
    Ending ending;
    // Counts both colours and includes the deciding stone, even a forbidden one. The overline
    // falls on Black's 6th stone, so 6 + 5 = 11; under standard play continues to Black's 11th, so
    // 11 + 10 = 21. The double three gives 5 + 4 = 9, or 7 + 6 = 13 where it is allowed.
    int stones;  // on the board at the end
  } cases[] = {
      {"overline, freestyle", Rule::kFreestyle, overlineBlack, farWhite, Winner::kBlack,
       Ending::kFive, 11},
      {"overline, standard", Rule::kStandard, overlineBlack, farWhite, Winner::kBlack,
       Ending::kFive, 21},
      {"overline, renju", Rule::kRenju, overlineBlack, farWhite, Winner::kWhite, Ending::kForbidden,
       11},
      {"double three, renju", Rule::kRenju, doubleThreeBlack, farWhite, Winner::kWhite,
       Ending::kForbidden, 9},
      {"double three, freestyle", Rule::kFreestyle, doubleThreeBlack, farWhite, Winner::kBlack,
       Ending::kFive, 13},
      {"full board, freestyle", Rule::kFreestyle, fullBlack, fullWhite, Winner::kNone,
       Ending::kFullBoard, 225},
      {"full board, renju", Rule::kRenju, fullBlack, fullWhite, Winner::kNone, Ending::kFullBoard,
       225},
  };
  for (const auto& c : cases) {
    MatchSettings s;
    s.rule = c.rule;
    s.time.turnMs = 5000;
    // The inner quotes keep the whole list as one argument when the command is split into words.
    const GameResult r =
        PlayBrainGame(Fake("A", "--moves '" + MoveList(c.black) + "'"),
                      Fake("B", "--moves '" + MoveList(c.white) + "'"), POSFORMAT{}, s);
    EXPECT_EQ(r.winner, c.winner) << c.name << ": " << r.detail;
    EXPECT_EQ(r.ending, c.ending) << c.name << ": " << r.detail;
    EXPECT_EQ(r.record.num, c.stones) << c.name;
  }
}

// ---------------------------------------------------------------------------
// The match clock

class refereeClock : public ScratchDir {};

TEST_F(refereeClock, TheMatchClockRunsOutAndEachMoveIsToldTheTimeLeft) {
  // A takes about 150 ms a move: the 400 ms match clock (allowed 640 ms) is
  // gone after a few moves, long before anyone has five.
  MatchSettings s;
  // The turn time is longer than the 640 ms allowed for the match, so it is the match clock that
  // runs out first.
  s.time = {1000, 400};
  const std::string log = Path("slow");
  const GameResult r =
      PlayBrainGame(Fake("A", "--sleep-ms 150 --log " + Quoted(log)), Fake("B"), POSFORMAT{}, s);
  EXPECT_EQ(r.ending, Ending::kMatchTime) << r.detail;
  EXPECT_EQ(r.winner, Winner::kWhite);
  EXPECT_NE(r.detail.find("A (black) ran out of its match clock"), std::string::npos) << r.detail;
  // The limit is again the allowance, not the 400 ms announced, so the total may pass 400.
  EXPECT_LE(r.black.totalMs, AllowedMs(400));

  std::vector<int64_t> told;
  // Collects the values in the order sent. The slow brain's log holds one for each request made to
  // it, including the one it failed to answer in time.
  for (const std::string& line : ReadLines(log))
    if (line.rfind("INFO time_left ", 0) == 0) told.push_back(std::stoll(line.substr(15)));
  ASSERT_EQ(told.size(), static_cast<size_t>(r.black.moves + 1));  // the last was not answered
  // The first value is the full clock, since the brain has used no time yet. The last is below
  // 150, less than one of its moves takes.
  EXPECT_EQ(told.front(), 400);
  EXPECT_LT(told.back(), 150);
  // Equal neighbours are accepted: the told time must not rise, but it need not fall.
  for (size_t i = 1; i < told.size(); ++i) EXPECT_LE(told[i], told[i - 1]);
}

// ---------------------------------------------------------------------------
// The tournament and its report

TEST(refereeTournament, EveryOpeningIsPlayedInBothColoursAndScoredPerColour) {
  TournamentOptions o;
  o.a = Fake("A");
  o.b = Fake("B", "--misbehave garbage --from 3");
  o.openings = 4;
  o.seed = 7;
  // Three jobs play games at the same time, so they may finish in any order. The checks below
  // demand that the results still stand in the order of their numbers.
  o.jobs = 3;
  o.time.turnMs = 5000;
  const TournamentResult r = RunTournament(o, nullptr);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_EQ(r.games.size(), 8u);
  for (int g = 0; g < 8; ++g) {
    const PlayedGame& game = r.games[static_cast<size_t>(g)];
    // Openings can be recomputed from seed and index alone. The 2 and 3 are the stone range that
    // the options leave at its default, so a changed default has to be followed here.
    const POSFORMAT opening = TournamentOpening(7, g / 2, 2, 3);
    EXPECT_EQ(game.number, g + 1);
    // Two games in a row share an opening, and A is Black in the first of them. At g = 5 that is
    // index 2, opening number 3, with A as White.
    EXPECT_EQ(game.opening, g / 2 + 1);
    EXPECT_EQ(game.aBlack, g % 2 == 0);
    // ASSERT, because the loop below compares stones up to this count.
    ASSERT_EQ(game.result.openingStones, opening.num);
    EXPECT_GE(opening.num, 2);
    EXPECT_LE(opening.num, 3);
    for (int i = 0; i < opening.num; ++i) EXPECT_EQ(game.result.record.pos[i], opening.pos[i]);
    EXPECT_EQ(game.result.ending, Ending::kUnparsable) << game.result.detail;
  }
  // B breaks off at its third move in all eight games, so A wins four in each colour. B's fault
  // must not appear in A's column.
  for (const Tally& t : {r.a.asBlack, r.a.asWhite}) {
    EXPECT_EQ(t.wins, 4);
    EXPECT_EQ(t.losses + t.draws + t.faults, 0);
  }
  // A fault is counted beside the loss, not in place of it, so both stand at 4.
  for (const Tally& t : {r.b.asBlack, r.b.asWhite}) {
    EXPECT_EQ(t.losses, 4);
    EXPECT_EQ(t.faults, 4);
  }
  EXPECT_DOUBLE_EQ(r.a.Percent(), 100.0);
  EXPECT_DOUBLE_EQ(r.b.Percent(), 0.0);
  // Another seed, other openings.
  bool differs = false;
  // One differing opening among the four is enough, since two seeds may give the same opening by
  // chance.
  for (int i = 0; i < 4; ++i)
    differs |= TournamentOpening(8, i, 2, 3).pos != TournamentOpening(7, i, 2, 3).pos;
  EXPECT_TRUE(differs);
}

TEST(refereeTournament, NearOpeningsHaveTheStandardShapeAndVaryBySeed) {
  // Black's first on the centre, White's first touching it, the rest on
  // distinct points of the 5 x 5 square around the centre.
  std::set<uint32_t> seen;
  for (int index = 0; index < 200; ++index) {
    // Runs through 2 to 8 stones. The same number is passed as lower and upper bound, which fixes
    // the size of the opening.
    const int stones = 2 + index % 7;
    const POSFORMAT o = TournamentOpening(11, index, stones, stones, true);
    ASSERT_EQ(o.num, stones);
    EXPECT_EQ(o.pos[0], MAKEPOS(7, 7));
    // The larger of the two distances from the centre must be exactly 1, which means one of the
    // eight neighbours, diagonal ones included. The same measure with a limit of 2 gives the 5 x 5
    // square below.
    EXPECT_EQ(std::max(std::abs(POSX(o.pos[1]) - 7), std::abs(POSY(o.pos[1]) - 7)), 1);
    std::set<uint8_t> points;
    for (int i = 0; i < o.num; ++i) {
      EXPECT_LE(std::max(std::abs(POSX(o.pos[i]) - 7), std::abs(POSY(o.pos[i]) - 7)), 2);
      points.insert(o.pos[i]);
    }
    EXPECT_EQ(points.size(), static_cast<size_t>(o.num));
    // Black's first stone is fixed, so the other two identify the opening: one goes in the high
    // byte, the other in the low. Three stones come at index 1, 8, 15 and so on up to 197, 29
    // times, of which at least 20 must differ.
    if (stones == 3) seen.insert(uint32_t{o.pos[1]} << 8 | o.pos[2]);
    // A second call with the same arguments must give the same stones, so no state may carry over
    // between calls.
    EXPECT_EQ(TournamentOpening(11, index, stones, stones, true).pos, o.pos);
  }
  EXPECT_GE(seen.size(), 20u);  // of the 8 x 23 three-stone openings
  // Sizes below the usual shape must work too: no stones at all, or Black's first alone.
  EXPECT_EQ(TournamentOpening(11, 0, 0, 0, true).num, 0);
  EXPECT_EQ(TournamentOpening(11, 0, 1, 1, true).num, 1);
}

TEST(refereeTournament, DrawsCountHalfForBothInTheirColours) {
  PlayedGame draw;
  // A plays White in the drawn game, so the draw must land in A's white tally and B's black one.
  draw.aBlack = false;
  draw.result.winner = Winner::kNone;
  PlayedGame aWinsAsBlack;
  aWinsAsBlack.aBlack = true;
  aWinsAsBlack.result.winner = Winner::kBlack;
  aWinsAsBlack.result.ending = Ending::kFive;
  BrainScore a, b;
  ScoreGame(draw, &a, &b);
  ScoreGame(aWinsAsBlack, &a, &b);
  EXPECT_EQ(a.asWhite.draws, 1);
  EXPECT_EQ(b.asBlack.draws, 1);
  EXPECT_EQ(a.asBlack.wins, 1);
  EXPECT_EQ(b.asWhite.losses, 1);
  EXPECT_EQ(b.asWhite.faults, 0);  // a five is no fault of the loser
  // One win and half a point from two games is 1.5 / 2 = 75 percent. The other half point leaves B
  // with 0.5 / 2 = 25.
  EXPECT_DOUBLE_EQ(a.Percent(), 75.0);
  EXPECT_DOUBLE_EQ(b.Percent(), 25.0);
}

TEST(refereeTournament, TheGamesLogReplaysEveryGameToItsResult) {
  TournamentOptions o;
  o.a = Fake("A");
  o.b = Fake("B", "--moves '14,14 13,14 12,14'");
  o.openings = 3;
  o.time.turnMs = 5000;
  const TournamentResult r = RunTournament(o, nullptr);
  ASSERT_EQ(r.games.size(), 6u) << r.error;
  auto judge = std::make_unique<GameInfo>();
  for (const PlayedGame& game : r.games) {
    const std::string line = GameLogLine(game, "A", "B");
    POSFORMAT replay;
    ASSERT_TRUE(ReadGameLogMoves(line, &replay)) << line;
    ASSERT_EQ(replay.num, game.result.record.num) << line;
    EXPECT_EQ(replay.pos, game.result.record.pos) << line;
    // The judge below is asked for a five, so a game that ended in another way could not be
    // checked and stops the test here.
    ASSERT_EQ(game.result.ending, Ending::kFive) << game.result.detail;
    // The last stone is judged afresh from the moves read back, so the log alone has to be enough
    // to reproduce the result.
    EXPECT_EQ(judge->XlCheckLastMove(replay), kJudgeFive) << line;
    // A five belongs to whoever placed the last stone, so its index gives the winner.
    const char* winner = getSIDE(replay.num - 1) == Black ? "winner=black" : "winner=white";
    EXPECT_NE(line.find(winner), std::string::npos) << line;
  }
  POSFORMAT ignored;
  // The three refusals: a line without moves, a point played twice, and a point with x = 15, one
  // beyond the last column.
  EXPECT_FALSE(ReadGameLogMoves("game=1 winner=none", &ignored));
  EXPECT_FALSE(ReadGameLogMoves("game=1 moves=7,7 7,7", &ignored));
  EXPECT_FALSE(ReadGameLogMoves("game=1 moves=7,7 15,0", &ignored));
}

// Our engine plays whole games through the referee: every answer legal and in
// time, and the first-empty-point brain beaten in both colours.
TEST(refereeEngine, PbrainGomokuBeatsTheFakeInBothColours) {
  TournamentOptions o;
  o.a = Brain("pbrain", Quoted(PBRAIN_GOMOKU_PATH));
  o.b = Fake("fake");
  o.openings = 1;
  // Exactly two stones, so Black is to move after the opening in both games.
  o.minStones = o.maxStones = 2;
  o.time.turnMs = 1000;
  o.jobs = 2;
  const TournamentResult r = RunTournament(o, nullptr);
  ASSERT_EQ(r.games.size(), 2u) << r.error;
  for (const PlayedGame& game : r.games) {
    // An illegal or late answer would give another ending, so this also checks that our engine
    // kept the rules.
    EXPECT_EQ(game.result.ending, Ending::kFive) << game.result.detail;
    EXPECT_EQ(game.result.winner, game.aBlack ? Winner::kBlack : Winner::kWhite)
        << game.result.detail;
  }
}

// ---------------------------------------------------------------------------
// The command line

TEST(refereeOptions, EveryOptionIsRead) {
  RefereeOptions o;
  std::string error;
  // The value of --a is one argument that is split into program and words later. --near and
  // --verbose take no value. The seed is the largest that fits 32 bits.
  ASSERT_EQ(ParseArguments({"--a",         "pbrain-one --log",
                            "--b",         "'two brain'",
                            "--openings",  "7",
                            "--stones",    "1..4",
                            "--seed",      "4294967295",
                            "--turn-ms",   "250",
                            "--match-ms",  "9000",
                            "--rule",      "renju",
                            "--jobs",      "6",
                            "--games-log", "games.txt",
                            "--near",      "--verbose"},
                           &o, &error),
            Parse::kRun)
      << error;
  const TournamentOptions& t = o.tournament;
  EXPECT_EQ(t.a.argv, (std::vector<std::string>{"pbrain-one", "--log"}));
  EXPECT_EQ(t.b.argv, (std::vector<std::string>{"two brain"}));
  EXPECT_EQ(t.a.name, "A");
  EXPECT_EQ(t.b.name, "B");
  // A single --verbose applies to both brains.
  EXPECT_TRUE(t.a.showStderr && t.b.showStderr);
  EXPECT_EQ(t.openings, 7);
  EXPECT_EQ(t.minStones, 1);
  EXPECT_EQ(t.maxStones, 4);
  EXPECT_EQ(t.seed, 4294967295u);
  EXPECT_EQ(t.time.turnMs, 250);
  EXPECT_EQ(t.time.matchMs, 9000);
  EXPECT_EQ(t.rule, Rule::kRenju);
  EXPECT_EQ(t.jobs, 6);
  EXPECT_EQ(o.gamesLog, "games.txt");
  EXPECT_TRUE(t.near);

  // Checks the defaults of what is not given. --b comes before --a here, as the order is free, and
  // a single number for --stones sets both ends of the range.
  RefereeOptions d;
  ASSERT_EQ(ParseArguments({"--b", "y", "--a", "x", "--stones", "5"}, &d, &error), Parse::kRun);
  EXPECT_EQ(d.tournament.minStones, 5);
  EXPECT_EQ(d.tournament.maxStones, 5);
  EXPECT_EQ(d.tournament.openings, 20);
  EXPECT_EQ(d.tournament.time.turnMs, 1000);
  EXPECT_EQ(d.tournament.time.matchMs, 0);
  EXPECT_EQ(d.tournament.rule, Rule::kFreestyle);
  EXPECT_FALSE(d.tournament.a.showStderr);
  EXPECT_FALSE(d.tournament.near);
  // Help is answered although this call gives no --b, so asking for it needs no complete command
  // line.
  EXPECT_EQ(ParseArguments({"--a", "x", "--help"}, &d, &error), Parse::kHelp);
}

TEST(refereeOptions, BadArgumentsGetTheirReasonAndChangeNothing) {
  // The texts are searched for within the message, so some give only its beginning. A number too
  // large for 64 bits is reported as out of range, not as something other than a number.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{}, "--a is missing: the command that runs brain A"},
      {{"--a", "x"}, "--b is missing: the command that runs brain B"},
      {{"--a", "x", "--b", "y", "--turn-ms"}, "--turn-ms needs a value"},
      {{"--turn-ms", "fast"}, "--turn-ms 'fast' is not a whole number"},
      {{"--turn-ms", "0"}, "--turn-ms 0 is out of range 1..2147483647"},
      {{"--match-ms", "-1"}, "--match-ms -1 is out of range 0..2147483647"},
      {{"--openings", "99999999999999999999"}, "--openings 99999999999999999999 is out of range"},
      {{"--seed", "4294967296"}, "--seed 4294967296 is out of range 0..4294967295"},
      {{"--jobs", "0"}, "--jobs 0 is out of range 1..64"},
      {{"--stones", "9"}, "--stones '9' must be K or K..L with 0 <= K <= L <= 8"},
      {{"--stones", "3..2"}, "--stones '3..2' must be K or K..L"},
      {{"--stones", "2.."}, "--stones '2..' must be K or K..L"},
      {{"--rule", "caro"}, "--rule 'caro' must be freestyle, standard or renju"},
      {{"--a", "'pbrain"}, "--a: unclosed ' in the command"},
      {{"--b", ""}, "--b: the brain command is empty"},
      {{"--games-log", ""}, "--games-log needs a file name"},
      {{"--frobnicate", "1"}, "unknown option '--frobnicate'"},
      {{"--a", "x", "stray"}, "unexpected argument 'stray'"},
  };
  for (const auto& c : cases) {
    RefereeOptions o;
    // A value unlike the default of 20, so both a change and a reset to the default would be
    // noticed.
    o.tournament.openings = 12345;
    std::string error;
    EXPECT_EQ(ParseArguments(c.args, &o, &error), Parse::kError) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    EXPECT_EQ(o.tournament.openings, 12345) << c.error;
    // Some cases give a good --a before the faulty argument. It must not have been stored either,
    // so options reach the caller only when the whole line is accepted.
    EXPECT_TRUE(o.tournament.a.argv.empty()) << c.error;
  }
}

// The program: exit status, what goes to stdout and stderr.
class refereeProgram : public ScratchDir {
 protected:
  struct Run {
    // Stays -1 when the program did not exit by itself, for instance when a signal ended it, so it
    // cannot be mistaken for a real status.
    int status = -1;
    std::string out, err;
  };
  Run Referee(const std::string& args) {
    // The two outputs go to separate files in the scratch folder. A second run in the same test
    // overwrites them.
    const std::string command = Quoted(GOMOKU_REFEREE_PATH) + " " + args + " >" +
                                Quoted(Path("out")) + " 2>" + Quoted(Path("err"));
    Run r;
    // Returns only when the shell has finished, so both files are complete when they are read
    // below.
    const int s = std::system(command.c_str());
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    // Each file name is paired with a pointer to the field of r that receives its text.
    for (auto [file, text] : {std::pair{"out", &r.out}, std::pair{"err", &r.err}}) {
      std::ifstream in(Path(file));
      std::stringstream all;
      all << in.rdbuf();
      *text = all.str();
    }
    return r;
  }
  std::string FakeArg(const std::string& args = "") {
    // The quotes do not nest. The shell reads an empty pair, then the bare path, then the quoted
    // rest, and joins them into one word, which the program splits again. The path therefore must
    // hold no blanks or shell characters.
    return Quoted(Quoted(FAKE_BRAIN_PATH) + " " + args);
  }
};

TEST_F(refereeProgram, PlaysPrintsEachGameAndTheScoreAndWritesTheLog) {
  const Run r = Referee("--a " + FakeArg() + " --b " + FakeArg("--misbehave garbage --from 2") +
                        " --openings 1 --games-log " + Quoted(Path("games")));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("game 1/2 opening 1 ["), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("game 2/2 opening 1 ["), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("A wins: B (white) answered \"hello there\", not a move x,y [unparsable]"),
            std::string::npos)
      << r.out;
  // The table begins at its header. If that were missing, find would give npos and substr would
  // throw, which fails the test.
  std::istringstream table(r.out.substr(r.out.find("brain games")));
  std::string header, rowA, rowB;
  std::getline(table, header);
  std::getline(table, rowA);
  std::getline(table, rowB);
  std::istringstream a(rowA), b(rowB);
  std::vector<std::string> fa, fb;
  // Splitting at blanks makes the comparison independent of column widths.
  for (std::string w; a >> w;) fa.push_back(w);
  for (std::string w; b >> w;) fb.push_back(w);
  // After the name come games, wins, draws, losses and faults, then the results as Black and as
  // White, then the percentage. B's two faults appear as two losses as well.
  EXPECT_EQ(fa,
            (std::vector<std::string>{"A", "2", "2", "0", "0", "0", "1-0-0", "1-0-0", "100.0%"}));
  EXPECT_EQ(fb, (std::vector<std::string>{"B", "2", "0", "0", "2", "2", "0-0-1", "0-0-1", "0.0%"}));
  const std::vector<std::string> log = ReadLines(Path("games"));
  ASSERT_EQ(log.size(), 2u);
  // Compares only the start of the line, because the number of stones depends on the opening that
  // was drawn.
  EXPECT_EQ(
      log[0].rfind("game=1 opening=1 black=A white=B winner=black ending=unparsable stones=", 0),
      0u)
      << log[0];
}

TEST_F(refereeProgram, BadInputStopsBeforeAnyGameWithTheReason) {
  // Status 2 is for a bad command line or a log that cannot be written, and 1 for a brain that
  // cannot run. The log case uses two working brains, so the log is the only thing that can fail.
  const struct {
    std::string args;
    int status;
    const char* error;
  } cases[] = {
      {"--a x --b y --rule caro", 2, "gomoku-referee: --rule 'caro' must be freestyle"},
      {"--a " + FakeArg() + " --b " + FakeArg() + " --games-log " + Quoted(Path("no/such/dir")), 2,
       "gomoku-referee: cannot write the games log"},
      {"--a " + FakeArg() + " --b /nonexistent/pbrain-none", 1,
       "gomoku-referee: brain B: cannot run '/nonexistent/pbrain-none': No such file or directory"},
  };
  for (const auto& c : cases) {
    const Run r = Referee(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // Neither a game line nor the score table may have been printed.
    EXPECT_EQ(r.out.find("game 1/"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("brain games"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace gomoku::referee
