// ChallengeStage: the files of the challenge puzzles and their reading. Five
// levels of prepared positions; each stage is a binary stage file (the
// starting stones) and each level has one answer file (Black's winning moves
// of every stage).
//
// The game names its resources "Challenge/<word>/<n>" (stage n, from 1) and
// "Challenge/<word>" (the level's answers). A file and a folder of the same
// name cannot share a folder, so on disk they are
//   <data>/Challenge/<word>/<n>.bytes   the stage
//   <data>/Challenge/<word>.txt         the answers
//
// Stage file: byte 7 + k describes cell k = 1..224 at x = (k - 1) / 15,
// y = 14 - (k - 1) % 15 (2 Black, 1 White, anything else empty); byte 7 holds
// neither 1 nor 2 and cell (14, 0) is never read. A stage holds as many White
// as Black stones, and at least one of each.
// Answer file: stages separated by "|", each a comma-separated list of
// numbers 1..15; each number minus 1 is a coordinate, read in pairs (x, y).
//
//   Levels ......... kLevelCount, LevelWord, StageCount
//   Resources ...... StageResource, AnswerResource, StageFile, AnswerFile
//   Parsing ........ ParseStage, ParseAnswers
//   Reading ........ ReadStage, ReadAnswers (name the file in their messages)
//   Writing ........ EncodeStage, FormatAnswers (the stage generator's output)
//   Laying out ..... InitialMoves (packed points, Black and White alternating)
//
// Nothing here trusts its input: every fault is a message, never a crash or a
// read outside the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gomoku::challenge {

inline constexpr int kLevelCount = 5;
// The size of a stage file as written: 8 header bytes and 225 cells.
inline constexpr size_t kStageFileSize = 233;
// The smallest stage file that holds every cell read.
inline constexpr size_t kStageMinSize = 232;
// Files beyond these sizes are refused unread.
inline constexpr size_t kStageMaxSize = 4096;
inline constexpr size_t kAnswerMaxSize = 1 << 20;

// "easy", "normal", "hard", "extra", "nightmare"; empty outside 0..4.
std::string_view LevelWord(int level);
// Stages of a level: 20, 20, 20, 46, 40; 0 outside 0..4.
int StageCount(int level);

// The starting stones: flat lists x0, y0, x1, y1, ... in file order.
struct StageStones {
  std::vector<int> black;
  std::vector<int> white;
};

std::string StageResource(int level, int stage);  // "Challenge/easy/1"
std::string AnswerResource(int level);            // "Challenge/easy"
std::filesystem::path StageFile(const std::filesystem::path& dataDir, int level, int stage);
std::filesystem::path AnswerFile(const std::filesystem::path& dataDir, int level);

// Reads a stage's bytes. False with the fault in why (out untouched) for a
// file too short, a stone code at byte 7, unequal counts or no stones.
bool ParseStage(const uint8_t* data, size_t size, StageStones* out, std::string* why);

// Reads an answer text: one list of 0-based coordinates per stage. A stage
// whose list is malformed (not a number, outside 1..15, an odd count, empty)
// gets an empty list and a message "stage <n>: <fault>" in problems; the
// other stages keep theirs.
std::vector<std::vector<int>> ParseAnswers(std::string_view text,
                                           std::vector<std::string>* problems);

// The files of the data folder. Messages start with the file's path inside
// the data folder ("Challenge/easy/2.bytes: missing"), which also names the
// resource.
bool ReadStage(const std::filesystem::path& dataDir, int level, int stage, StageStones* out,
               std::string* why);
// Empty with a message when the file is missing, unreadable or too large;
// stage faults as in ParseAnswers, each message naming the file.
std::vector<std::vector<int>> ReadAnswers(const std::filesystem::path& dataDir, int level,
                                          std::vector<std::string>* problems);

// The bytes of a stage file for stones given as flat x, y lists (points off
// the board and (14, 0) are left out).
std::vector<uint8_t> EncodeStage(const StageStones& stones);
// The answer text of a level: "|" between stages, "," between numbers, each
// coordinate plus 1.
std::string FormatAnswers(const std::vector<std::vector<int>>& answers);

// The stones as packed points (x + 16 y), first Black stone, first White
// stone, second Black stone, ...
std::vector<int> InitialMoves(const StageStones& stones);

}  // namespace gomoku::challenge
