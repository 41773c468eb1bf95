// GameInfo: the engine object. It holds the match's move record, the quick AI's
// board and the rule position (per side, line and point the pattern codes that
// the judge and the AI read), and answers the rule questions: did the last move
// make five, is a point forbidden for Black.
//
//   Geometry ............ XlInitBeginEnd, _BEGIN/_END
//   Rule position ....... XlReset, XlPutStone, XlRemoveStone, XlLoadPosFormat
//   Segment upkeep ...... XlUpdateL2Area (private helpers per line)
//   Forbidden points .... XlIsF, XlIs33F, XlIsTrue3
//   Judge ............... XlCheckLastMove, getNowPosGrade
//   Match record ........ initGameInfo, clearChessBoard, chess_down, init_data
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/board.h"
#include "engine/patterns.h"

namespace gomoku {

// Verdicts of XlCheckLastMove.
inline constexpr int kJudgeNone = 0;
inline constexpr int kJudgeForbidden = 1;
inline constexpr int kJudgeFive = 2;
inline constexpr int kJudgeRepeated = 3;

class GameInfo {
 public:
  GameInfo();
  GameInfo(const GameInfo&) = delete;
  GameInfo& operator=(const GameInfo&) = delete;

  // The application's engine. Tests, the brain and self-play make their own.
  static GameInfo& Instance();

  // The stop flag every operation tests first. Defaults to a flag of this
  // object; the application points it at its own exit flag.
  void SetExitFlag(std::atomic<bool>* flag) { m_pExitFlag = flag ? flag : &m_bOwnExit; }
  bool Exiting() const { return m_pExitFlag->load(std::memory_order_relaxed); }

  // --- Rule position -------------------------------------------------------
  void XlReset();
  // Places a stone of side on p. Refuses (false) an off-board or occupied point,
  // a full position, or while the stop flag is set.
  bool XlPutStone(int p, int side);
  // Takes back the last stone placed. Nothing on an empty position.
  void XlRemoveStone();
  // Resets and replays a record. 0 when it is longer than 225, holds an
  // off-board point or repeats a point (or on stop); 1 otherwise.
  int XlLoadPosFormat(const POSFORMAT& record);

  // Re-evaluates one segment of a line for a side (len cells from start).
  void XlUpdateL2Area(int start, int line, int len, int side);

  // --- Forbidden points (Black, with the rule on) -------------------------
  bool XlIsF(int p);
  bool XlIs33F(int p);
  bool XlIsTrue3(int p, int line);

  // --- Judge ---------------------------------------------------------------
  int XlCheckLastMove(const POSFORMAT& record);
  int getNowPosGrade(const POSFORMAT& record);

  // --- The match record and the quick board -------------------------------
  void initGameInfo(bool bForbid);
  void clearChessBoard();
  void chess_down(int x, int y);
  void init_data();

  // The match's authoritative move record and the screen board of cell values.
  POSFORMAT _pos;
  uint8_t _map[kPackedPoints];
  // The quick AI's board, [x][y].
  int cb_status[BW][BW];

  bool m_bIsForbid = false;
  // Set by the match when Black lost by playing a forbidden point.
  bool m_bIsPutForbid = false;

  // --- Rule position (read by the AI) -------------------------------------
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
  uint8_t _L2toL3[2][65536];

 private:
  void XlInitBeginEnd();
  void XlPutStoneLine(int p, int line, int side);
  void XlRemoveStoneLine(int p, int line, int side);
  // Takes back the last stone even while stopping, so paired put/remove stay paired.
  void RemoveLastStone();
  void SetLineCode(int p, int line, int side, uint8_t code);
  void Reclassify(int p, int side);
  // First point of a segment through p for side: walks back while the previous
  // cell is not blocker (a stone of the other colour).
  int SegmentStart(int p, int line, int blocker) const;
  int SegmentEnd(int p, int line, int blocker) const;

  std::atomic<bool> m_bOwnExit{false};
  std::atomic<bool>* m_pExitFlag = &m_bOwnExit;
};

}  // namespace gomoku
