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

// A whole number, optionally signed, with surrounding blanks allowed.
bool ParseInt(std::string_view text, int64_t& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) return false;
    v = v * 10 + (t[i] - '0');
  }
  out = negative ? -v : v;
  return true;
}

// Exactly count comma-separated whole numbers.
bool ParseInts(std::string_view text, size_t count, int64_t* values) {
  size_t n = 0;
  while (true) {
    const size_t comma = text.find(',');
    if (n == count || !ParseInt(text.substr(0, comma), values[n])) return false;
    ++n;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return n == count;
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
  if (!ParseInts(text, 2, v)) {
    error = "malformed point '" + text + "': expected x,y";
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

RuleChoice ChooseRule(int64_t v) {
  RuleChoice c;
  if (v < 0 || v > 15) {
    c.text = "INFO rule " + std::to_string(v) + ": not a rule bitmask (0..15)";
  } else if (v & 8) {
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

int64_t MoveBudgetMs(const BrainSettings& s, int stones) {
  // 1. The turn's limit.
  int64_t turn = s.timeoutTurn > 0 ? s.timeoutTurn : kFastMoveMs;
  // 2. A share of the match time, when that is limited.
  const int64_t left = s.timeLeftKnown ? s.timeLeft : s.timeoutMatch;
  const bool limited = s.timeoutMatch > 0 && left != kUnlimitedTimeLeft;
  if (limited) {
    const int64_t movesLeft = std::max<int64_t>(kMinMovesLeft, (kExpectedStones - stones) / 2);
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
    if (!ParseInt(rest, size)) {
      Send("ERROR START needs a board size, got '" + rest + "'");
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
    if (!ParseInts(rest, 2, v)) {
      Send("ERROR RECTSTART needs width,height, got '" + rest + "'");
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
  if (!ParseInts(text, 3, v)) {
    b.error = "malformed board line '" + text + "': expected x,y,f or DONE";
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
  static const char* const kIntKeys[] = {"timeout_turn", "timeout_match", "time_left",
                                         "max_memory",   "game_type",     "rule",
                                         "gomoku_level"};
  const bool intKey = std::find_if(std::begin(kIntKeys), std::end(kIntKeys),
                                   [&](const char* k) { return key == k; }) != std::end(kIntKeys);
  if (!intKey) {
    if (key == "folder") settings_.folder = value;
    // evaluate (a debugging hint) and unknown keys are ignored.
    return;
  }
  int64_t v = 0;
  if (!ParseInt(value, v)) {
    Send("ERROR INFO " + key + ": '" + value + "' is not a whole number");
    return;
  }
  auto refuse = [&](const std::string& why) {
    Send("ERROR INFO " + key + " " + std::to_string(v) + ": " + why);
  };
  if (key == "timeout_turn" || key == "timeout_match") {
    if (v < 0) return refuse("must not be negative");
    (key == "timeout_turn" ? settings_.timeoutTurn : settings_.timeoutMatch) = v;
  } else if (key == "time_left") {
    settings_.timeLeft = v;
    settings_.timeLeftKnown = true;
  } else if (key == "max_memory") {
    if (v < 0) return refuse("must not be negative");
    settings_.maxMemory = v;
    tablesRefused_ = false;
    memoryMessageSent_ = false;
    // Tables beyond the new limit are given back; the next search asks again.
    if (v > 0 && tableBytes_ + kProgramReserveBytes > static_cast<uint64_t>(v)) {
      ResetSearchEngine();
      ResetLevelPlayer();
    }
  } else if (key == "game_type") {
    if (v < 0 || v > 3) return refuse("expected 0..3");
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
    if (v < -1 || v > 4) return refuse("expected -1 (time mode) or a level 0..4");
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
