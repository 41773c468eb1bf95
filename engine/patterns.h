// Pattern codes and the evaluation tables behind them:
//   - line codes (FSP_*): what a stone on a point makes along one line,
//   - point codes (FMP_*): the four line codes of a point combined,
//   - the five-cell window table and the segment evaluation built on it,
//   - the point classification table from four line codes to a point code.
#pragma once

#include <cstdint>

namespace gomoku {

// Line codes.
inline constexpr uint8_t FSP_DEAD = 0;
inline constexpr uint8_t FSP_1 = 1;
inline constexpr uint8_t FSP_2 = 2;
inline constexpr uint8_t FSP_d3 = 3;
inline constexpr uint8_t FSP_3 = 4;
inline constexpr uint8_t FSP_d4 = 5;
inline constexpr uint8_t FSP_d4p = 6;
inline constexpr uint8_t FSP_4 = 7;
inline constexpr uint8_t FSP_5 = 8;
inline constexpr uint8_t FSP_L = 9;
inline constexpr uint8_t FSP_44 = 10;

// Point codes.
inline constexpr uint8_t FMP_DEAD = 0;
inline constexpr uint8_t FMP_1 = 1;
inline constexpr uint8_t FMP_2 = 2;
inline constexpr uint8_t FMP_d3 = 3;
inline constexpr uint8_t FMP_pp = 4;
inline constexpr uint8_t FMP_3 = 5;
inline constexpr uint8_t FMP_3p = 6;
inline constexpr uint8_t FMP_33 = 7;
inline constexpr uint8_t FMP_d4 = 8;
inline constexpr uint8_t FMP_d4p = 9;
inline constexpr uint8_t FMP_43 = 11;
inline constexpr uint8_t FMP_433 = 12;
inline constexpr uint8_t FMP_44 = 13;
inline constexpr uint8_t FMP_4 = 14;
inline constexpr uint8_t FMP_5 = 15;
inline constexpr uint8_t FMP_L = 16;
inline constexpr uint8_t FMP_F = 17;
inline constexpr int kPointCodes = 18;

// Window table: row = 5 pattern bits (window cell j sets bit 4 - j) | 32 when the
// right end is closed | 64 when the left end is closed; the five digits are the
// line codes a stone on window cells 0..4 would make.
extern const uint8_t _xl_gene[128][5];

// Segment evaluation for one side: a segment of n cells (1..15) of one line that
// holds no stone of the other side, own stones given by mask (bit i = cell i from
// the line's begin side). Writes n line codes to out.
void XlInitCacheLine(int side, int n, uint32_t mask, uint8_t* out);

// Packs four line codes (0..FSP_44) into the key of the classification
// table: base 11, so that both sides' tables (29 KiB) stay in the L1 cache.
inline constexpr int kL2Keys = 11 * 11 * 11 * 11;
constexpr uint32_t L2Key(int l0, int l1, int l2, int l3) {
  return static_cast<uint32_t>(l0 + 11 * (l1 + 11 * (l2 + 11 * l3)));
}

// Fills table[2][kL2Keys] with the point code of every combination of four
// line codes.
void XlInitL2toL3(uint8_t (*table)[kL2Keys]);

}  // namespace gomoku
