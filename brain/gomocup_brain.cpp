#include "brain/gomocup_brain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace gomoku {

namespace {

using Clock = std::chrono::steady_clock;

// Room left to the program itself (code, boards, threads) under max_memory;
// only the search tables are counted against the rest.
constexpr uint64_t kProgramReserveBytes = 8u << 20;
// Below this thinking time the quick AI answers without a search.
constexpr int64_t kMinSearchMs = 10;
constexpr uint32_t kSeed = 0x5EED1234u;

}  // namespace

// ---------------------------------------------------------------------------
// Session

GomocupBrain::GomocupBrain(std::ostream& out) : out_(out), answer_(kSeed) {}

GomocupBrain::~GomocupBrain() { thinker_.Finish(true, true); }

int GomocupBrain::Run(const LineSource& next) {
  std::string line;
  while (!ended_ && next(line)) HandleLine(line);
  // The end of input: the move being thought about is still answered.
  thinker_.Finish(false, false);
  return 0;
}

void GomocupBrain::WaitForMove() { thinker_.Finish(false, false); }

void GomocupBrain::Send(const std::string& line) {
  std::lock_guard lock(outMutex_);
  out_ << line << '\n';
  out_.flush();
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
    thinker_.Finish(true, true);
    ended_ = true;
    return false;
  }
  thinker_.Finish(true, false);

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
      for (int q : answer_.ForbiddenPoints(record_, settings_.forbid)) {
        std::snprintf(cell, sizeof cell, "%02d%02d", POSX(q), POSY(q));
        answer += cell;
      }
      Send(answer + ".");
    }
  } else if (word == "INFO") {
    HandleInfo(rest);
  } else if (word == "ABOUT") {
    if (noArguments()) Send(kAboutText);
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
      {"opening_book", 0, 1, "0 (off) or 1 (on)"},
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
           (noLimit  ? "no limit"
            : ms > 0 ? "the longest time"
                     : "the most overdrawn time") +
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
    if (!TablesFit(0)) {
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
  } else if (key == "opening_book") {
    settings_.openingBook = v != 0;
  }
}

// ---------------------------------------------------------------------------
// Engines

bool GomocupBrain::TablesFit(uint64_t more) const {
  const uint64_t limit = static_cast<uint64_t>(settings_.maxMemory);
  return limit == 0 || tableBytes_ + more + kProgramReserveBytes <= limit;
}

GameInfo::TableAllocator GomocupBrain::Allocator(uint64_t* counter) {
  // Called on the worker, which owns the brain while it runs.
  return [this, counter](size_t bytes) -> void* {
    if (!TablesFit(bytes)) return nullptr;
    void* block = std::calloc(1, bytes);
    if (block) {
      tableBytes_ += bytes;
      *counter += bytes;
    }
    return block;
  };
}

void GomocupBrain::ResetSearchEngine() {
  tournament_.reset();
  search_.reset();
  tableBytes_ -= searchBytes_;
  searchBytes_ = 0;
}

void GomocupBrain::ResetLevelPlayer() {
  level_.reset();
  tableBytes_ -= levelBytes_;
  levelBytes_ = 0;
}

// ---------------------------------------------------------------------------
// Thinking

void GomocupBrain::StartThinking(Clock::time_point received) {
  // 1. The job.
  Job job;
  job.record = record_;
  job.level = settings_.level;
  job.forbid = settings_.forbid;
  job.openingBook = settings_.openingBook;
  job.time = PlanMove(settings_, record_.num, received);

  // 2. The engine that searches, set up while no worker runs.
  GameInfo* engine = nullptr;
  if (job.level < 0) {
    if (!search_) {
      search_ = std::make_unique<GameInfo>();
      search_->SetTableAllocator(Allocator(&searchBytes_));
      search_->SeedOpening(kSeed);
      tournament_ = std::make_unique<TournamentPlayer>(*search_, [this](uint64_t bytes) {
        if (!TablesFit(bytes)) return false;
        tableBytes_ += bytes;
        searchBytes_ += bytes;
        return true;
      });
    }
    search_->PrepareSearch(TournamentLimits(job));
    engine = search_.get();
  } else {
    if (!level_) {
      level_ = std::make_unique<LevelPlayer>(job.level, job.forbid, kSeed);
      if (IsSearchLevel(job.level))
        level_->SearchEngine().SetTableAllocator(Allocator(&levelBytes_));
    }
    if (IsSearchLevel(job.level)) {
      level_->PrepareSearch();
      engine = &level_->SearchEngine();
    }
  }

  // 3. The worker.
  thinker_.Start(
      engine, job.time, [this, job] { return Search(job); },
      [this, job](const std::vector<int>& candidates, Clock::duration took) {
        Answer(job, candidates, took);
      });
}

void GomocupBrain::Answer(const Job& job, const std::vector<int>& candidates,
                          Clock::duration took) {
  AfterSearch(job, took);
  const int p = answer_.Choose(job.record, job.forbid, job.level, candidates);
  if (!thinker_.Quiet()) {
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
}

std::vector<int> GomocupBrain::Search(const Job& job) {
  // 1. No time to search, or no room for the tables: the quick AI answers.
  if (job.time.budgetMs < kMinSearchMs) return {};
  if (tablesRefused_ && (job.level < 0 || IsSearchLevel(job.level))) return {};

  // 2. The time mode: the tournament player's move, else the best of the
  // search's last complete iteration, else its best root move so far.
  if (job.level < 0) {
    GameInfo& s = *search_;
    tournament_->SetOpeningBook(job.openingBook);
    const int p =
        tournament_->Think(job.record, job.time, [this](const std::string& line) { Send(line); });
    return {p, s.CompletedBest(), s.BestSoFar()};
  }

  // 3. A level: its move; when its search was stopped the search's best
  // moves come first (the level's own answer then is the quick AI's).
  const int p = level_->Choose(job.record);
  if (IsSearchLevel(job.level) && thinker_.StopRequested()) {
    GameInfo& s = level_->SearchEngine();
    return {s.CompletedBest(), s.BestSoFar(), p};
  }
  return {p};
}

void GomocupBrain::AfterSearch(const Job& job, Clock::duration took) {
  GameInfo* engine = job.level < 0                          ? search_.get()
                     : (IsSearchLevel(job.level) && level_) ? &level_->SearchEngine()
                                                            : nullptr;
  // The levels search only up to kSearchMoveLimit stones.
  if (!engine || job.time.budgetMs < kMinSearchMs || tablesRefused_ ||
      (job.level >= 0 && job.record.num > kSearchMoveLimit))
    return;
  // 1. Set-up failed for want of memory (not because it was stopped): the
  // partial tables go, and the quick AI plays until the limit changes.
  if (!engine->Initialized()) {
    if (!thinker_.StopRequested()) {
      tablesRefused_ = true;
      if (job.level < 0)
        ResetSearchEngine();
      else
        ResetLevelPlayer();
    }
    return;
  }
  (void)took;
}

SearchLimits GomocupBrain::TournamentLimits(const Job& job) {
  SearchLimits limits = ClockSearchLimits(job.time, job.forbid);
  limits.onIteration = [this](const IterationReport& r) {
    const double speed = r.seconds > 0 ? static_cast<double>(r.nodes) / r.seconds : 0;
    Send("MESSAGE depth " + std::to_string(r.depth) + "-" + std::to_string(r.reach) + " value " +
         std::to_string(r.value) + " nodes " + std::to_string(r.nodes) + " vc4 " +
         std::to_string(r.vc4Nodes) + " speed " + std::to_string(static_cast<int64_t>(speed)) +
         " time " + std::to_string(static_cast<int64_t>(r.seconds * 1000)) + " pv " +
         PointsText(r.pv));
  };
  return limits;
}

}  // namespace gomoku
