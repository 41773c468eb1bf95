#include "referee/brain_match.h"

#include <algorithm>
#include <memory>

#include "brain/protocol.h"
#include "engine/game_info.h"
#include "referee/brain_process.h"

namespace gomoku::referee {

const char* RuleName(Rule rule) {
  switch (rule) {
    case Rule::kFreestyle: return "freestyle";
    case Rule::kStandard: return "standard";
    case Rule::kRenju: return "renju";
  }
  return "?";
}

int InfoRule(Rule rule) {
  switch (rule) {
    case Rule::kFreestyle: return 0;
    case Rule::kStandard: return 1;
    case Rule::kRenju: return 4;
  }
  return 0;
}

int64_t AllowedMs(int64_t limitMs) { return limitMs + limitMs / 10 + 200; }

int64_t StartAllowanceMs(const TimeControl& time) {
  return std::max<int64_t>(5000, AllowedMs(time.turnMs));
}

const char* EndingName(Ending ending) {
  switch (ending) {
    case Ending::kFive: return "five";
    case Ending::kFullBoard: return "full-board";
    case Ending::kForbidden: return "forbidden";
    case Ending::kOccupied: return "occupied";
    case Ending::kOffBoard: return "off-board";
    case Ending::kUnparsable: return "unparsable";
    case Ending::kTurnTime: return "turn-time";
    case Ending::kMatchTime: return "match-time";
    case Ending::kCrashed: return "crashed";
    case Ending::kStartRefused: return "start-refused";
  }
  return "?";
}

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kStopGrace{1000};
constexpr milliseconds kExitWait{500};

int64_t MsSince(Clock::time_point from) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - from).count();
}

// MESSAGE and DEBUG lines say something and answer nothing; while a move is
// awaited ERROR and UNKNOWN do too (they answer INFO lines the brain did not
// take). To START an ERROR is the answer.
bool IsNote(const std::string& line, bool awaitingMove) {
  std::string word, rest;
  SplitWord(Trim(line), word, rest);
  word = Upper(word);
  return word == "MESSAGE" || word == "DEBUG" ||
         (awaitingMove && (word == "ERROR" || word == "UNKNOWN"));
}

// The last stone of record stands in a row of exactly five stones of its
// colour (the standard rule's win; the engine's judge counts overlines too).
bool LastMoveMakesExactFive(const POSFORMAT& record) {
  int cell[kPackedPoints];
  std::fill(cell, cell + kPackedPoints, -1);
  for (int i = 0; i < record.num; ++i) cell[record.pos[i]] = getSIDE(i);
  const int last = record.pos[record.num - 1];
  const int side = getSIDE(record.num - 1);
  const int dx[4] = {1, 0, -1, 1}, dy[4] = {0, 1, 1, 1};
  for (int d = 0; d < 4; ++d) {
    int run = 1;
    for (int sign = -1; sign <= 1; sign += 2) {
      int x = POSX(last) + sign * dx[d], y = POSY(last) + sign * dy[d];
      while (x >= 0 && x < BW && y >= 0 && y < BW && cell[MAKEPOS(x, y)] == side) {
        ++run;
        x += sign * dx[d];
        y += sign * dy[d];
      }
    }
    if (run == 5) return true;
  }
  return false;
}

// One side of the game: its brain and clock.
struct Player {
  const BrainProgram* program = nullptr;
  bool black = false;
  MoveTimes* times = nullptr;
  BrainProcess process;
  bool hasPosition = false;  // has had BEGIN or BOARD
  int64_t usedMs = 0;        // of the match clock
  std::string lastNote;

  std::string Who() const { return program->name + (black ? " (black)" : " (white)"); }
  // The last note quoted, for a reason that ends the game.
  std::string Said() const { return lastNote.empty() ? "" : "; it said \"" + lastNote + "\""; }
};

class Game {
 public:
  Game(const BrainProgram& black, const BrainProgram& white, const POSFORMAT& opening,
       const MatchSettings& settings, GameResult* result)
      : settings_(settings), result_(*result) {
    players_[0].program = &black;
    players_[0].black = true;
    players_[0].times = &result_.black;
    players_[1].program = &white;
    players_[1].times = &result_.white;
    result_.record = opening;
    result_.openingStones = opening.num;
    judge_->SetForbid(settings.rule == Rule::kRenju);
  }

  void Play();

 private:
  void Trace(const Player& p, const char* arrow, const std::string& line) {
    if (settings_.trace) settings_.trace(p.program->name + arrow + " " + line);
  }
  bool Send(Player& p, const std::string& line, Clock::time_point deadline) {
    Trace(p, "<", line);
    return p.process.Send(line, deadline);
  }
  // The next line that is not a note, or why there is none.
  BrainProcess::Read Answer(Player& p, Clock::time_point deadline, bool awaitingMove,
                            std::string* line);
  void Lose(const Player& p, Ending ending, const std::string& detail) {
    result_.winner = p.black ? Winner::kWhite : Winner::kBlack;
    result_.ending = ending;
    result_.faultBlack = p.black;
    result_.detail = p.Who() + " " + detail + p.Said();
  }
  void LoseByQuitting(Player& p, const std::string& what) {
    Lose(p, Ending::kCrashed, what + " (" + p.process.HowItEnded(kExitWait) + ")");
  }
  bool Handshake(Player& p);
  // Asks p for its move; false when the game has ended.
  bool Move(Player& p);

  const MatchSettings& settings_;
  GameResult& result_;
  Player players_[2];
  std::unique_ptr<GameInfo> judge_ = std::make_unique<GameInfo>();
};

BrainProcess::Read Game::Answer(Player& p, Clock::time_point deadline, bool awaitingMove,
                                std::string* line) {
  while (true) {
    const BrainProcess::Read r = p.process.ReadLine(line, deadline);
    if (r != BrainProcess::Read::kLine) return r;
    Trace(p, ">", *line);
    if (!IsNote(*line, awaitingMove)) return r;
    p.lastNote = Trim(*line);
  }
}

bool Game::Handshake(Player& p) {
  const int64_t allowance = StartAllowanceMs(settings_.time);
  const Clock::time_point deadline = Clock::now() + milliseconds(allowance);
  std::string line;
  if (!Send(p, "START 15", deadline)) {
    LoseByQuitting(p, "quit before START 15");
    return false;
  }
  switch (Answer(p, deadline, false, &line)) {
    case BrainProcess::Read::kClosed:
      LoseByQuitting(p, "quit instead of answering START 15");
      return false;
    case BrainProcess::Read::kTimeOut:
      Lose(p, Ending::kStartRefused,
           "did not answer START 15 within " + std::to_string(allowance) + " ms");
      return false;
    case BrainProcess::Read::kLine: break;
  }
  if (Upper(Trim(line)) != "OK") {
    Lose(p, Ending::kStartRefused, "answered \"" + line + "\" to START 15");
    return false;
  }
  const TimeControl& t = settings_.time;
  for (const std::string& info :
       {"INFO timeout_turn " + std::to_string(t.turnMs),
        "INFO timeout_match " + std::to_string(t.matchMs), std::string("INFO game_type 1"),
        "INFO rule " + std::to_string(InfoRule(settings_.rule))}) {
    if (!Send(p, info, deadline)) {
      LoseByQuitting(p, "quit after START 15");
      return false;
    }
  }
  return true;
}

bool Game::Move(Player& p) {
  // 1. The deadline: the turn time with its slack, or what is left of the
  //    match clock with its slack when that comes first.
  const TimeControl& t = settings_.time;
  const int64_t turnAllowed = AllowedMs(t.turnMs);
  int64_t waitMs = turnAllowed;
  const bool matchClock = t.matchMs > 0;
  const int64_t matchAllowed = matchClock ? AllowedMs(t.matchMs) : 0;
  if (matchClock) waitMs = std::min(waitMs, std::max<int64_t>(0, matchAllowed - p.usedMs));
  POSFORMAT& record = result_.record;

  // 2. The request: the time left, then BEGIN, BOARD or TURN. The clock runs
  //    from the request's last line.
  p.process.DiscardPending();
  const Clock::time_point sendBy = Clock::now() + milliseconds(turnAllowed);
  std::vector<std::string> lines;
  if (matchClock)
    lines.push_back("INFO time_left " + std::to_string(std::max<int64_t>(0, t.matchMs - p.usedMs)));
  if (p.hasPosition) {
    lines.push_back("TURN " + PointText(record.pos[record.num - 1]));
  } else if (record.num == 0) {
    lines.push_back("BEGIN");
  } else {
    lines.push_back("BOARD");
    const int own = getSIDE(record.num);
    for (int i = 0; i < record.num; ++i)
      lines.push_back(PointText(record.pos[i]) + "," + (getSIDE(i) == own ? "1" : "2"));
    lines.push_back("DONE");
  }
  p.hasPosition = true;
  for (const std::string& line : lines) {
    if (!Send(p, line, sendBy)) {
      LoseByQuitting(p, "stopped reading its input");
      return false;
    }
  }
  const Clock::time_point asked = Clock::now();

  // 3. The answer, in time.
  std::string answer;
  const BrainProcess::Read r = Answer(p, asked + milliseconds(waitMs), true, &answer);
  const int64_t took = MsSince(asked);
  const std::string turnText = " (turn time " + std::to_string(t.turnMs) + " ms)";
  const std::string matchText = " (match time " + std::to_string(t.matchMs) + " ms, allowed " +
                                std::to_string(matchAllowed) + ")";
  if (r == BrainProcess::Read::kClosed) {
    LoseByQuitting(p, "quit instead of moving");
    return false;
  }
  if (r == BrainProcess::Read::kTimeOut || took > waitMs) {
    // Which limit was passed: the wait was the turn's unless the match clock
    // had less left; a late answer passed the turn's when it took longer.
    const bool turn =
        r == BrainProcess::Read::kTimeOut ? waitMs == turnAllowed : took > turnAllowed;
    if (!turn) {
      Lose(p, Ending::kMatchTime,
           "ran out of its match clock: " + std::to_string(p.usedMs + took) + " ms used" +
               matchText);
    } else if (r == BrainProcess::Read::kTimeOut) {
      Lose(p, Ending::kTurnTime,
           "gave no move within " + std::to_string(turnAllowed) + " ms" + turnText);
    } else {
      Lose(p, Ending::kTurnTime,
           "answered after " + std::to_string(took) + " ms, beyond " + std::to_string(turnAllowed) +
               " ms" + turnText);
    }
    return false;
  }

  // 4. The answer is an empty point of the board.
  const std::string text = Trim(answer);
  int64_t xy[2];
  std::string beyond, error;
  int point = PASS;
  const Parsed parsed = ParseInts(text, 2, xy, &beyond);
  if (parsed == Parsed::kMalformed) {
    Lose(p, Ending::kUnparsable, "answered \"" + answer + "\", not a move x,y");
    return false;
  }
  if (parsed != Parsed::kNumber || !BoardPoint(xy[0], xy[1], point, error)) {
    Lose(p, Ending::kOffBoard, "answered \"" + text + "\", a point off the 15 x 15 board");
    return false;
  }
  if (Occupied(record, point)) {
    Lose(p, Ending::kOccupied, "answered " + PointText(point) + ", a point already taken");
    return false;
  }

  // 5. The move stands; its time counts; the judge speaks.
  p.usedMs += took;
  p.times->moves++;
  p.times->totalMs += took;
  p.times->maxMs = std::max(p.times->maxMs, took);
  record.pos[record.num++] = static_cast<uint8_t>(point);
  const int verdict = judge_->XlCheckLastMove(record);
  const bool five = verdict == kJudgeFive &&
                    (settings_.rule != Rule::kStandard || LastMoveMakesExactFive(record));
  if (five) {
    result_.winner = p.black ? Winner::kBlack : Winner::kWhite;
    result_.ending = Ending::kFive;
    result_.detail = p.Who() + " made five with " + PointText(point);
    return false;
  }
  if (verdict == kJudgeForbidden && settings_.rule == Rule::kRenju && p.black) {
    Lose(p, Ending::kForbidden, "played " + PointText(point) + ", a forbidden point");
    return false;
  }
  if (record.num == kBoardPoints) {
    result_.winner = Winner::kNone;
    result_.ending = Ending::kFullBoard;
    result_.detail = "the board is full";
    return false;
  }
  return true;
}

void Game::Play() {
  // 1. Both programs run, or there is no game.
  for (Player& p : players_) {
    std::string error;
    if (!p.process.Start(p.program->argv, p.program->showStderr, &error)) {
      result_.setupError = "brain " + p.program->name + ": " + error;
      return;
    }
  }
  // 2. START and the settings; a brain that does not take them loses.
  bool playing = Handshake(players_[0]) && Handshake(players_[1]);
  // 3. Moves until the judge or a fault ends the game.
  if (playing && result_.record.num >= kBoardPoints) {
    result_.detail = "the board is full";
    playing = false;
  }
  while (playing) playing = Move(players_[getSIDE(result_.record.num) == Black ? 0 : 1]);
  for (Player& p : players_) p.process.Stop(kStopGrace);
}

}  // namespace

GameResult PlayBrainGame(const BrainProgram& black, const BrainProgram& white,
                         const POSFORMAT& opening, const MatchSettings& settings) {
  GameResult result;
  Game game(black, white, opening, settings, &result);
  game.Play();
  return result;
}

}  // namespace gomoku::referee
