// The challenge files: the readers on a table of malformed inputs, and every
// shipped stage proved with the brute-force win-by-fours solver, read through
// the game's own reader.
#include "match/challenge_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/vcf_reference.h"

namespace gomoku::challenge {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Stage files

std::vector<uint8_t> StageBytes(const std::vector<std::pair<int, uint8_t>>& cells,
                                size_t size = kStageFileSize) {
  std::vector<uint8_t> bytes(size, 0);
  // Bytes not listed stay 0, which the parser takes for an empty cell. A pair whose offset lies
  // past the end is dropped, and so is a negative offset, since the cast turns it into a huge
  // number.
  for (auto [offset, code] : cells)
    if (static_cast<size_t>(offset) < size) bytes[offset] = code;
  return bytes;
}

// Cell n sits at byte n + 7. With n - 1 divided by 15, the quotient is the column and the
// remainder counts down from row 14. Byte 231 is cell 224: 223 / 15 is 14 with 13 over, so column
// 14, row 14 - 13 = 1. Code 2 is Black and code 1 is White.
TEST(ChallengeStageFile, CellsMapToColumnsFromTheTopRowDown) {
  // Byte 8 is cell 1 at (0, 14), byte 22 cell 15 at (0, 0), byte 23 cell 16
  // at (1, 14); byte 231 is cell 224 at (14, 1); byte 232, cell (14, 0), is not read.
  const auto bytes = StageBytes({{8, 2}, {22, 1}, {23, 2}, {231, 1}, {232, 2}});
  StageStones stones;
  std::string why;
  ASSERT_TRUE(ParseStage(bytes.data(), bytes.size(), &stones, &why)) << why;
  EXPECT_EQ(stones.black, (std::vector<int>{0, 14, 1, 14}));
  EXPECT_EQ(stones.white, (std::vector<int>{0, 0, 14, 1}));
  // InitialMoves alternates Black and White, starting with Black, and packs each point as x + 16 *
  // y. The four stones become 224, 0, 225 and 30.
  EXPECT_EQ(InitialMoves(stones), (std::vector<int>{0 + 16 * 14, 0, 1 + 16 * 14, 14 + 16}));
}

TEST(ChallengeStageFile, MalformedFilesAreRefusedWithTheirFault) {
  const struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fault;
  } cases[] = {
      {"empty", {}, "too short: 0 of 232 bytes"},
      {"one byte short", StageBytes({{8, 2}, {9, 1}}, kStageMinSize - 1), "too short: 231 of 232"},
      {"Black at byte 7", StageBytes({{7, 2}, {8, 2}, {9, 1}}), "byte 7 holds a stone code"},
      {"White at byte 7", StageBytes({{7, 1}, {8, 2}, {9, 1}}), "byte 7 holds a stone code"},
      {"no stones", StageBytes({{9, 7}, {10, 255}}), "no stones"},
      {"only White", StageBytes({{9, 1}}), "no stones"},
      {"more Black", StageBytes({{8, 2}, {9, 2}, {10, 1}}), "2 Black stones but 1 White"},
      {"more White", StageBytes({{8, 2}, {9, 1}, {10, 1}}), "1 Black stones but 2 White"},
      {"a stone only on the unread cell", StageBytes({{8, 2}, {232, 1}}), "1 Black stones but 0"},
  };
  // Each fault is matched as a part of the message, so the wording around it may change. A file
  // with White alone is reported as having no stones, not as an uneven count.
  for (const Case& c : cases) {
    // The single 9 is a marker no parse could yield, because stones come as x, y pairs. If it is
    // still there after the refusal, the parser did not clear or fill the output before it found
    // the fault.
    StageStones stones{{9}, {9}};
    std::string why;
    EXPECT_FALSE(ParseStage(c.bytes.data(), c.bytes.size(), &stones, &why)) << c.name;
    EXPECT_NE(why.find(c.fault), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(stones.black, std::vector<int>{9}) << c.name << ": left untouched";
  }
  std::string why;
  // A length of 500 is above the 232 byte minimum, so the refusal has to come from the null data
  // pointer. The stones pointer is null as well and must not be written through.
  EXPECT_FALSE(ParseStage(nullptr, 500, nullptr, &why));
  // Other codes are empty cells; bytes past the last cell are ignored.
  const auto long_file = StageBytes({{8, 2}, {9, 1}, {10, 3}, {11, 255}, {4000, 2}}, 4096);
  StageStones stones;
  ASSERT_TRUE(ParseStage(long_file.data(), long_file.size(), &stones, &why)) << why;
  // One stone takes two numbers, so 2 means a single Black stone. Had the code at byte 4000 been
  // read there would be two Black stones against one White, and the parse would have been refused.
  EXPECT_EQ(stones.black.size(), 2u);
}

// A round trip keeps the set of stones but not their order. The stones go in unsorted on purpose,
// and come back in the order in which the reader walks the cells.
TEST(ChallengeStageFile, WhatIsWrittenReadsBack) {
  StageStones stones{{7, 7, 0, 0, 14, 14}, {8, 8, 0, 14, 13, 0}};
  const auto bytes = EncodeStage(stones);
  ASSERT_EQ(bytes.size(), kStageFileSize);
  StageStones back;
  std::string why;
  ASSERT_TRUE(ParseStage(bytes.data(), bytes.size(), &back, &why)) << why;
  // File order: by column, each from the top row down.
  EXPECT_EQ(back.black, (std::vector<int>{0, 0, 7, 7, 14, 14}));
  EXPECT_EQ(back.white, (std::vector<int>{0, 14, 8, 8, 13, 0}));
}

// ---------------------------------------------------------------------------
// Answer texts

TEST(ChallengeAnswerText, StagesArePairsOfZeroBasedCoordinates) {
  // The text counts coordinates from 1 and the parsed lists count from 0, so "15,15" becomes 14,
  // 14. The one problems list is shared by the calls and checked at the end, so a complaint from
  // an earlier call would still show.
  std::vector<std::string> problems;
  EXPECT_EQ(ParseAnswers("1,2,3,4|15,15,1,1\n", &problems),
            (std::vector<std::vector<int>>{{0, 1, 2, 3}, {14, 14, 0, 0}}));
  // Blanks and line ends around numbers are ignored, and a bar at the very end does not open a
  // further empty stage.
  EXPECT_EQ(ParseAnswers(" 1 , 2\r\n|3,4|", &problems),
            (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
  EXPECT_TRUE(problems.empty());
  const std::vector<std::vector<int>> answers = {{0, 1, 2, 3}, {14, 0}};
  EXPECT_EQ(FormatAnswers(answers), "1,2,3,4|15,1");
  // FormatAnswers adds the 1 that ParseAnswers takes off, so a formatted list must parse back to
  // itself.
  EXPECT_EQ(ParseAnswers(FormatAnswers(answers), &problems), answers);
}

// The bad stage always sits between two good ones. It must keep its place as an empty list, since
// later code finds a stage's answer by its index; dropping it would hand stage 3's moves to stage
// 2. A number too long for an int is refused like any other, and quoted cut short.
TEST(ChallengeAnswerText, AMalformedStageLosesOnlyItsOwnAnswer) {
  const struct Case {
    const char* text;
    const char* fault;  // of stage 2; stages 1 and 3 read "1,2" and "3,4"
  } cases[] = {
      {"1,2|x,4|3,4", "stage 2: \"x\" is not a number from 1 to 15"},
      {"1,2|0,4|3,4", "stage 2: \"0\" is not a number"},
      {"1,2|16,4|3,4", "stage 2: \"16\" is not a number"},
      {"1,2|-1,4|3,4", "stage 2: \"-1\" is not a number"},
      {"1,2|1.5,4|3,4", "stage 2: \"1.5\" is not a number"},
      {"1,2|99999999999999999999,4|3,4", "stage 2: \"9999999999999999...\" is not"},
      {"1,2|1,2,3|3,4", "stage 2: an odd count of numbers (3)"},
      {"1,2|1,,2|3,4", "stage 2: an empty number"},
      {"1,2||3,4", "stage 2: no moves"},
      {"1,2| \n |3,4", "stage 2: no moves"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const auto stages = ParseAnswers(c.text, &problems);
    ASSERT_EQ(stages.size(), 3u) << c.text;
    EXPECT_EQ(stages[0], (std::vector<int>{0, 1})) << c.text;
    EXPECT_TRUE(stages[1].empty()) << c.text;
    EXPECT_EQ(stages[2], (std::vector<int>{2, 3})) << c.text;
    ASSERT_EQ(problems.size(), 1u) << c.text;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(problems[0].rfind(c.fault, 0), 0u) << problems[0];
  }
  std::vector<std::string> problems;
  // Empty text still counts as one stage without moves, unlike the empty rest after a trailing
  // bar.
  EXPECT_EQ(ParseAnswers("", &problems).size(), 1u);
  EXPECT_EQ(problems, std::vector<std::string>{"stage 1: no moves"});
}

// ---------------------------------------------------------------------------
// Files of a data folder

class ChallengeFiles : public ::testing::Test {
 protected:
  ChallengeFiles() {
    std::string pattern = (fs::temp_directory_path() / "gomoku-challenge-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and dir_
    // may take the name only afterwards. ADD_FAILURE is used because the fatal ASSERT macros
    // cannot be used in a constructor.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    fs::create_directories(dir_ / "Challenge" / "easy");
  }
  ~ChallengeFiles() override {
    std::error_code ec;
    // The error_code overload reports trouble through ec instead of throwing, which a destructor
    // must not do.
    fs::remove_all(dir_, ec);
  }
  void Write(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // reader opens the file. Binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  fs::path dir_;
};

TEST_F(ChallengeFiles, AStageThatCannotBeReadNamesItsResourceFileAndFault) {
  const auto good = EncodeStage({{7, 7}, {8, 8}});
  Write(StageFile(dir_, 0, 1), std::string(good.begin(), good.end()));
  Write(StageFile(dir_, 0, 2), std::string(5000, '\2'));
  Write(StageFile(dir_, 0, 3), "short");
  // A directory under the stage's file name exists but cannot be read as a file, so it needs a
  // fault of its own.
  fs::create_directories(StageFile(dir_, 0, 4));
  const struct Case {
    int level, stage;
    const char* fault;
  } cases[] = {
      {0, 2, "larger than 4096 bytes"}, {0, 3, "too short: 5 of"},
      {0, 4, "not a regular file"},     {0, 5, "missing"},
      {0, 0, "no such stage"},          {0, 21, "no such stage"},
      {5, 1, "no such stage"},          {-1, 1, "no such stage"},
  };
  for (const Case& c : cases) {
    StageStones stones;
    std::string why;
    EXPECT_FALSE(ReadStage(dir_, c.level, c.stage, &stones, &why));
    EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    // A level out of range has no word and so no resource name to expect. A bad stage number in a
    // valid level, such as 0 or 21, must still be named.
    if (!LevelWord(c.level).empty())
      EXPECT_EQ(why.rfind(StageResource(c.level, c.stage) + ".bytes: ", 0), 0u) << why;
  }
  StageStones stones;
  std::string why;
  ASSERT_TRUE(ReadStage(dir_, 0, 1, &stones, &why)) << why;
  EXPECT_EQ(stones.black, (std::vector<int>{7, 7}));
  std::string message;
  ReadStage(dir_, 0, 5, &stones, &message);
  // The name is relative to the data folder, so the temporary directory does not appear in the
  // message.
  EXPECT_EQ(message, "Challenge/easy/5.bytes: missing");
}

TEST_F(ChallengeFiles, AnswerFilesNameTheirFileInEveryMessage) {
  std::vector<std::string> problems;
  EXPECT_TRUE(ReadAnswers(dir_, 0, &problems).empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Challenge/easy.txt: missing");

  Write(AnswerFile(dir_, 0), "1,2|z\n");
  problems.clear();
  const auto stages = ReadAnswers(dir_, 0, &problems);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0], (std::vector<int>{0, 1}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("Challenge/easy.txt: stage 2: \"z\"", 0), 0u) << problems[0];

  // One byte over the limit is enough to refuse the whole file: no stages come back, and there is
  // one problem instead of one for each bad number.
  Write(AnswerFile(dir_, 0), std::string(kAnswerMaxSize + 1, '1'));
  problems.clear();
  EXPECT_TRUE(ReadAnswers(dir_, 0, &problems).empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("larger than"), std::string::npos) << problems[0];
}

// ---------------------------------------------------------------------------
// The shipped stages

struct ShippedStage {
  // Levels count from 0 and stages from 1, so a stage's answer is at index stage - 1 of its
  // level's list.
  int level, stage;
};

std::string Name(const ::testing::TestParamInfo<ShippedStage>& info) {
  return std::string(LevelWord(info.param.level)) + "_" + std::to_string(info.param.stage);
}

std::vector<ShippedStage> AllStages() {
  std::vector<ShippedStage> out;
  for (int l = 0; l < kLevelCount; ++l)
    for (int s = 1; s <= StageCount(l); ++s) out.push_back({l, s});
  return out;
}

// Shortest wins per level, in fours.
constexpr int kShortest[kLevelCount] = {2, 3, 4, 6, 10};
// Both bounds are inclusive. Level 2, for example, accepts wins of 4 to 6 fours, and its
// neighbours may share the end values 4 and 6.
constexpr int kLongest[kLevelCount] = {3, 4, 6, 9, 99};

std::vector<std::vector<int>> ShippedAnswers(int level) {
  std::vector<std::string> problems;
  auto answers = ReadAnswers(GOMOKU_SOURCE_DATA, level, &problems);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return answers;
}

// Black's five points now, counting overlines (no forbidden rule).
std::vector<ref::Point> BlackFives(const ref::Board& b) {
  // Overline points count because they also win for Black here. A four with one exact end and one
  // overline end cannot be stopped by a single block, and the proof below has to see both ends.
  std::vector<ref::Point> out;
  for (int y = 0; y < ref::kBoardSize; ++y)
    for (int x = 0; x < ref::kBoardSize; ++x)
      if (b.IsEmpty(x, y) && (ref::MakesFive(b, x, y, ref::kBlack) || ref::MakesOverline(b, x, y)))
        out.emplace_back(x, y);
  return out;
}

// If White can complete a five, White need not answer Black's four, and the forced sequence
// breaks.
bool WhiteHasFive(const ref::Board& b) {
  for (int y = 0; y < ref::kBoardSize; ++y)
    for (int x = 0; x < ref::kBoardSize; ++x)
      if (b.IsEmpty(x, y) && ref::MakesFive(b, x, y, ref::kWhite)) return true;
  return false;
}

class ShippedStages : public ::testing::TestWithParam<ShippedStage> {};

TEST_P(ShippedStages, TheAnswerWinsByFoursAndNothingShorterDoes) {
  const auto [level, stage] = GetParam();
  StageStones stones;
  std::string why;
  ASSERT_TRUE(ReadStage(GOMOKU_SOURCE_DATA, level, stage, &stones, &why)) << why;
  const auto answers = ShippedAnswers(level);
  ASSERT_EQ(answers.size(), static_cast<size_t>(StageCount(level)));
  const std::vector<int>& answer = answers[stage - 1];
  // Four numbers are two moves, the shortest possible answer: one four and the five that follows
  // it.
  ASSERT_GE(answer.size(), 4u);

  ref::Board board;
  for (size_t i = 0; i + 1 < stones.black.size(); i += 2)
    board.Set(stones.black[i], stones.black[i + 1], ref::kBlack);
  for (size_t i = 0; i + 1 < stones.white.size(); i += 2)
    board.Set(stones.white[i], stones.white[i + 1], ref::kWhite);
  const ref::VcfQuestion question{board, ref::kBlack, false};
  ASSERT_FALSE(WhiteHasFive(board)) << "White has a five point to answer with";

  // The answer: every move a four with one block, White's block no four of
  // its own, none forbidden to Black; the last four leaves two fives, so
  // either block leaves a five, and the answer's last move is one.
  const int fours = static_cast<int>(answer.size() / 2) - 1;
  ref::Board b = board;
  // An answer of 8 numbers has 4 moves, so fours is 3. Moves 0 and 1 must each leave one block,
  // move 2 is the final four, and move 3 is the five itself, checked inside the last branch.
  for (int i = 0; i < fours; ++i) {
    const int x = answer[2 * i], y = answer[2 * i + 1];
    SCOPED_TRACE("answer move " + std::to_string(i + 1));
    ASSERT_TRUE(b.IsEmpty(x, y));
    // Asked before the stone is set, while the point is still empty. The answer must hold under
    // the forbidden rule too, although BlackFives ignores that rule.
    EXPECT_FALSE(ref::IsForbidden(b, x, y)) << "forbidden to Black";
    b.Set(x, y, ref::kBlack);
    const std::vector<ref::Point> fives = BlackFives(b);
    if (i + 1 < fours) {
      // No five point would mean that the move threatens nothing; two would mean that Black wins
      // earlier than the answer claims.
      ASSERT_EQ(fives.size(), 1u) << "not a four with a single block";
      const auto [bx, by] = fives[0];
      // Checked before the block is placed, because a block that completes White's own five would
      // win the game for White.
      ASSERT_FALSE(ref::MakesFive(b, bx, by, ref::kWhite));
      b.Set(bx, by, ref::kWhite);
      ASSERT_FALSE(WhiteHasFive(b)) << "White's block makes a four";
    } else {
      ASSERT_GE(fives.size(), 2u);
      for (const auto& [bx, by] : fives) {
        // Each block is tried on its own copy, so that one block does not hide what the next
        // leaves open.
        ref::Board blocked = b;
        blocked.Set(bx, by, ref::kWhite);
        EXPECT_FALSE(BlackFives(blocked).empty());
      }
      const int fx = answer[2 * fours], fy = answer[2 * fours + 1];
      EXPECT_NE(std::find(fives.begin(), fives.end(), ref::Point{fx, fy}), fives.end());
      // BlackFives also accepts overlines, so the closing move is checked again to be a five
      // exactly.
      EXPECT_TRUE(ref::MakesFive(b, fx, fy, ref::kBlack)) << "not an exact five";
    }
  }

  // The brute-force solver: a win in that many fours starting with the
  // answer's first move, and none in fewer.
  EXPECT_TRUE(ref::VcfWinsStartingAt(question, {answer[0], answer[1]}, fours));
  // Together with the check above this pins the length. For an answer of 3 fours, a win in 3 must
  // exist from its first move and no win may exist in 2, from any first move.
  EXPECT_FALSE(ref::VcfWins(question, fours - 1));
  EXPECT_GE(fours, kShortest[level]);
  EXPECT_LE(fours, kLongest[level]);
}

INSTANTIATE_TEST_SUITE_P(Challenge, ShippedStages, ::testing::ValuesIn(AllStages()), Name);

TEST(ChallengeLevels, EachLevelHasItsStagesAndTheirWinsGrowLonger) {
  int previous_level_longest = 0;
  for (int level = 0; level < kLevelCount; ++level) {
    SCOPED_TRACE(std::string(LevelWord(level)));
    const fs::path folder = StageFile(GOMOKU_SOURCE_DATA, level, 1).parent_path();
    int files = 0;
    // is_regular_file adds 1 or 0, so subfolders do not count, but a stray extra file in the
    // folder makes the total wrong.
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
    EXPECT_EQ(files, StageCount(level));
    const auto answers = ShippedAnswers(level);
    ASSERT_EQ(answers.size(), static_cast<size_t>(StageCount(level)));
    int previous = 0, longest = 0;
    for (const auto& answer : answers) {
      const int fours = static_cast<int>(answer.size() / 2) - 1;
      EXPECT_GE(fours, previous) << "stages out of order";
      previous = fours;
      longest = std::max(longest, fours);
    }
    // A level may open one four below the longest win of the level before: after a longest of 4, a
    // first stage of 3 passes and one of 2 does not. Its own longest must still be greater than 4.
    EXPECT_GE(static_cast<int>(answers.front().size() / 2) - 1, previous_level_longest - 1);
    EXPECT_GT(longest, previous_level_longest);
    previous_level_longest = longest;
  }
}

}  // namespace
}  // namespace gomoku::challenge
