#include "engine/gomocup_brain.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace gomoku {

namespace {

using Clock = std::chrono::steady_clock;

// Room left to the program itself (code, boards, threads) under max_memory;
// only the search tables are counted against the rest.
constexpr uint64_t kProgramReserveBytes = 8u << 20;
// Below this thinking time the quick AI answers without a search.
constexpr int64_t kMinSearchMs = 10;
constexpr double kMinNodeBudget = 1000;
constexpr double kMaxNodeBudget = 4e9;
// A node-rate measurement needs this much of a search.
constexpr int64_t kRateSampleMs = 50;
constexpr uint32_t kMinRateNodes = 1000;
constexpr uint32_t kSeed = 0x5EED1234u;

constexpr const char* kAbout =
    "name=\"pbrain-gomoku\", version=\"0.1.0\", author=\"the Gomoku project\", country=\"-\"";

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The first word of text and the trimmed rest.
void SplitWord(const std::string& text, std::string& word, std::string& rest) {
  size_t i = 0;
  while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  word = text.substr(0, i);
  rest = Trim(std::string_view(text).substr(i));
}

// How a number argument reads.
enum class Parsed {
  kNumber,     // a whole number that fits int64_t
  kMalformed,  // not a whole number
  kTooLarge,   // a whole number above INT64_MAX; the value is INT64_MAX
  kTooSmall,   // a whole number below INT64_MIN; the value is INT64_MIN
};

// A whole number, optionally signed, with surrounding blanks allowed. One out
// of int64_t's range is saturated and said so.
Parsed ParseInt(std::string_view text, int64_t& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return Parsed::kMalformed;
  // The magnitude, up to the largest one int64_t holds with this sign.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  bool beyond = false;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return Parsed::kMalformed;
    const unsigned digit = static_cast<unsigned>(t[i] - '0');
    if (beyond || magnitude > (limit - digit) / 10)
      beyond = true;
    else
      magnitude = magnitude * 10 + digit;
  }
  if (beyond) {
    out = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? Parsed::kTooSmall : Parsed::kTooLarge;
  }
  // 2^63 becomes INT64_MIN: the conversion wraps modulo 2^64.
  out = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return Parsed::kNumber;
}

// What ParseInt's verdict on text says; empty for a number.
std::string NumberProblem(Parsed parsed, const std::string& text) {
  switch (parsed) {
    case Parsed::kNumber: return "";
    case Parsed::kMalformed: return "'" + text + "' is not a whole number";
    case Parsed::kTooLarge: return text + " is too large";
    case Parsed::kTooSmall: return text + " is too small";
  }
  return "";
}

// Exactly count comma-separated whole numbers. The first problem: kMalformed
// for a wrong count or a bad number, else the first number beyond int64_t
// (its text in *beyond).
Parsed ParseInts(std::string_view text, size_t count, int64_t* values, std::string* beyond) {
  size_t n = 0;
  Parsed verdict = Parsed::kNumber;
  while (true) {
    if (n == count) return Parsed::kMalformed;
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    const Parsed p = ParseInt(part, values[n]);
    if (p == Parsed::kMalformed) return p;
    if (p != Parsed::kNumber && verdict == Parsed::kNumber) {
      verdict = p;
      *beyond = Trim(part);
    }
    ++n;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return n == count ? verdict : Parsed::kMalformed;
}

// Coordinates to a packed point; false with the reason when off the board.
bool BoardPoint(int64_t x, int64_t y, int& p, std::string& error) {
  if (x < 0 || x >= BW || y < 0 || y >= BW) {
    error = "point " + std::to_string(x) + "," + std::to_string(y) + " is off the 15 x 15 board";
    return false;
  }
  p = MAKEPOS(static_cast<int>(x), static_cast<int>(y));
  return true;
}

// "x,y" to a packed point; false with the reason.
bool ParsePoint(const std::string& text, int& p, std::string& error) {
  int64_t v[2];
  std::string beyond;
  const Parsed parsed = ParseInts(text, 2, v, &beyond);
  if (parsed == Parsed::kMalformed) {
    error = "malformed point '" + text + "': expected x,y";
    return false;
  }
  if (parsed != Parsed::kNumber) {
    error = "point " + text + ": " + NumberProblem(parsed, beyond) + " for the 15 x 15 board";
    return false;
  }
  return BoardPoint(v[0], v[1], p, error);
}

bool Occupied(const POSFORMAT& record, int p) {
  for (int i = 0; i < record.num; ++i)
    if (record.pos[i] == p) return true;
  return false;
}

// How INFO rule maps onto the forbidden-rule switch.
struct RuleChoice {
  bool ok = false;
  bool forbid = false;
  std::string text;  // the error, or a MESSAGE to show; may be empty
};

// v is a bitmask 0..15.
RuleChoice ChooseRule(int64_t v) {
  RuleChoice c;
  if (v & 8) {
    c.text = "INFO rule " + std::to_string(v) + ": caro is not supported";
  } else if ((v & 4) || v == 2) {
    c.ok = c.forbid = true;
    if (v == 2) c.text = "rule 2 is taken as renju: Black's forbidden moves apply";
  } else {
    c.ok = true;
    if (v & 1)
      c.text = "rule " + std::to_string(v) +
               ": without the forbidden rule this engine counts an overline as five "
               "for both sides";
  }
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines

bool LineReader::Next(std::string& line) {
  line.clear();
  char c;
  while (in_.get(c)) {
    if (c == '\n' || c == '\r') {
      if (!line.empty()) return true;
      continue;
    }
    line.push_back(c);
  }
  return !line.empty();
}

// ---------------------------------------------------------------------------
// Time

int64_t ClampTimeMs(int64_t ms) {
  return std::clamp(ms, -kMaxTimeMs, kMaxTimeMs);
}

int64_t MoveBudgetMs(const BrainSettings& s, int stones) {
  // Every time is within kMaxTimeMs first (INFO clamps them already; the
  // settings may come from elsewhere), so nothing below or in the deadline
  // computed from the budget can overflow.
  // 1. The turn's limit.
  const int64_t timeoutTurn = ClampTimeMs(s.timeoutTurn);
  int64_t turn = timeoutTurn > 0 ? timeoutTurn : kFastMoveMs;
  // 2. A share of the match time, when that is limited.
  const int64_t left = ClampTimeMs(s.timeLeftKnown ? s.timeLeft : s.timeoutMatch);
  const bool limited = s.timeoutMatch > 0 && left != kUnlimitedTimeLeft;
  if (limited) {
    const int64_t movesLeft =
        std::max<int64_t>(kMinMovesLeft, (int64_t{kExpectedStones} - stones) / 2);
    turn = std::min(turn, left / movesLeft);
  }
  // 3. The safety margin.
  if (turn <= 0) return 0;
  return std::max<int64_t>(0, turn - std::max(kSafetyMs, turn / 10));
}

// ---------------------------------------------------------------------------
// Session

GomocupBrain::GomocupBrain(std::ostream& out)
    : out_(out),
      judge_(std::make_unique<GameInfo>()),
      quickBoard_(std::make_unique<GameInfo>()),
      quick_(std::make_unique<QuickAi>(*quickBoard_, kSeed)) {}

GomocupBrain::~GomocupBrain() {
  FinishThinking(true, true);
}

int GomocupBrain::Run(const LineSource& next) {
  std::string line;
  while (!ended_ && next(line)) HandleLine(line);
  // The end of input: the move being thought about is still answered.
  FinishThinking(false, false);
  return 0;
}

void GomocupBrain::WaitForMove() {
  FinishThinking(false, false);
}

void GomocupBrain::Send(const std::string& line) {
  std::lock_guard lock(outMutex_);
  out_ << line << '\n';
  out_.flush();
}

std::string GomocupBrain::PointText(int p) {
  return std::to_string(POSX(p)) + "," + std::to_string(POSY(p));
}

bool GomocupBrain::CheckStarted() {
  if (started_) return true;
  Send("ERROR no game yet: send START 15 first");
  return false;
}

void GomocupBrain::NewGame() {
  record_ = POSFORMAT{};
  block_.reset();
}

bool GomocupBrain::HandleLine(const std::string& line) {
  if (ended_) return false;
  const Clock::time_point received = Clock::now();
  const std::string text = Trim(line);
  if (text.empty()) return true;
  std::string word, rest;
  SplitWord(text, word, rest);
  word = Upper(word);

  // 1. A move being thought about: END drops it, any other line has it
  // answered first.
  if (word == "END") {
    FinishThinking(true, true);
    ended_ = true;
    return false;
  }
  FinishThinking(true, false);

  // 2. The lines of a board block.
  if (block_) {
    HandleBlockLine(text);
    return true;
  }

  // 3. Commands.
  auto noArguments = [&] {
    if (rest.empty()) return true;
    Send("ERROR " + word + " takes no arguments");
    return false;
  };
  if (word == "START") {
    int64_t size = 0;
    const Parsed parsed = ParseInt(rest, size);
    if (parsed == Parsed::kMalformed) {
      Send("ERROR START needs a board size, got '" + rest + "'");
    } else if (parsed != Parsed::kNumber) {
      Send("ERROR START: board size " + NumberProblem(parsed, rest) +
           ": this engine plays on 15 x 15 only");
    } else if (size != BW) {
      Send("ERROR unsupported board size " + std::to_string(size) +
           ": this engine plays on 15 x 15 only");
    } else {
      NewGame();
      started_ = true;
      Send("OK");
    }
  } else if (word == "RECTSTART") {
    int64_t v[2];
    std::string beyond;
    const Parsed parsed = ParseInts(rest, 2, v, &beyond);
    if (parsed == Parsed::kMalformed) {
      Send("ERROR RECTSTART needs width,height, got '" + rest + "'");
    } else if (parsed != Parsed::kNumber) {
      Send("ERROR RECTSTART " + rest + ": " + NumberProblem(parsed, beyond) +
           ": this engine plays on 15 x 15 only");
    } else if (v[0] != BW || v[1] != BW) {
      Send("ERROR unsupported board " + std::to_string(v[0]) + " x " + std::to_string(v[1]) +
           ": this engine plays on 15 x 15 only");
    } else {
      NewGame();
      started_ = true;
      Send("OK");
    }
  } else if (word == "RESTART") {
    if (noArguments() && CheckStarted()) {
      NewGame();
      Send("OK");
    }
  } else if (word == "BEGIN") {
    if (noArguments() && CheckStarted()) {
      if (record_.num > 0)
        Send("ERROR BEGIN needs an empty board; " + std::to_string(record_.num) +
             " stones are on it");
      else
        StartThinking(received);
    }
  } else if (word == "TURN" || word == "PLAY") {
    if (CheckStarted()) HandleStone(word, rest, received);
  } else if (word == "BOARD" || word == "YXBOARD") {
    // The block is read to its DONE even when it is refused, so its stone
    // lines are not taken for commands.
    block_ = std::make_unique<Block>();
    block_->think = word == "BOARD";
    if (!started_)
      block_->error = "no game yet: send START 15 first";
    else if (!rest.empty())
      block_->error = word + " takes no arguments";
  } else if (word == "TAKEBACK") {
    if (CheckStarted()) HandleTakeback(rest);
  } else if (word == "YXSHOWFORBID") {
    if (noArguments() && CheckStarted()) {
      std::string answer = "FORBID ";
      char cell[8];
      for (int q : ForbiddenPoints(record_, settings_.forbid)) {
        std::snprintf(cell, sizeof cell, "%02d%02d", POSX(q), POSY(q));
        answer += cell;
      }
      Send(answer + ".");
    }
  } else if (word == "INFO") {
    HandleInfo(rest);
  } else if (word == "ABOUT") {
    if (noArguments()) Send(kAbout);
  } else if (word == "DONE") {
    Send("ERROR DONE without BOARD or YXBOARD");
  } else {
    Send("UNKNOWN " + text);
  }
  return true;
}

void GomocupBrain::HandleStone(const std::string& word, const std::string& rest,
                               Clock::time_point received) {
  std::string error;
  int p = 0;
  if (!ParsePoint(rest, p, error)) {
    Send("ERROR " + word + ": " + error);
  } else if (Occupied(record_, p)) {
    // A full board ends here too: every point is occupied.
    Send("ERROR " + word + ": " + PointText(p) + " is occupied");
  } else {
    record_.pos[record_.num++] = static_cast<uint8_t>(p);
    if (word == "PLAY")
      Send(PointText(p));
    else
      StartThinking(received);
  }
}

void GomocupBrain::HandleTakeback(const std::string& rest) {
  std::string error;
  int p = 0;
  if (!ParsePoint(rest, p, error)) {
    Send("ERROR TAKEBACK: " + error);
  } else if (record_.num == 0) {
    Send("ERROR TAKEBACK: the board is empty");
  } else if (record_.pos[record_.num - 1] != p) {
    Send("ERROR TAKEBACK " + PointText(p) + ": only the last stone (" +
         PointText(record_.pos[record_.num - 1]) + ") can be taken back");
  } else {
    --record_.num;
    Send("OK");
  }
}

// ---------------------------------------------------------------------------
// BOARD and YXBOARD

void GomocupBrain::HandleBlockLine(const std::string& text) {
  Block& b = *block_;
  if (Upper(text) == "DONE") {
    FinishBlock();
    return;
  }
  if (!b.error.empty()) return;
  int64_t v[3];
  std::string beyond;
  const Parsed parsed = ParseInts(text, 3, v, &beyond);
  if (parsed == Parsed::kMalformed) {
    b.error = "malformed board line '" + text + "': expected x,y,f or DONE";
    return;
  }
  if (parsed != Parsed::kNumber) {
    b.error = "board line '" + text + "': " + NumberProblem(parsed, beyond);
    return;
  }
  std::string error;
  int p = 0;
  if (!BoardPoint(v[0], v[1], p, error)) {
    b.error = error;
  } else if (v[2] == 3) {
    b.error = "continuous games are not supported (stone " + PointText(p) + " marked 3)";
  } else if (v[2] != 1 && v[2] != 2) {
    b.error = "stone " + PointText(p) + " has the unknown mark " + std::to_string(v[2]) +
              " (1 own, 2 opponent's)";
  } else if (std::find(b.own.begin(), b.own.end(), p) != b.own.end() ||
             std::find(b.opp.begin(), b.opp.end(), p) != b.opp.end()) {
    b.error = "point " + PointText(p) + " is given twice";
  } else {
    (v[2] == 1 ? b.own : b.opp).push_back(p);
  }
}

void GomocupBrain::FinishBlock() {
  const Clock::time_point received = Clock::now();
  const Block b = std::move(*block_);
  block_.reset();
  // 1. Refused blocks change nothing.
  if (!b.error.empty()) {
    Send("ERROR " + b.error);
    return;
  }
  // 2. The colours: the brain is to move.
  const std::vector<int>* black = nullptr;
  const std::vector<int>* white = nullptr;
  if (b.own.size() == b.opp.size()) {
    black = &b.own;
    white = &b.opp;
  } else if (b.opp.size() == b.own.size() + 1) {
    black = &b.opp;
    white = &b.own;
  } else {
    Send("ERROR " + std::to_string(b.own.size()) + " own and " + std::to_string(b.opp.size()) +
         " opponent's stones: the brain must be the side to move (equal counts, or one "
         "opponent's stone more)");
    return;
  }
  // 3. Each colour in its given order, Black first.
  POSFORMAT r;
  for (size_t i = 0; i < black->size(); ++i) {
    r.pos[r.num++] = static_cast<uint8_t>((*black)[i]);
    if (i < white->size()) r.pos[r.num++] = static_cast<uint8_t>((*white)[i]);
  }
  if (b.think && r.num >= kBoardPoints) {
    Send("ERROR the board is full");
    return;
  }
  record_ = r;
  if (b.think) StartThinking(received);
}

// ---------------------------------------------------------------------------
// INFO

void GomocupBrain::HandleInfo(const std::string& args) {
  std::string key, value;
  SplitWord(args, key, value);
  key = Lower(key);
  if (key.empty()) {
    Send("ERROR INFO needs a key and a value");
    return;
  }
  // The number keys other than the times, with their ranges.
  struct Range {
    const char* key;
    int64_t lo, hi;
    const char* what;
  };
  static const Range kRanges[] = {
      {"max_memory", 0, std::numeric_limits<int64_t>::max(), "bytes, 0 = no limit"},
      {"game_type", 0, 3, "0..3"},
      {"rule", 0, 15, "a rule bitmask 0..15"},
      {"gomoku_level", -1, 4, "-1 (time mode) or a level 0..4"},
  };
  const bool timeKey = key == "timeout_turn" || key == "timeout_match" || key == "time_left";
  const Range* range = std::find_if(std::begin(kRanges), std::end(kRanges),
                                    [&](const Range& r) { return key == r.key; });
  if (!timeKey && range == std::end(kRanges)) {
    if (key == "folder") settings_.folder = value;
    // evaluate (a debugging hint) and unknown keys are ignored.
    return;
  }
  int64_t v = 0;
  const Parsed parsed = ParseInt(value, v);
  if (parsed == Parsed::kMalformed) {
    Send("ERROR INFO " + key + ": " + NumberProblem(parsed, value));
    return;
  }
  // The value is quoted as it was sent: it may lie beyond int64_t.
  auto refuse = [&](const std::string& why) { Send("ERROR INFO " + key + ": " + value + why); };

  // 1. Times: a negative turn or match time is refused; beyond kMaxTimeMs
  // (also beyond int64_t) a time is clamped, which a MESSAGE says.
  if (timeKey) {
    if (key != "time_left" && v < 0) return refuse(" must not be negative");
    const int64_t ms = ClampTimeMs(v);
    if (ms != v || parsed != Parsed::kNumber) {
      const bool noLimit = key == "time_left" && ms == kUnlimitedTimeLeft;
      Send("MESSAGE INFO " + key + " " + value + " clamped to " + std::to_string(ms) + " ms (" +
           (noLimit ? "no limit" : ms > 0 ? "the longest time" : "the most overdrawn time") +
           ")");
    }
    if (key == "timeout_turn") {
      settings_.timeoutTurn = ms;
    } else if (key == "timeout_match") {
      settings_.timeoutMatch = ms;
    } else {
      settings_.timeLeft = ms;
      settings_.timeLeftKnown = true;
    }
    return;
  }

  // 2. The other keys refuse a value outside their range (also one beyond
  // int64_t: no limit of these lies there).
  if (parsed == Parsed::kTooLarge || v > range->hi)
    return refuse(std::string(" is too large (") + range->what + ")");
  if (parsed == Parsed::kTooSmall || v < range->lo)
    return refuse(std::string(" is too small (") + range->what + ")");

  if (key == "max_memory") {
    settings_.maxMemory = v;
    tablesRefused_ = false;
    memoryMessageSent_ = false;
    // Tables beyond the new limit are given back; the next search asks again.
    if (v > 0 && tableBytes_ + kProgramReserveBytes > static_cast<uint64_t>(v)) {
      ResetSearchEngine();
      ResetLevelPlayer();
    }
  } else if (key == "game_type") {
    settings_.gameType = static_cast<int>(v);
  } else if (key == "rule") {
    const RuleChoice c = ChooseRule(v);
    if (!c.ok) {
      Send("ERROR " + c.text);
      return;
    }
    if (c.forbid != settings_.forbid) ResetLevelPlayer();
    settings_.rule = static_cast<int>(v);
    settings_.forbid = c.forbid;
    if (!c.text.empty()) Send("MESSAGE " + c.text);
  } else if (key == "gomoku_level") {
    if (v != settings_.level) {
      // Only the engine of the new mode keeps its tables.
      ResetLevelPlayer();
      if (v >= 0) ResetSearchEngine();
    }
    settings_.level = static_cast<int>(v);
  }
}

// ---------------------------------------------------------------------------
// Engines

GameInfo::TableAllocator GomocupBrain::Allocator(uint64_t* counter) {
  // Called on the worker, which owns the brain while it runs.
  return [this, counter](size_t bytes) -> void* {
    const uint64_t limit = static_cast<uint64_t>(settings_.maxMemory);
    if (limit > 0 && tableBytes_ + bytes + kProgramReserveBytes > limit) return nullptr;
    void* block = std::calloc(1, bytes);
    if (block) {
      tableBytes_ += bytes;
      *counter += bytes;
    }
    return block;
  };
}

void GomocupBrain::ResetSearchEngine() {
  search_.reset();
  tableBytes_ -= searchBytes_;
  searchBytes_ = 0;
}

void GomocupBrain::ResetLevelPlayer() {
  level_.reset();
  tableBytes_ -= levelBytes_;
  levelBytes_ = 0;
}

int GomocupBrain::QuickMove(const POSFORMAT& record, bool forbid, int level) {
  quickBoard_->m_bIsForbid = forbid;
  LoadMatchRecord(*quickBoard_, record);
  QuickAiSettings s;
  s.level = level;
  s.playerIsBlack = getSIDE(record.num) == White;
  return quick_->lowLevelAI(s);
}

std::vector<int> GomocupBrain::ForbiddenPoints(const POSFORMAT& record, bool forbid) {
  std::vector<int> points;
  if (!forbid || getSIDE(record.num) != Black) return points;
  judge_->m_bIsForbid = true;
  if (!judge_->XlLoadPosFormat(record)) return points;
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x)
      if (judge_->XlIsF(MAKEPOS(x, y))) points.push_back(MAKEPOS(x, y));
  return points;
}

// ---------------------------------------------------------------------------
// Thinking

void GomocupBrain::StartThinking(Clock::time_point received) {
  // 1. The job.
  Job job;
  job.record = record_;
  job.level = settings_.level;
  job.forbid = settings_.forbid;
  // The budget is 0..kMaxTimeMs (about 25 days): as steady_clock nanoseconds
  // the deadline is far from overflowing.
  job.budgetMs = MoveBudgetMs(settings_, record_.num);
  job.deadline = received + std::chrono::milliseconds(job.budgetMs);

  // 2. The engine that searches, set up while no worker runs.
  GameInfo* engine = nullptr;
  if (job.level < 0) {
    if (!search_) {
      search_ = std::make_unique<GameInfo>();
      search_->SetTableAllocator(Allocator(&searchBytes_));
      search_->SeedOpening(kSeed);
    }
    GameInfo& s = *search_;
    s.m_bIsForbid = job.forbid;
    s.m_nAILevel = 4;
    s.m_nDepthCap = 0;
    // No new iteration after about half the time: a later one rarely ends in time.
    const double nodes = nodesPerMs_ * static_cast<double>(job.budgetMs) / 2;
    s.m_nSearchNodeBudget =
        static_cast<uint32_t>(std::clamp(nodes, kMinNodeBudget, kMaxNodeBudget));
    engine = &s;
  } else {
    if (!level_) {
      level_ = std::make_unique<LevelPlayer>(job.level, job.forbid, kSeed);
      if (job.level >= 3) level_->SearchEngine().SetTableAllocator(Allocator(&levelBytes_));
    }
    if (job.level >= 3) engine = &level_->SearchEngine();
  }
  if (engine) {
    engine->ClearStopRequest();
    engine->_time_out.store(0, std::memory_order_relaxed);
    engine->m_nCompletedBest.store(PASS, std::memory_order_relaxed);
    engine->m_best_ary.store(PASS, std::memory_order_relaxed);
  }
  {
    std::lock_guard lock(stopMutex_);
    stoppable_ = engine;
  }

  // 3. The worker.
  stopRequested_ = false;
  quiet_ = false;
  workerDone_ = false;
  worker_ = std::thread([this, job] { Think(job); });
}

void GomocupBrain::FinishThinking(bool stop, bool quiet) {
  if (!worker_.joinable()) return;
  if (quiet) quiet_ = true;
  if (stop && !workerDone_) StopSearch();
  worker_.join();
  quiet_ = false;
}

void GomocupBrain::StopSearch() {
  stopRequested_ = true;
  std::lock_guard lock(stopMutex_);
  if (stoppable_) {
    stoppable_->_time_out.store(1, std::memory_order_relaxed);
    stoppable_->RequestStop();
  }
}

void GomocupBrain::Think(const Job& job) {
  // 1. The deadline watch.
  std::mutex mutex;
  std::condition_variable cv;
  bool searched = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    if (!cv.wait_until(lock, job.deadline, [&] { return searched; })) StopSearch();
  });

  // 2. The search.
  const Clock::time_point start = Clock::now();
  const std::vector<int> candidates = Search(job);
  const Clock::duration took = Clock::now() - start;
  {
    std::lock_guard lock(mutex);
    searched = true;
  }
  cv.notify_all();
  watch.join();
  {
    std::lock_guard lock(stopMutex_);
    stoppable_ = nullptr;
  }

  // 3. Bookkeeping, then the answer.
  AfterSearch(job, took);
  const int p = ChooseAnswer(job, candidates);
  if (!quiet_) {
    if (tablesRefused_ && !memoryMessageSent_) {
      memoryMessageSent_ = true;
      Send("MESSAGE not enough memory for the search tables under max_memory " +
           std::to_string(settings_.maxMemory) + ": the quick AI plays");
    }
    if (p == PASS) {
      Send("ERROR no empty point is left");
    } else {
      record_.pos[record_.num++] = static_cast<uint8_t>(p);
      Send(PointText(p));
    }
  }
  workerDone_.store(true, std::memory_order_release);
}

std::vector<int> GomocupBrain::Search(const Job& job) {
  // 1. No time to search, or no room for the tables: the quick AI answers.
  if (job.budgetMs < kMinSearchMs) return {};
  if (tablesRefused_ && (job.level < 0 || job.level >= 3)) return {};

  // 2. The time mode: the search's move, else the best of its last complete
  // iteration, else its best root move so far.
  if (job.level < 0) {
    GameInfo& s = *search_;
    const int p = s.XlSearch(job.record);
    return {p, s.m_nCompletedBest.load(), s.m_best_ary.load()};
  }

  // 3. A level: its move; when its search was stopped the search's best
  // moves come first (the level's own answer then is the quick AI's).
  const int p = level_->Choose(job.record);
  if (job.level >= 3 && stopRequested_) {
    GameInfo& s = level_->SearchEngine();
    return {s.m_nCompletedBest.load(), s.m_best_ary.load(), p};
  }
  return {p};
}

void GomocupBrain::AfterSearch(const Job& job, Clock::duration took) {
  GameInfo* engine = job.level < 0                ? search_.get()
                     : (job.level >= 3 && level_) ? &level_->SearchEngine()
                                                  : nullptr;
  // The levels search only up to kSearchMoveLimit stones.
  if (!engine || job.budgetMs < kMinSearchMs || tablesRefused_ ||
      (job.level >= 0 && job.record.num > kSearchMoveLimit))
    return;
  // 1. Set-up failed for want of memory (not because it was stopped): the
  // partial tables go, and the quick AI plays until the limit changes.
  if (!engine->_initialized) {
    if (!stopRequested_) {
      tablesRefused_ = true;
      if (job.level < 0)
        ResetSearchEngine();
      else
        ResetLevelPlayer();
    }
    return;
  }
  // 2. The node rate of the time mode.
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
  if (job.level < 0 && ms >= kRateSampleMs && engine->_node >= kMinRateNodes) {
    const double rate = static_cast<double>(engine->_node) / static_cast<double>(ms);
    nodesPerMs_ = std::clamp((nodesPerMs_ + rate) / 2, 1.0, 100000.0);
  }
}

int GomocupBrain::ChooseAnswer(const Job& job, const std::vector<int>& candidates) {
  const POSFORMAT& record = job.record;
  // 1. Usable: an empty point, for Black under the rule not a forbidden one.
  const std::vector<int> forbidden = ForbiddenPoints(record, job.forbid);
  auto usable = [&](int p) {
    return PosInBoard(p) && !Occupied(record, p) &&
           std::find(forbidden.begin(), forbidden.end(), p) == forbidden.end();
  };
  for (int p : candidates)
    if (usable(p)) return p;

  // 2. The quick AI at the level (level 4 in the time mode).
  const int quick = QuickMove(record, job.forbid, job.level < 0 ? 4 : job.level);
  if (usable(quick)) return quick;

  // 3. Any empty point, nearest the centre first; a forbidden one only when
  // nothing else is left.
  int best = PASS, bestForbidden = PASS, bestDistance = 1 << 30, bestForbiddenDistance = 1 << 30;
  for (int y = 0; y < BW; ++y) {
    for (int x = 0; x < BW; ++x) {
      const int p = MAKEPOS(x, y);
      if (Occupied(record, p)) continue;
      const int d = (x - 7) * (x - 7) + (y - 7) * (y - 7);
      if (usable(p)) {
        if (d < bestDistance) best = p, bestDistance = d;
      } else if (d < bestForbiddenDistance) {
        bestForbidden = p, bestForbiddenDistance = d;
      }
    }
  }
  return best != PASS ? best : bestForbidden;
}

}  // namespace gomoku
