// The board's lines in line order: for each direction and point, which line
// the point lies on and where, and for each line its first point and length.
// The segment updates work on whole lines as bit masks and byte rows, so
// they need these instead of walking point by point.
//
//   Lines per direction .. kLinesPerDirection (rows, columns, 29 diagonals)
//   Point to line ........ kBoardLines.index / .pos
//   Line to points ....... kBoardLines.first / .length, LinePoint
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace gomoku {

inline constexpr int kLinesPerDirection = 29;

struct BoardLines {
  // [direction][packed point]: the line through the point, and the point's
  // place on it counted from the line's first point (the end _BEGIN
  // measures to). 0 for points off the board.
  uint8_t index[4][kPackedPoints] = {};
  uint8_t pos[4][kPackedPoints] = {};
  // [direction][line]: the first point and the number of points.
  uint8_t first[4][kLinesPerDirection] = {};
  uint8_t length[4][kLinesPerDirection] = {};
};

constexpr BoardLines MakeBoardLines() {
  BoardLines t{};
  for (int y = 0; y < BW; ++y)
    for (int x = 0; x < BW; ++x) {
      const int p = MAKEPOS(x, y);
      // Line numbers: the row, the column, x + y for the anti-diagonal
      // (x-1, y+1) and x - y + 14 for the diagonal (x+1, y+1).
      const int line[4] = {y, x, x + y, x - y + BW - 1};
      // Steps back to the line's first point.
      const int back[4] = {x, y, y < BW - 1 - x ? y : BW - 1 - x, y < x ? y : x};
      for (int d = 0; d < 4; ++d) {
        t.index[d][p] = static_cast<uint8_t>(line[d]);
        t.pos[d][p] = static_cast<uint8_t>(back[d]);
        if (back[d] == 0) t.first[d][line[d]] = static_cast<uint8_t>(p);
        if (back[d] + 1 > t.length[d][line[d]])
          t.length[d][line[d]] = static_cast<uint8_t>(back[d] + 1);
      }
    }
  return t;
}

inline constexpr BoardLines kBoardLines = MakeBoardLines();

// The k-th point of a line.
constexpr int LinePoint(int direction, int line, int k) {
  return kBoardLines.first[direction][line] + k * _PLUS[direction];
}

}  // namespace gomoku
