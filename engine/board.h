// Board geometry: 15 x 15 points packed into one byte (x + 16*y), the four line
// directions, stone codes and the move record. Everything else in the engine is
// written in these terms.
#pragma once

#include <array>
#include <cstdint>

namespace gomoku {

inline constexpr int BW = 15;              // board width and height
inline constexpr int kBoardPoints = 225;   // BW * BW
inline constexpr int kPackedPoints = 256;  // arrays indexed by packed point
inline constexpr uint8_t PASS = 255;       // "no point"

// Cell values of the rule position, which double as side numbers.
inline constexpr uint8_t White = 0;
inline constexpr uint8_t Black = 1;
inline constexpr uint8_t EmptyPoint = 2;

// Cells of the quick AI's board.
inline constexpr int NO_CHESSMAN = 1000;
inline constexpr int BLACK_CHESSMAN = 1001;
inline constexpr int WHITE_CHESSMAN = 1002;

// Packed steps of the four lines: horizontal, vertical, anti-diagonal (x-1, y+1),
// diagonal (x+1, y+1).
inline constexpr int _PLUS[4] = {1, 16, 15, 17};

constexpr int POSX(int p) { return p & 15; }
constexpr int POSY(int p) { return (p >> 4) & 15; }
constexpr int MAKEPOS(int x, int y) { return x + 16 * y; }
constexpr bool PosInBoard(int p) { return p >= 0 && (p & 15) != 15 && p < 240; }
constexpr int OPP(int side) { return side ^ 1; }
// Side to move after num stones: Black (1) when num is even.
constexpr int getSIDE(int num) { return 1 - (num & 1); }
template <class T>
constexpr T MIN(T a, T b) {
  return a < b ? a : b;
}

// The move record of a match: packed points in playing order.
struct POSFORMAT {
  uint8_t num = 0;
  std::array<uint8_t, kBoardPoints> pos{};
};

}  // namespace gomoku
