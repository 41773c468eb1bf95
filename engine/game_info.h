// GameInfo: the engine object. It holds the match's move record, the quick AI's
// board and the rule position (per side, line and point the pattern codes that
// the judge and the AI read), and answers the rule questions: did the last move
// make five, is a point forbidden for Black.
//
// Every field is private. The rule position changes only by whole stones
// (placed, taken back, a record loaded), so its codes, counters, masks and
// keys always agree with its stones; the match record and the boards beside
// it change only by whole moves, so the record, the screen board and the
// quick board agree. Outsiders read them through const accessors.
//
//   Geometry ............ LineBegin, LineEnd (_BEGIN/_END)
//   Rule position ....... XlReset, XlPutStone, XlRemoveStone, XlLoadPosFormat
//   Reading it .......... Cell, LineCode, PointCode, CodeCount, StoneCount,
//                         StoneAt, ClassifiedCode; IsForbid, SetForbid
//   One side's codes .... PutChainStone; PointCodeNow, FourClassCodeNow,
//                         WinPointsOnLinesNow
//                         (codes read from the stones)
//   Segment upkeep ...... XlUpdateL2Area (private, with helpers per line)
//   Forbidden points .... XlIsF, XlIs33F, XlIsTrue3
//   Judge ............... XlCheckLastMove, getNowPosGrade
//   Match record ........ initGameInfo, clearChessBoard, chess_down, init_data,
//                         AppendMove, TakeBackMove, LoadMatchRecord; Record,
//                         MapCell, QuickCell; IsPutForbid, SetPutForbid
//   Search state ........ Initialized, SearchNodes, Vc4Nodes, SetVc4Limit,
//                         Vc4Limit, Vc4Point, ClearVc4Tables, SignalTimeOut,
//                         BestSoFar, CompletedBest, CompletedDepth,
//                         CompletedValue (PvsSearch and ThreatSpaceSearch,
//                         friends, drive the rest)
//
// The search AI works on the same position (search_position.cpp: set-up,
// segment tables, hash keys, transposition table, move ordering;
// four_threat.cpp: the four-threat search and counter-fours; evaluate.cpp:
// static values; search.cpp: the alpha-beta search).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/board.h"
#include "engine/board_lines.h"
#include "engine/patterns.h"
#include "engine/search_limits.h"
#include "engine/search_tables.h"

namespace gomoku {

class PvsSearch;
class ThreatSpaceSearch;
namespace test {
struct EngineAccess;
}

// Verdicts of XlCheckLastMove.
inline constexpr int kJudgeNone = 0;
inline constexpr int kJudgeForbidden = 1;
inline constexpr int kJudgeFive = 2;
inline constexpr int kJudgeRepeated = 3;

// Defence points [side][point] of one search frame.
using DefTable = uint8_t[2][kPackedPoints];

class GameInfo {
 public:
  GameInfo();
  ~GameInfo();
  GameInfo(const GameInfo&) = delete;
  GameInfo& operator=(const GameInfo&) = delete;

  // The application's engine. Tests, the brain and self-play make their own.
  static GameInfo& Instance();

  // The stop flag every operation tests first. Defaults to a flag of this
  // object; the application points it at its own exit flag.
  void SetExitFlag(std::atomic<bool>* flag) { m_pExitFlag = flag ? flag : &m_bOwnExit; }
  bool Exiting() const {
    return m_pExitFlag->load(std::memory_order_relaxed) ||
           m_bOwnStop.load(std::memory_order_relaxed);
  }

  // --- Rule position -------------------------------------------------------
  void XlReset();
  // Places a stone of side on p. Refuses (false) an off-board or occupied
  // point or a full position. Placing and removing are never suppressed by the
  // stop or time-out flags, so a search always leaves the position as it found it.
  bool XlPutStone(int p, int side);
  // Takes back the last stone placed. Nothing on an empty position.
  void XlRemoveStone();
  // Resets and replays a record. 0 when it is longer than 225, holds an
  // off-board point or repeats a point (or on stop); 1 otherwise.
  int XlLoadPosFormat(const POSFORMAT& record);

  // What the rule position holds: the cell value of p (White, Black,
  // EmptyPoint), a side's line code of a line through p and its point code
  // at p, how many points hold a side's point code (exact for codes 2..17).
  uint8_t Cell(int p) const { return _layer1[p]; }
  uint8_t LineCode(int side, int line, int p) const { return _layer2[side][line][p]; }
  uint8_t PointCode(int side, int p) const { return _layer3[side][p]; }
  int CodeCount(int side, int code) const { return _att[side][code]; }
  // The stones placed, in order: their count and the i-th.
  int StoneCount() const { return _num; }
  int StoneAt(int i) const { return _moves[i]; }
  // The packed distances from p back to the first point of its line and
  // forward to the last; 0 for points off the board.
  int LineBegin(int line, int p) const { return _BEGIN[line][p]; }
  int LineEnd(int line, int p) const { return _END[line][p]; }
  // The point code of side for a classification key (L2Key of the four
  // line codes).
  uint8_t ClassifiedCode(int side, uint32_t key) const { return _L2toL3[side][key]; }
  // The forbidden-move rule of this position's judge and searches.
  bool IsForbid() const { return m_bIsForbid; }
  void SetForbid(bool forbid) { m_bIsForbid = forbid; }

  // --- Forbidden points (Black, with the rule on) -------------------------
  bool XlIsF(int p);
  bool XlIs33F(int p);
  bool XlIsTrue3(int p, int line);

  // --- Search set-up, caches and hashing (search_position.cpp) -------------
  // One-time set-up of the segment tables, the hash tables and the ordering
  // lists; nothing once _initialized. A failed set-up leaves _initialized 0.
  void XlInitialize();
  void XlDispose();
  bool XlInitCache();
  bool Initialized() const { return _initialized != 0; }
  int XlReadHashTT(int alpha, int beta, int depth);
  void XlWriteHashTT(int depth, int value, int flag);
  void XlAdjustHistoryOrder(int p, int side, uint32_t value);
  void XlResetHistoryTable();
  const HISTORYNODE* HistoryHead(int side) const { return _historyOrder[side]; }
  // The keys the tables are read and written under: the position's keys with
  // the forbidden rule folded in.
  uint32_t TableIndexKey() const { return _hashIndex ^ (m_bIsForbid ? kRuleIndexKey : 0u); }
  uint32_t TableCheckKey() const { return _hashCheck ^ (m_bIsForbid ? kRuleCheckKey : 0u); }
  // The same keys once a stone of side stands on p as well.
  uint32_t TableIndexKeyWith(int side, int p) const { return TableIndexKey() ^ _Z_Index[side][p]; }
  uint32_t TableCheckKeyWith(int side, int p) const { return TableCheckKey() ^ _Z_Check[side][p]; }
  // The position's own two keys (Zobrist keys of its stones).
  uint32_t HashIndex() const { return _hashIndex; }
  uint32_t HashCheck() const { return _hashCheck; }
  // Allocates the large tables: bytes of zeroed memory, or null when there is
  // none. Tests replace it to make set-up fail.
  using TableAllocator = std::function<void*(size_t bytes)>;
  void SetTableAllocator(TableAllocator allocate);

  // --- Four-threat search (four_threat.cpp) -------------------------------
  // The four-threat nodes the next questions may spend (each takes one), the
  // nodes spent since the last reset, and the first move of the last win
  // found (PASS when none).
  void SetVc4Limit(uint32_t nodes) { _vc4_limit = nodes; }
  uint32_t Vc4Limit() const { return _vc4_limit; }
  uint32_t Vc4Nodes() const { return _vc4_node; }
  int Vc4Point() const { return _vc4_p; }
  // Forgets every stored four-threat result (nothing before set-up).
  void ClearVc4Tables();
  int QVC4(int side, DefTable* def);
  int QVC4_p(int p, int side, DefTable* def);
  void XlWriteVc4TT(int value, int side, int p);
  void XlFindDef_4(int p, int side, DefTable* def);
  void XlFindDef_44(int p, int side, DefTable* def);
  void XlFindDef_D4(int p, int side, DefTable* def);
  int XlBlockC4(int side, int alpha, int beta, int depth, DefTable* def);
  int XlBlockC4_p(int p, int side, int alpha, int beta, int depth, DefTable* def);
  // A stone of side on the empty point p wins at once: five, or for Black an
  // overline while the forbidden rule is off (which the judge counts as five).
  bool WinsAt(int side, int p) const {
    const int code = _layer3[side][p];
    return code == FMP_5 || (code == FMP_L && side == Black && !m_bIsForbid);
  }
  bool HasWinningPoint(int side) const {
    return _att[side][FMP_5] > 0 || (side == Black && !m_bIsForbid && _att[Black][FMP_L] > 0);
  }
  // How many such points side has.
  int WinningPointCount(int side) const {
    return _att[side][FMP_5] + (side == Black && !m_bIsForbid ? _att[Black][FMP_L] : 0);
  }
  // The point where side wins at once now: _p5[side] when it still is one,
  // else the first such point on the board; PASS when there is none.
  int FivePoint(int side) const;
  // Some point (empty or not) carries a four, five or overline code of side.
  bool HasFourCodes(int side) const;
  // The point code a stone of side on the empty point p would have, read
  // from the stones rather than from the kept codes.
  uint8_t PointCodeNow(int side, int p) const;
  // The same when it is a four-class code (IsFourClass), else FMP_DEAD;
  // quick when no line through p holds enough of side's stones for a four.
  uint8_t FourClassCodeNow(int side, int p) const;
  // The empty points on the four lines through p where side wins at once,
  // read from the stones: their count, and the first in board order in
  // first (PASS when there is none).
  int WinPointsOnLinesNow(int side, int p, int* first) const;
  // The same for a stone of side on the empty point p, before it is placed.
  int WinPointsAfter(int side, int p, int* first);

  // --- Values (evaluate.cpp) and the search (search.cpp) ------------------
  // Sets the next search's limits and clears the stop request, the time-out
  // and the published moves. The owner calls it before the search starts
  // (on the thread that will later stop it), never the search itself, so a
  // stop that comes early is not lost.
  void PrepareSearch(const SearchLimits& limits);
  // The clock a deadline is read from; steady_clock when unset. Tests set
  // one they advance by hand.
  using ClockFunction = std::function<SearchLimits::Clock::time_point()>;
  void SetClock(ClockFunction clock) { m_fnClock = std::move(clock); }
  SearchLimits::Clock::time_point Now() const {
    return m_fnClock ? m_fnClock() : SearchLimits::Clock::now();
  }
  // Replace the root moves and the deadline of the prepared search
  // (SearchLimits) without touching its stop flags: the searching thread
  // may call them.
  void SetRootMoves(std::vector<uint8_t> moves) { m_rootMoves = std::move(moves); }
  void SetDeadline(SearchLimits::Clock::time_point deadline) { m_deadline = deadline; }
  SearchLimits::Clock::time_point Deadline() const { return m_deadline; }
  // Clears a time-out the deadline set, unless a stop was asked for: the
  // owner's stop also sets the stop request, which stays.
  void ClearTimeOutUnlessStopped() {
    if (!Exiting()) _time_out.store(0, std::memory_order_relaxed);
  }
  int XlSimpleEveluate(int side);
  int XlEveluate(int side);
  // The search AI's move for the side to move of record: a packed point, or
  // PASS when no move can be given (stopped, no memory, bad record, full board).
  int XlSearch(const POSFORMAT& record);
  int XlSearchRoot(int alpha, int beta, int depth);
  int XlAlphaBeta(int side, int alpha, int beta, int depth);
  // Writes the candidate moves of side to ml (room for kBoardPoints) in
  // history order; att kMoveGenDefence keeps only defences and fours.
  int XlMoveGen(uint8_t* ml, int side, int att, DefTable* def, bool narrow);
  bool TimedOut() const { return m_bBudgetSpent || _time_out.load(std::memory_order_relaxed) != 0; }
  // Search stops when either flag is set.
  bool Stopping() const { return Exiting() || TimedOut(); }
  // Sets the time-out flag: the running search stops and unwinds. Any
  // thread may call it; PrepareSearch clears it.
  void SignalTimeOut() { _time_out.store(1, std::memory_order_relaxed); }
  // A stop request of this object alone, beside the shared exit flag: the AI
  // driver stops its worker's search with it. Only the owner clears it.
  void RequestStop() { m_bOwnStop.store(true, std::memory_order_relaxed); }
  void ClearStopRequest() { m_bOwnStop.store(false, std::memory_order_relaxed); }
  // The opening reply's random choice.
  void SeedOpening(uint32_t seed) { m_nOpeningSeed = seed ? seed : 1u; }
  // What the last search did and published: its search nodes, the best root
  // move so far (any thread may read it while the search runs), the last
  // completed iteration's best move (PASS before the first), depth and value.
  uint32_t SearchNodes() const { return _node; }
  int BestSoFar() const { return m_best_ary.load(std::memory_order_relaxed); }
  int CompletedBest() const { return m_nCompletedBest.load(std::memory_order_relaxed); }
  int CompletedDepth() const { return m_nCompletedDepth; }
  int CompletedValue() const { return m_nCompletedValue; }

  // --- Judge ---------------------------------------------------------------
  int XlCheckLastMove(const POSFORMAT& record);
  int getNowPosGrade(const POSFORMAT& record);

  // --- The match record and the boards beside it --------------------------
  // The match's authoritative move record, the screen board of cell values
  // (White, Black, EmptyPoint by packed point) and the quick AI's board
  // ([x][y], NO_CHESSMAN, BLACK_CHESSMAN, WHITE_CHESSMAN). They change only
  // by whole moves below, so they agree, except that chess_down marks a
  // move on the quick board before it is appended (the quick AI marks its
  // own choice so).
  void initGameInfo(bool bForbid);
  void clearChessBoard();
  void chess_down(int x, int y);
  void init_data();
  // Appends p to the record, with the mover's stone on the screen board and
  // the quick board. Refuses (false, nothing changed) an off-board point, a
  // point the screen board holds, or a full record.
  bool AppendMove(int p);
  // Takes the record's last move back from the record and both boards: its
  // point, or PASS when the record is empty.
  int TakeBackMove();
  // Replaces the record and both boards with record's moves. Refuses (false,
  // nothing changed) a record longer than the board, with an off-board
  // point or a repeated point.
  bool LoadMatchRecord(const POSFORMAT& record);
  const POSFORMAT& Record() const { return _pos; }
  uint8_t MapCell(int p) const { return _map[p]; }
  int QuickCell(int x, int y) const { return cb_status[x][y]; }
  // Set by the match when Black lost by playing a forbidden point.
  bool IsPutForbid() const { return m_bIsPutForbid; }
  void SetPutForbid(bool putForbid) { m_bIsPutForbid = putForbid; }

 private:
  friend class PvsSearch;
  friend class ThreatSpaceSearch;
  friend struct test::EngineAccess;

  // Re-evaluates one segment of a line for a side (len cells from start).
  void XlUpdateL2Area(int start, int line, int len, int side);
  void XlInitBeginEnd();
  void XlInitL2toL3();
  void XlInitZobrist();

  // The match's authoritative move record and the screen board of cell values.
  POSFORMAT _pos;
  uint8_t _map[kPackedPoints];
  // The quick AI's board, [x][y].
  int cb_status[BW][BW];

  bool m_bIsForbid = false;
  // The tournament search's defence tables: a White closed four's points of
  // five are Black's defences as well (a Black stone there stops that four
  // before it is made). The levels keep the table without them.
  bool m_bMarkFourBlocks = false;
  bool m_bIsPutForbid = false;

  // --- Rule position --------------------------------------------------------
  uint8_t _layer1[kPackedPoints];
  uint8_t _layer2[2][4][kPackedPoints];
  uint8_t _layer3[2][kPackedPoints];
  int _att[2][kPointCodes];
  uint8_t _p5[2];
  uint8_t _moves[kBoardPoints];
  int _num = 0;

  // Packed distances from p back to the first point of its line and forward to
  // the last; 0 for points off the board.
  int16_t _BEGIN[4][kPackedPoints];
  int16_t _END[4][kPackedPoints];
  uint8_t _L2toL3[2][kL2Keys];

  // --- Search position ----------------------------------------------------
  // Segment tables per side and length 5..15: entry [mask * n + i] is the code
  // of cell i of an n-cell segment whose own stones are mask.
  uint8_t* _cache[2][16] = {};
  int _cacheCount[2][16] = {};
  bool m_bNeedInitCache = true;
  uint32_t _hashIndex = 0;
  uint32_t _hashCheck = 0;
  HASHTTITEM* _hashTT = nullptr;
  VC4TTITEM* _VC4TT[2] = {};
  HISTORYNODE* _historyTable[2][kPackedPoints] = {};
  HISTORYNODE* _historyOrder[2] = {};
  // The ordering lists as arrays of points, head first, and each point's
  // place in them: the move generator walks these instead of the pointers.
  uint8_t m_order[2][kBoardPoints] = {};
  uint8_t m_rank[2][kPackedPoints] = {};
  uint32_t _node = 0;
  uint32_t _vc4_node = 0;
  uint32_t _block_node = 0;
  uint32_t _vc4_limit = 0;
  int _max_num = 0;
  int _start_num = 0;
  uint8_t _best_p = PASS;
  uint8_t _vc4_p = PASS;
  int8_t _root_depth = 0;
  int8_t _std_depth = 0;
  // 1 stops the search; set by the main thread, read by the worker.
  std::atomic<int8_t> _time_out{0};
  int _initialized = 0;

  // --- Search settings and what a search publishes -------------------------
  // AI level 0..4: level 4 deepens to MAX_DEPTH, the others to 12.
  int m_nAILevel = 4;
  // Searched nodes after which no further iteration starts.
  uint32_t m_nSearchNodeBudget = MAX_SEARCH_NODE;
  // Deepest iteration the search may start (MAX_DEPTH at level 4, else 12);
  // 0 takes the level's cap.
  int m_nDepthCap = 0;
  // The best root move so far (read by the time-out fallback on another
  // thread) and the root's best move when the search was stopped.
  std::atomic<uint8_t> m_best_ary{PASS};
  std::atomic<uint8_t> m_ai_best_move{PASS};
  // Best move of the last completed iteration; PASS before the first.
  std::atomic<uint8_t> m_nCompletedBest{PASS};
  // Depth of the last completed iteration and its value.
  int m_nCompletedDepth = 0;
  int m_nCompletedValue = 0;
  // Set when an iteration ran past the hard limits (the budgets plus
  // kHardOverrunNodes) and was abandoned like a time-out; the search then plays
  // the last completed iteration's move.
  bool m_bBudgetSpent = false;
  uint64_t m_nHardNodes = UINT64_MAX;
  uint64_t m_nHardVc4Nodes = UINT64_MAX;
  // The deadline of PrepareSearch's limits; the search sets the time-out
  // when it passes (read every kClockCheckNodes nodes).
  SearchLimits::Clock::time_point m_deadline = SearchLimits::Clock::time_point::max();
  static constexpr uint32_t kClockCheckNodes = 1024;
  // The clock search's settings (SearchLimits).
  bool m_bClockDeepening = false;
  SearchLimits::Clock::time_point m_softDeadline = SearchLimits::Clock::time_point::max();
  std::vector<uint8_t> m_rootMoves;
  std::function<void(const IterationReport&)> m_fnOnIteration;
  // The principal variation of a clock search: [ply][i], ply counted from
  // the root (the levels keep none).
  static constexpr int kMaxPv = 32;
  uint8_t m_pv[kBoardPoints + 1][kMaxPv] = {};
  uint8_t m_pvLength[kBoardPoints + 1] = {};
  // The running root iteration's best move and value (a clock search plays
  // a proven win from it when the deadline stops it).
  uint8_t m_nRunningBest = PASS;
  int m_nRunningValue = -INF;
  // The first clock iteration's standard depth (the levels start at 4).
  static constexpr int kClockFirstStdDepth = 2;
  int KeepRootMoves(uint8_t* ml, int count) const;
  void NotePv(int ply, int move);

  // The undo journal: every line code a placement changes, with the codes
  // of its cell and point from before (line code, classification key,
  // point code), so taking the stone back restores the position exactly
  // without re-evaluating its lines. cell is the offset in _layer2 (side,
  // line, point); point the offset in _layer3 and m_l2Key (side, point).
  struct UndoEntry {
    uint16_t cell;
    uint16_t point;
    uint16_t oldKey;
    uint8_t oldLine;
    uint8_t oldPoint;
  };
  // The placement's updates append to the journal at journal and return its
  // new end. Side and direction are template arguments, so that every
  // table offset is a constant and the loops keep their values in registers.
  // Whose codes a placement keeps up to date: both sides' (every placement
  // of the rule position), only the placing side's, or only its opponent's.
  // A chain of fours keeps only the attacker's (PutChainStone).
  enum class Upkeep { kBoth, kPlacer, kOpponent };
  template <Upkeep upkeep>
  bool PlaceStone(int p, int side);
  template <int side, Upkeep upkeep>
  UndoEntry* XlPutStoneLines(int p, UndoEntry* journal);
  template <int side, int line, Upkeep upkeep>
  UndoEntry* XlPutStoneLine(int p, UndoEntry* journal);
  // The placement of the four-threat chain and its defence points: a stone
  // of side that updates only the codes of attacker (false as XlPutStone).
  // The defender's codes and counters then lag behind the stones until the
  // stone is taken back (XlRemoveStone restores all); the chain reads them
  // from the stones (PointCodeNow) at its block points.
  bool PutChainStone(int p, int side, int attacker);
  // Without the forbidden rule: side's double three on the empty point p
  // wins, the opponent having no five or four to make once it stands.
  bool DoubleThreeWins(int p, int side);
  // QVC4_p's four on p when the chain must keep both sides' codes.
  int QVC4_pFull(int p, int side, DefTable* def);
  // What QVC4(side, def) would answer at once once the defender stands on q
  // (leaving the defender no point of five), without placing it: true with
  // the result for a stored win or refutation, or when the side has no four
  // left to make.
  bool AnswerBeforeBlock(int side, int q, DefTable* def, int* result);
  // The side keeps no four-class point once the defender stands on q (the
  // side's point of five), read without placing it.
  bool NoFourLeftAfterBlock(int side, int q);
  // Adds or takes away a stone of side on p in the lines' masks alone.
  void ToggleLineStones(int p, int side) {
    for (int line = 0; line < 4; ++line)
      m_lineStones[side][line][kBoardLines.index[line][p]] ^=
          static_cast<uint16_t>(1u << kBoardLines.pos[line][p]);
  }
  // While a chain's stones are on the board: the defender's one point of
  // five, or PASS (the chain keeps the defender to at most one).
  bool m_bChain = false;
  uint8_t m_chainFive = PASS;
  // The point where the defender opp wins at once (PASS for none): the
  // chain's one, or the kept codes' outside a chain.
  int OpponentFivePoint(int opp) const {
    if (m_bChain) return m_chainFive;
    return HasWinningPoint(opp) ? FivePoint(opp) : static_cast<int>(PASS);
  }
  // The codes of side's segment of a line through p (empty or side's
  // stone), bounded by the other side's stones: from is its first cell in
  // line order and len its length; scratch holds them when the segment
  // tables are missing.
  const uint8_t* SegmentCodesNow(int side, int direction, int p, int& from, int& len,
                                 uint8_t* scratch) const;
  // The line code of direction a stone of side on the empty point p would
  // have, read from the stones.
  uint8_t LineCodeNow(int side, int direction, int p) const;
  // The codes of an n-cell segment of side whose own stones are mask, from
  // the segment tables (scratch holds them when the tables are missing).
  const uint8_t* SegmentCodes(int side, int n, uint32_t mask, uint8_t* scratch) const;
  // Brings the line codes of cells from..from+len-1 of a line (line order)
  // to those of a segment of side whose own stones are the bits of stones
  // (the whole line's mask), reclassifying each cell that changes.
  template <int side, int direction>
  UndoEntry* UpdateSegment(int line, int from, int len, uint32_t stones, UndoEntry* journal);
  // Sets the point code of side on p (which changes), with its counters.
  void SetPointCode(int side, int p, uint8_t oldCode, uint8_t code);

  // Point codes from FMP_d4 to FMP_L: the codes QVC4 looks for.
  static constexpr uint32_t kFourClassCodes = ((1u << (FMP_L + 1)) - 1) & ~((1u << FMP_d4) - 1);
  static constexpr bool IsFourClass(int code) { return (kFourClassCodes >> code) & 1u; }
  // 1 when exactly one of two codes is IsFourClass.
  static constexpr uint64_t FourClassFlip(int oldCode, int newCode) {
    return ((kFourClassCodes >> oldCode) ^ (kFourClassCodes >> newCode)) & 1u;
  }
  void NoteFourClass(int side, int p, int oldCode, int newCode) {
    m_fourPoints[side][p >> 6] ^= FourClassFlip(oldCode, newCode) << (p & 63);
  }

  // The classification key of each point, L2Key of its four line codes,
  // kept with them: a line code c of direction d adds c * kL2Weight[d].
  static constexpr int kL2Weight[4] = {1, 11, 11 * 11, 11 * 11 * 11};
  uint16_t m_l2Key[2][kPackedPoints] = {};
  // The stones of a side as bits of each line (bit k = the line's k-th
  // point): segment bounds and masks come from them without walking.
  uint16_t m_lineStones[2][4][kLinesPerDirection] = {};
  // The points whose code is IsFourClass, as bits [side][p / 64].
  uint64_t m_fourPoints[2][4] = {};
  // A stone changes at most two segments' worth of cells per line for each
  // side, plus its own point for the opponent.
  static constexpr uint32_t kUndoPerStone = 4 * (2 * BW + 2 * (BW - 1)) + 5;
  static constexpr uint32_t kUndoCapacity = kUndoPerStone * (kBoardPoints + 1);
  std::unique_ptr<UndoEntry[]> m_undo;
  uint32_t m_nUndo = 0;
  // Per placed stone: where its journal starts, the five points, the
  // counters and the four-code points before it.
  uint32_t m_undoStart[kBoardPoints + 1] = {};
  uint8_t m_p5Before[kBoardPoints + 1][2] = {};
  int m_attBefore[kBoardPoints + 1][2][kPointCodes] = {};
  uint64_t m_fourPointsBefore[kBoardPoints + 1][2][4] = {};

  void FreeTables();
  // Asks the memory system for the table entries of the position now on the
  // board: the search reads them right after a stone is placed or taken back,
  // and the tables are far larger than the caches. A hint only.
  void PrefetchTables() const {
#if defined(__GNUC__)
    const uint32_t index = TableIndexKey();
    if (_hashTT) __builtin_prefetch(&_hashTT[index % HASHTT_SIZE]);
    if (_VC4TT[0]) __builtin_prefetch(&_VC4TT[0][index % VC4TT_SIZE]);
    if (_VC4TT[1]) __builtin_prefetch(&_VC4TT[1][index % VC4TT_SIZE]);
#endif
  }
  // The four-threat table's entry for side once the defender stands on q.
  void PrefetchAfterBlock(int side, int q) const {
#if defined(__GNUC__)
    if (_VC4TT[side])
      __builtin_prefetch(&_VC4TT[side][TableIndexKeyWith(OPP(side), q) % VC4TT_SIZE]);
#endif
  }
  // The transposition table's entry once side's stone stands on p.
  void PrefetchChildEntry(int side, int p) const {
#if defined(__GNUC__)
    if (_hashTT) __builtin_prefetch(&_hashTT[TableIndexKeyWith(side, p) % HASHTT_SIZE]);
#endif
  }
  void FindDefWalk(int p, int line, int lowCode, int highCode, DefTable* def);
  void MarkStretchDoubleFours(int p, int line, int lowCode, int highCode, bool overlines,
                              DefTable* def);

  std::atomic<bool> m_bOwnExit{false};
  std::atomic<bool> m_bOwnStop{false};
  uint32_t m_nOpeningSeed = 0x2545F491u;
  std::atomic<bool>* m_pExitFlag = &m_bOwnExit;
  TableAllocator m_fnAllocate;
  ClockFunction m_fnClock;
  // Past the deadline: sets the time-out. Read every kClockCheckNodes search
  // nodes and four-threat nodes.
  bool DeadlinePassed();
  uint8_t* m_pCacheBlock = nullptr;
  HISTORYNODE* m_pHistoryNodes = nullptr;
};

}  // namespace gomoku
