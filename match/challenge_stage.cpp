/*
 * Reads, checks and writes the challenge stage and answer files. ReadStage and ReadAnswers check
 * the level, load a file through ReadFile with a size limit and pass its bytes to ParseStage or
 * ParseAnswers, which work on memory alone. EncodeStage and FormatAnswers are the writing side and
 * must keep to the same cell order and number base as the parsers. Stones are flat lists x, y, x,
 * y with values 0 to 14, and faults are reported as text, not thrown. Nothing here keeps state
 * between calls.
 */
#include "match/challenge_stage.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

namespace gomoku::challenge {

namespace {

constexpr std::array<std::string_view, kLevelCount> kWords = {"easy", "normal", "hard", "extra",
                                                              "nightmare"};
constexpr std::array<int, kLevelCount> kStages = {20, 20, 20, 46, 40};

constexpr int kBoard = 15;
constexpr uint8_t kBlackCode = 2;
constexpr uint8_t kWhiteCode = 1;
constexpr size_t kFirstCell = 8;  // byte 7 + k for k = 1
// The last cell read is k = 224, at byte 231, so kStageMinSize must be at least 232. EncodeStage
// stops at the same cell.
constexpr int kCellsRead = 224;

// Cell k (1-based) of the file.
int CellX(int k) { return (k - 1) / kBoard; }
// Cells run column by column, with y falling from 14 to 0: k = 1 is (0, 14), k = 15 is (0, 0) and
// k = 16 is (1, 14). EncodeStage holds the inverse formula, so change both together.
int CellY(int k) { return kBoard - 1 - (k - 1) % kBoard; }

std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // The result is a view into the caller's text and lives only as long as that text.
  return s;
}

// A number 1..15 written in decimal digits; 0 otherwise.
int Coordinate(std::string_view s) {
  // Two characters at most, so v cannot overflow. "07" is read as 7, but "007" is refused.
  if (s.empty() || s.size() > 2) return 0;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= kBoard ? v : 0;
}

// Makes file text fit for a message: at most 16 characters, with anything outside printable ASCII
// shown as '?'.
std::string Quoted(std::string_view s) {
  constexpr size_t kShown = 16;
  std::string out = "\"";
  for (char c : s.substr(0, kShown)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (s.size() > kShown) out += "...";
  return out + "\"";
}

// One stage of an answer text; false with the fault in why.
bool ParseAnswerStage(std::string_view text, std::vector<int>* out, std::string* why) {
  text = Trim(text);
  if (text.empty()) {
    *why = "no moves";
    return false;
  }
  // Collected apart from out, so a fault in a later number leaves out untouched.
  std::vector<int> numbers;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view item = Trim(text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    const int v = Coordinate(item);
    // Stops at the first fault. "3,,5" and a trailing comma both end here with an empty item.
    if (v == 0) {
      *why = item.empty() ? "an empty number" : Quoted(item) + " is not a number from 1 to 15";
      return false;
    }
    // Files count from 1, the program from 0: "8, 8,9,10" becomes 7, 7, 8, 9.
    numbers.push_back(v - 1);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (numbers.size() % 2 != 0) {
    *why = "an odd count of numbers (" + std::to_string(numbers.size()) + "), not (x, y) pairs";
    return false;
  }
  *out = std::move(numbers);
  return true;
}

// Reads at most limit bytes of a regular file; false with the fault in why.
bool ReadFile(const std::filesystem::path& file, size_t limit, std::string* data,
              std::string* why) {
  std::error_code ec;
  // The error_code form reports a failed lookup through ec instead of throwing.
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    *why = "missing";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    *why = "not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *why = "cannot be opened";
    return false;
  }
  // One byte more than allowed is requested, which reveals an oversized file without reading all
  // of it.
  data->assign(limit + 1, '\0');
  in.read(data->data(), static_cast<std::streamsize>(limit + 1));
  // Only bad() is a fault. Reaching the end early also sets the fail bit, and that is normal for a
  // file within the limit.
  if (in.bad()) {
    *why = "cannot be read";
    return false;
  }
  data->resize(static_cast<size_t>(in.gcount()));
  if (data->size() > limit) {
    *why = "larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  return true;
}

}  // namespace

std::string_view LevelWord(int level) {
  // An empty word means the level does not exist; ReadStage and ReadAnswers test for exactly that.
  return level >= 0 && level < kLevelCount ? kWords[level] : std::string_view();
}

int StageCount(int level) { return level >= 0 && level < kLevelCount ? kStages[level] : 0; }

std::string StageResource(int level, int stage) {
  return "Challenge/" + std::string(LevelWord(level)) + "/" + std::to_string(stage);
}

std::string AnswerResource(int level) { return "Challenge/" + std::string(LevelWord(level)); }

std::filesystem::path StageFile(const std::filesystem::path& dataDir, int level, int stage) {
  return dataDir / "Challenge" / std::string(LevelWord(level)) / (std::to_string(stage) + ".bytes");
}

std::filesystem::path AnswerFile(const std::filesystem::path& dataDir, int level) {
  return dataDir / "Challenge" / (std::string(LevelWord(level)) + ".txt");
}

bool ParseStage(const uint8_t* data, size_t size, StageStones* out, std::string* why) {
  std::string fault;
  // A null pointer is caught here, before any byte is read.
  if (!data || size < kStageMinSize) {
    fault = "too short: " + std::to_string(data ? size : 0) + " of " +
            std::to_string(kStageMinSize) + " bytes";
  } else if (data[kFirstCell - 1] == kBlackCode || data[kFirstCell - 1] == kWhiteCode) {
    // This byte would be cell k = 0, for which CellY gives 15, off the board.
    fault = "byte 7 holds a stone code";
  }
  StageStones stones;
  if (fault.empty()) {
    for (int k = 1; k <= kCellsRead; ++k) {
      const uint8_t code = data[kFirstCell - 1 + k];
      std::vector<int>* list = code == kBlackCode   ? &stones.black
                               : code == kWhiteCode ? &stones.white
                                                    : nullptr;
      // Any other code counts as an empty cell and is not a fault.
      if (!list) continue;
      list->push_back(CellX(k));
      list->push_back(CellY(k));
    }
    if (stones.black.empty()) {
      fault = "no stones";
    } else if (stones.black.size() != stones.white.size()) {
      fault = std::to_string(stones.black.size() / 2) + " Black stones but " +
              std::to_string(stones.white.size() / 2) + " White";
    }
  }
  if (!fault.empty()) {
    if (why) *why = fault;
    return false;
  }
  // out is written only on success; it and why may both be null.
  if (out) *out = std::move(stones);
  return true;
}

std::vector<std::vector<int>> ParseAnswers(std::string_view text,
                                           std::vector<std::string>* problems) {
  std::vector<std::vector<int>> stages;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    const std::string_view piece =
        text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // A last empty piece is the end of the text, not a stage.
    if (bar == std::string_view::npos && Trim(piece).empty() && !stages.empty()) break;
    std::vector<int> moves;
    std::string why;
    if (!ParseAnswerStage(piece, &moves, &why) && problems)
      problems->push_back("stage " + std::to_string(stages.size() + 1) + ": " + why);
    // A faulty stage is still added, as an empty list, so that the stages after it keep their
    // numbers.
    stages.push_back(std::move(moves));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return stages;
}

bool ReadStage(const std::filesystem::path& dataDir, int level, int stage, StageStones* out,
               std::string* why) {
  std::string fault;
  std::string bytes;
  // Checked before a path is built for reading, so a bad level or stage number never reaches the
  // disk.
  if (LevelWord(level).empty() || stage < 1 || stage > StageCount(level)) {
    fault = "no such stage";
  } else if (ReadFile(StageFile(dataDir, level, stage), kStageMaxSize, &bytes, &fault)) {
    // The result can be ignored because a failed parse always leaves a text in fault, which is
    // tested next.
    ParseStage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, &fault);
  }
  if (fault.empty()) return true;
  // The path is built without the data folder, giving for example "Challenge/easy/3.bytes:
  // missing". The caller logs the folder separately.
  if (why) {
    *why = LevelWord(level).empty() ? "challenge level " + std::to_string(level)
                                    : StageFile("", level, stage).generic_string();
    *why += ": " + fault;
  }
  return false;
}

std::vector<std::vector<int>> ReadAnswers(const std::filesystem::path& dataDir, int level,
                                          std::vector<std::string>* problems) {
  const std::filesystem::path file = AnswerFile(dataDir, level);
  const std::string prefix = AnswerFile("", level).generic_string() + ": ";
  std::string text, why;
  if (LevelWord(level).empty()) {
    if (problems) problems->push_back(prefix + "no such level");
    return {};
  }
  // An unreadable file gives no stages at all, whereas a bad stage inside a readable file gives an
  // empty entry among the others.
  if (!ReadFile(file, kAnswerMaxSize, &text, &why)) {
    if (problems) problems->push_back(prefix + why);
    return {};
  }
  // Gathered apart so that the file name can be put before each one, as in "Challenge/easy.txt:
  // stage 3: no moves".
  std::vector<std::string> faults;
  auto stages = ParseAnswers(text, &faults);
  if (problems)
    for (const std::string& f : faults) problems->push_back(prefix + f);
  return stages;
}

std::vector<uint8_t> EncodeStage(const StageStones& stones) {
  // Zero is no stone code, so cells not set below read as empty.
  std::vector<uint8_t> bytes(kStageFileSize, 0);
  const std::string_view magic = "GMKSTG1";
  // The seven letters fill bytes 0 to 6 and leave byte 7 at zero, as ParseStage demands.
  // ParseStage does not look at the letters themselves.
  for (size_t i = 0; i < magic.size(); ++i) bytes[i] = static_cast<uint8_t>(magic[i]);
  const auto put = [&bytes](const std::vector<int>& list, uint8_t code) {
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
      const int x = list[i], y = list[i + 1];
      // Stones off the board are left out without a message, and so is a last x that has no y.
      if (x < 0 || x >= kBoard || y < 0 || y >= kBoard) continue;
      // Inverse of CellX and CellY: (7, 7) gives 7 * 15 + 7 + 1 = 113, and cell 113 reads back as
      // (7, 7).
      const int k = x * kBoard + (kBoard - 1 - y) + 1;
      if (k > kCellsRead) continue;
      bytes[kFirstCell - 1 + k] = code;
    }
  };
  put(stones.black, kBlackCode);
  // White is written second, so a point present in both lists ends up White.
  put(stones.white, kWhiteCode);
  return bytes;
}

std::string FormatAnswers(const std::vector<std::vector<int>>& answers) {
  std::string out;
  for (size_t s = 0; s < answers.size(); ++s) {
    // An empty stage leaves nothing between its bars, which ParseAnswers reports as "no moves";
    // only lists without empty stages read back without problems.
    if (s > 0) out += '|';
    for (size_t i = 0; i < answers[s].size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(answers[s][i] + 1);
    }
  }
  return out;
}

std::vector<int> InitialMoves(const StageStones& stones) {
  std::vector<int> moves;
  // The longer list sets the number of rounds. Once the shorter one runs out, the other continues
  // alone.
  const size_t pairs = std::max(stones.black.size(), stones.white.size()) / 2;
  for (size_t i = 0; i < pairs; ++i) {
    for (const std::vector<int>* list : {&stones.black, &stones.white}) {
      // A point is packed as x + 16 * y, so (7, 7) becomes 7 + 112 = 119.
      if (2 * i + 1 < list->size()) moves.push_back((*list)[2 * i] + 16 * (*list)[2 * i + 1]);
    }
  }
  return moves;
}

}  // namespace gomoku::challenge
