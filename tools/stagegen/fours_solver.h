// FoursSolver: does Black, to move, win by an unbroken chain of fours, and in
// how few? Counted the way the puzzles are graded: every Black move is a four
// (a move that leaves a point where Black makes five), White's reply is the
// single point that stops the five, and the chain has won once Black has two
// five points at once (an open four or a double four) or a five. Five or more
// in a row wins for either side (the forbidden rule is checked apart, on the
// answer's moves).
//
//   Board ........ Plain (cells 0 empty, 1 Black, 2 White), Pt
//   Questions .... Wins, Shortest, RootFours, StartsWin
//   Lines ........ FindLine (a winning line the caller accepts)
//   Cost ......... Nodes (positions examined, as a brute-force solver would),
//                  a node budget past which every question gives up
//
// The positions examined are exactly those of a plain full-width search that
// scans the points row by row, so Nodes() is also what proving a stage costs
// such a solver.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gomoku::stagegen {

inline constexpr int kSize = 15;
inline constexpr int kEmpty = 0;
inline constexpr int kBlack = 1;
inline constexpr int kWhite = 2;

struct Pt {
  int x = 0, y = 0;
  bool operator==(const Pt&) const = default;
};

struct Plain {
  uint8_t cell[kSize][kSize] = {};  // [y][x]
  static bool On(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }
  int At(Pt p) const { return On(p.x, p.y) ? cell[p.y][p.x] : -1; }
  void Set(Pt p, int colour) { cell[p.y][p.x] = static_cast<uint8_t>(colour); }
  bool Empty(Pt p) const { return At(p) == kEmpty; }
  int Count(int colour) const;
};

// The four line steps.
inline constexpr Pt kSteps[4] = {{1, 0}, {0, 1}, {-1, 1}, {1, 1}};

// A stone of colour on the empty point p makes five or more in a row.
bool Completes(const Plain& b, Pt p, int colour);
// The empty points where colour completes five now.
std::vector<Pt> FivePoints(const Plain& b, int colour);

class FoursSolver {
 public:
  // budget: nodes after which every question answers false and Exhausted() holds.
  FoursSolver(const Plain& board, uint64_t budget) : b_(board), budget_(budget) {}

  // Black wins within maxFours fours.
  bool Wins(int maxFours);
  // The fewest fours that win, up to maxFours; nullopt when none (or the
  // budget ran out: see Exhausted()).
  std::optional<int> Shortest(int maxFours);
  // Black's fours of the position (points that leave a five point).
  std::vector<Pt> RootFours();
  // Playing m first wins within maxFours.
  bool StartsWin(Pt m, int maxFours);
  // A winning line of at most maxFours fours that accept takes: Black's and
  // White's moves in turn, the last four (two five points) followed by one of
  // its five points. Every choice of the search is offered to accept.
  bool FindLine(int maxFours, const std::function<bool(const std::vector<Pt>&)>& accept,
                std::vector<Pt>* line);

  uint64_t Nodes() const { return nodes_; }
  bool Exhausted() const { return nodes_ > budget_; }
  void ResetNodes() { nodes_ = 0; }

 private:
  bool TryFour(Pt m, int fours);
  bool LineFrom(int fours, std::vector<Pt>& line,
                const std::function<bool(const std::vector<Pt>&)>& accept);
  // Black at m could leave a five point: a five-cell window of some line
  // through m holds three Black stones and no White one.
  bool MayBeFour(Pt m) const;
  std::vector<Pt> FivesThrough(Pt m);

  Plain b_;
  uint64_t budget_;
  uint64_t nodes_ = 0;
};

}  // namespace gomoku::stagegen
