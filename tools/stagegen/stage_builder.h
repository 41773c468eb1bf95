// StageBuilder: makes challenge positions backwards from the winning shape.
//
// It starts from a short natural game (stones near the centre, no side with
// three stones in any five cells), adds a Black three that an open four
// finishes (a win of one four), and then lengthens the win one four at a time:
// a Black stone s that the current first four needs is taken off the board
// and becomes the new first four instead, along another line through s whose
// other cells are filled with Black stones, with White's block on the fifth
// cell left empty. White stones placed next to the new ones keep the counts
// equal. Each step is kept only when the whole line still holds (StageCheck)
// and the fours solver proves the win is now exactly one four longer, within
// the node budget, so the shortest win grows by one per step and the proof
// stays cheap for a brute-force solver. New fours nearer the centre are tried
// first, and the finished position is moved to the middle of the board when
// the win and its proof stay as they were.
//
//   Build(length, budget) -> a Stage, or nullopt when the dice found none
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/game_info.h"
#include "tools/stagegen/fours_solver.h"

namespace gomoku::stagegen {

struct Stage {
  Plain board;              // the position, Black to move
  std::vector<Pt> line;     // b1, w1, ..., bL, f
  int length = 0;           // fours of the shortest win
  int tempting = 0;         // Black's fours in the position that start no win
  uint64_t proofNodes = 0;  // nodes to prove the length: no win in L - 1, a win in L
};

class StageBuilder {
 public:
  StageBuilder(GameInfo& engine, uint64_t seed) : engine_(engine), rng_(seed) {}

  // A stage whose shortest win takes exactly length fours and whose proof
  // stays within nodeBudget nodes.
  std::optional<Stage> Build(int length, uint64_t nodeBudget);

 private:
  bool Base(Plain* board);
  bool SeedOpenFour(Plain* board, std::vector<Pt>* line);
  bool Lengthen(Plain* board, std::vector<Pt>* line, int length, uint64_t nodeBudget);
  bool Centre(Plain* board, std::vector<Pt>* line, int length, uint64_t budget);
  bool AddFillers(Plain* board, const std::vector<Pt>& near, const std::vector<Pt>& reserved,
                  int count);
  bool Accept(const Plain& board, const std::vector<Pt>& line, int length, uint64_t budget);
  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  GameInfo& engine_;
  std::mt19937_64 rng_;
};

// Grades a stage: its shortest win, tempting fours and proof cost.
Stage Grade(const Plain& board, const std::vector<Pt>& line, int maxFours);

}  // namespace gomoku::stagegen
