// GomocupBrain: the engine as a brain of the Gomocup protocol, the line
// protocol that Gomoku managers (Piskvork, tournament judges, analysis boards)
// use to drive an engine over stdin/stdout. It reads command lines from a line
// source and writes its answers to an output stream, flushing after each, so
// the program `pbrain-gomoku` and the tests drive the same object.
//
//   Session .......... Run (until END or the end of input), HandleLine,
//                      WaitForMove
//   Game commands .... START, RECTSTART, RESTART, BEGIN, TURN, BOARD...DONE,
//                      TAKEBACK, PLAY, YXBOARD...DONE, YXSHOWFORBID
//   Other commands ... INFO key value, ABOUT, END
//   Memory ........... the search tables, counted against INFO max_memory
//
// Its parts, each in its own file pair of brain/:
//   protocol.h ....... LineReader, parsing of words, numbers and points, the
//                      answers' text
//   time_budget.h .... BrainSettings (what INFO sets), ClampTimeMs (the range
//                      of every time), MoveBudgetMs (the thinking time of one
//                      move), MoveTime (its deadlines and their shares)
//   thinker.h ........ a worker thread per move, a deadline watch, the answer
//
// Answers. A bad line (unknown command: UNKNOWN; malformed arguments, a point
// off the board or occupied, BEGIN on a non-empty board, a board size other
// than 15, a game command before START: ERROR with the reason) changes
// nothing. A well-formed number beyond its range (also beyond int64_t) is
// refused as too large or too small, except the INFO times: those are clamped
// to -kMaxTimeMs..kMaxTimeMs (a MESSAGE says so; a negative turn or match time
// is refused). Moves of the opponent are only recorded: the manager judges
// fives and forbidden points. The brain's own move is always an empty point,
// and for Black under the forbidden rule not a forbidden one while any other
// is left.
//
// BOARD and YXBOARD. f = 1 marks the brain's stones, 2 the opponent's, 3 (a
// continuous game) is refused. The side to move is the brain: equal counts make
// it Black, one opponent stone more makes it White, anything else is refused.
// Each colour's stones keep their given order and are interleaved Black first
// into the move record.
//
// INFO rule (a bitmask) to the engine's one rule switch, the forbidden moves
// of Black (double three, double four, overline):
//   value & 4 (renju) ........ forbidden rule on
//   exactly 2 ................ forbidden rule on (the Yixin-Board spelling of renju)
//   value & 8 (caro) ......... refused with ERROR; the rule stays as it was
//   0 (freestyle), 1, 3 ...... forbidden rule off. With the rule off an overline
//                              counts as five for both sides, also under 1
//                              ("exactly five"), which the brain says in a MESSAGE.
//   negative or above 15 ..... refused with ERROR
//
// INFO gomoku_level N: 0..4 plays as the game's level N (LevelPlayer);
// -1 (the default) is the time mode, the alpha-beta search at level 4 limits
// with deadlines from the move's MoveTime. INFO opening_book 0|1
// turns the time mode's opening book off or on (the default).
//
// Threads. The reader thread (the caller of Run / HandleLine) owns every
// object of the brain while no worker runs. A move request copies the record
// into a job and starts a worker, which owns everything until it ends: it
// searches, chooses the answer, adds it to the record and writes it. Before
// the reader touches anything again it joins the worker (for any line but END
// after stopping its search, so the move found so far is answered first). The
// only cross-thread accesses are the atomic stop flags of the searching
// engine, set by the reader or by the worker's deadline watch thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "brain/protocol.h"
#include "brain/thinker.h"
#include "brain/time_budget.h"
#include "brain/tournament.h"
#include "engine/board.h"
#include "engine/game_info.h"
#include "engine/level_player.h"

namespace gomoku {

class GomocupBrain {
 public:
  using LineSource = std::function<bool(std::string&)>;

  explicit GomocupBrain(std::ostream& out);
  // Stops a search without answering and waits for it.
  ~GomocupBrain();
  GomocupBrain(const GomocupBrain&) = delete;
  GomocupBrain& operator=(const GomocupBrain&) = delete;

  // Handles lines until END (a search in progress is stopped unanswered) or
  // the end of input (a search in progress is waited for). Returns 0.
  int Run(const LineSource& next);
  // One line; false once END was read. A move request returns at once; its
  // answer is written by the worker.
  bool HandleLine(const std::string& line);
  // Waits until the move being thought about has been answered.
  void WaitForMove();

  // For tests, read while no move is being thought about.
  const BrainSettings& Settings() const { return settings_; }
  const POSFORMAT& Record() const { return record_; }
  bool Started() const { return started_; }

 private:
  // A BOARD or YXBOARD block being read.
  struct Block {
    bool think = true;          // BOARD answers a move; YXBOARD does not
    std::vector<int> own, opp;  // packed points in the given order
    std::string error;          // the first problem; the block is refused at DONE
  };
  // What a worker needs, copied when the move is requested.
  struct Job {
    POSFORMAT record;
    MoveTime time;  // the move's budget and deadlines
    int level = -1;
    bool forbid = false;
    bool openingBook = true;
  };

  // --- Lines and commands (reader thread) ---------------------------------
  // TURN (the opponent's stone, then the brain's move) and PLAY (the brain's own).
  void HandleStone(const std::string& word, const std::string& rest,
                   std::chrono::steady_clock::time_point received);
  void HandleTakeback(const std::string& rest);
  void HandleBlockLine(const std::string& line);
  void FinishBlock();
  void HandleInfo(const std::string& args);
  bool CheckStarted();
  void NewGame();

  // --- Thinking ------------------------------------------------------------
  // Starts the worker for the side to move of the record.
  void StartThinking(std::chrono::steady_clock::time_point received);
  // The worker's search: the engines' moves in order of preference (any may
  // be PASS or unusable).
  std::vector<int> Search(const Job& job);
  // The worker after the search: the bookkeeping, then the answer.
  void Answer(const Job& job, const std::vector<int>& candidates,
              std::chrono::steady_clock::duration took);
  // After the search, with the watch gone: the node rate, a failed table set-up.
  void AfterSearch(const Job& job, std::chrono::steady_clock::duration took);
  // The time mode's search: on the clock, with a MESSAGE after each
  // iteration (depth, value, nodes, four-threat nodes, speed in nodes a
  // second, time in ms, principal variation).
  SearchLimits TournamentLimits(const Job& job);

  // --- Engines ---------------------------------------------------------------
  void ResetSearchEngine();
  void ResetLevelPlayer();
  // The tables held and more bytes of them fit max_memory (0: no limit).
  bool TablesFit(uint64_t more) const;
  GameInfo::TableAllocator Allocator(uint64_t* counter);

  void Send(const std::string& line);

  std::ostream& out_;
  std::mutex outMutex_;

  bool started_ = false;
  bool ended_ = false;
  POSFORMAT record_;
  BrainSettings settings_;
  std::unique_ptr<Block> block_;

  // The time mode's search engine and the level mode's player; each counts
  // the table bytes it allocated.
  std::unique_ptr<GameInfo> search_;
  std::unique_ptr<TournamentPlayer> tournament_;  // plays the time mode on search_
  uint64_t searchBytes_ = 0;
  std::unique_ptr<LevelPlayer> level_;
  uint64_t levelBytes_ = 0;
  uint64_t tableBytes_ = 0;  // the sum, checked against max_memory
  // The tables did not fit the memory limit; cleared when the limit changes.
  bool tablesRefused_ = false;
  bool memoryMessageSent_ = false;

  // Rule questions and the fallback moves.
  MoveAnswer answer_;

  // The worker of the move being thought about; last, so it goes first.
  Thinker thinker_;
};

}  // namespace gomoku
