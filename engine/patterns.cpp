/*
 * Turns the stones of a line segment into a code per cell, and four such codes into one per point.
 * XlInitCacheLine slides a five-cell window along the segment; its stones and closed ends select a
 * row of _xl_gene, which is merged into the codes from earlier windows. That merge relies on the
 * numeric order of the line codes. XlInitL2toL3 ranks each four-code combination separately for
 * White and Black, because an overline wins only for White.
 */
#include "engine/patterns.h"

namespace gomoku {

// clang-format off
const uint8_t _xl_gene[128][5] = {
    // keys 0..31
    {1,1,1,1,1}, {1,2,2,2,0}, {2,2,2,0,2}, {3,4,4,0,0}, {2,2,0,2,2}, {3,4,0,4,0}, {4,4,0,0,4}, {6,7,0,0,0},
    {2,0,2,2,2}, {3,0,4,4,0}, {4,0,4,0,4}, {5,0,7,0,0}, {4,0,0,4,4}, {6,0,0,7,0}, {7,0,0,0,7}, {8,0,0,0,0},
    {0,2,2,2,1}, {0,3,3,3,0}, {0,4,4,0,3}, {0,5,6,0,0}, {0,4,0,4,3}, {0,6,0,6,0}, {0,7,0,0,6}, {0,8,0,0,0},
    {0,0,4,4,3}, {0,0,6,5,0}, {0,0,7,0,5}, {0,0,8,0,0}, {0,0,0,7,6}, {0,0,0,8,0}, {0,0,0,0,8}, {0,0,0,0,0},
    // keys 32..63
    {1,1,1,1,0}, {1,1,1,1,0}, {2,2,2,0,1}, {3,3,3,0,0}, {2,2,0,2,1}, {3,3,0,3,0}, {4,4,0,0,3}, {5,5,0,0,0},
    {2,0,2,2,1}, {3,0,3,3,0}, {4,0,4,0,3}, {5,0,5,0,0}, {4,0,0,4,3}, {6,0,0,5,0}, {7,0,0,0,5}, {8,0,0,0,0},
    {0,2,2,2,1}, {0,3,3,3,0}, {0,4,4,0,3}, {0,5,5,0,0}, {0,4,0,4,3}, {0,6,0,5,0}, {0,7,0,0,5}, {0,8,0,0,0},
    {0,0,4,4,3}, {0,0,6,5,0}, {0,0,7,0,5}, {0,0,8,0,0}, {0,0,0,7,6}, {0,0,0,8,0}, {0,0,0,0,8}, {0,0,0,0,0},
    // keys 64..95
    {0,1,1,1,1}, {1,2,2,2,0}, {1,2,2,0,2}, {3,4,4,0,0}, {1,2,2,0,2}, {3,4,0,4,0}, {3,4,0,0,4}, {6,7,0,0,0},
    {1,0,2,2,2}, {3,0,4,4,0}, {3,0,4,0,4}, {5,0,7,0,0}, {3,0,0,4,4}, {5,0,0,7,0}, {5,0,0,0,7}, {8,0,0,0,0},
    {1,1,1,1,1}, {0,3,3,3,0}, {0,3,3,0,3}, {0,5,6,0,0}, {0,3,0,3,3}, {0,5,0,6,0}, {0,5,0,0,6}, {0,8,0,0,0},
    {0,0,3,3,3}, {0,0,5,5,0}, {0,0,5,0,5}, {0,0,8,0,0}, {0,0,0,5,5}, {0,0,0,8,0}, {0,0,0,0,8}, {0,0,0,0,0},
    // keys 96..127
    {0,0,0,0,0}, {1,1,1,1,0}, {1,1,1,0,1}, {3,3,3,0,0}, {1,1,0,1,1}, {3,3,0,3,0}, {3,3,0,0,3}, {5,5,0,0,0},
    {1,0,1,1,1}, {3,0,3,3,0}, {3,0,3,0,3}, {5,0,5,0,0}, {3,0,0,3,3}, {5,0,0,5,0}, {5,0,0,0,5}, {8,0,0,0,0},
    {0,1,1,1,1}, {0,3,3,3,0}, {0,3,3,0,3}, {0,5,5,0,0}, {0,3,0,3,3}, {0,5,0,5,0}, {0,5,0,0,5}, {0,8,0,0,0},
    {0,0,3,3,3}, {0,0,5,5,0}, {0,0,5,0,5}, {0,0,8,0,0}, {0,0,0,5,5}, {0,0,0,8,0}, {0,0,0,0,8}, {0,0,0,0,0},
};
// clang-format on

namespace {

// FSP_4 is left out because neighbouring windows can report the same open four: with stones on
// cells 2..4 of 7, cell 1 gets FSP_4 from windows 0 and 1.
bool IsFour(uint8_t c) { return c == FSP_d4 || c == FSP_d4p; }

// The window scan: all cells start at 0 and every five-cell window of the
// segment writes its table codes, merged into what earlier windows wrote.
void ScanWindows(int side, int n, uint32_t mask, uint8_t* out) {
  const bool black = side == 1;
  auto own = [mask](int i) { return ((mask >> i) & 1u) != 0; };
  for (int i = 0; i < n; ++i) out[i] = FSP_DEAD;

  for (int w = 0; w + 4 < n; ++w) {
    // 1. Black: a window right after an own stone is covered by the overline rules.
    if (black && w > 0 && own(w - 1)) continue;

    // 2. Pattern bits, empty count e, first empty index a.
    int pattern = 0, e = 0, a = 0;
    for (int j = 0; j < 5; ++j) {
      if (own(w + j)) {
        pattern |= 1 << (4 - j);
      } else if (e++ == 0) {
        a = j;
      }
    }

    // 3. Black and the cell after the window: overlines.
    if (black && w + 5 < n) {
      // Filling this window would make at least six, so it cannot become a five. With stones on
      // cells 0, 1, 3, 4 and 5, e is 1 and a is 2, so cell 2 becomes FSP_L.
      if (own(w + 5)) {
        if (e == 0) continue;
        if (e == 1) out[w + a] = FSP_L;
        // With the loop's ++w the scan resumes just after the first empty cell; the windows passed
        // over start right behind own stones, which step 1 refuses anyway.
        w += a;
        continue;
      }
      if (e == 0) {
        out[w + 5] = FSP_L;
        continue;
      }
    }

    // 4, 5. Closed ends.
    int flags = 0;
    // For Black an own stone on the second cell outside also closes that end, since extending
    // towards it would join an overline. Pattern 01110 is 14: with open ends cells 0 and 4 get
    // FSP_4, but a closed left end (key 78) lowers cell 0 to FSP_d4.
    if (w == 0 || own(w - 1) || (black && w > 1 && own(w - 2))) flags |= 64;
    if (w + 5 >= n || own(w + 5) || (black && w + 6 < n && own(w + 6))) flags |= 32;

    // 6. Merge the window's codes into the cells.
    const uint8_t* row = _xl_gene[pattern | flags];
    for (int j = 0; j < 5; ++j) {
      const uint8_t v = row[j];
      uint8_t& c = out[w + j];
      // With stones on cells 0, 2, 4 and 6 of 7, windows 0 and 2 each give cell 3 a closed four,
      // so it becomes FSP_44. FSP_L and FSP_44 exceed every table code, so no later merge replaces
      // them.
      if (IsFour(v) && IsFour(c)) {
        c = FSP_44;
      } else if ((v == FSP_d4 && c == FSP_d3) || (v == FSP_d3 && c == FSP_d4)) {
        c = FSP_d4p;
      } else if (v > c) {
        c = v;
      }
    }

    // 7. Skip past the first empty cell.
    if (e > 0) w += a;
  }
}

}  // namespace

void XlInitCacheLine(int side, int n, uint32_t mask, uint8_t* out) {
  if (n < 5) {
    for (int i = 0; i < n; ++i) out[i] = FSP_DEAD;
    return;
  }
  ScanWindows(side, n, mask, out);
  // Step 7 also skips windows that begin right after an own stone. Black may not use those, but
  // White may, and the mirrored scan can reach them from the other end.
  if (side != 0) return;

  // White: the same scan over the mirrored segment, keeping the higher code.
  uint32_t mirrored = 0;
  for (int i = 0; i < n; ++i)
    if ((mask >> i) & 1u) mirrored |= 1u << (n - 1 - i);
  uint8_t back[16];
  ScanWindows(0, n, mirrored, back);
  for (int i = 0; i < n; ++i)
    if (back[n - 1 - i] > out[i]) out[i] = back[n - 1 - i];
}

namespace {

struct LineCounts {
  int one = 0, two = 0, closed3 = 0, three = 0, closed4 = 0, closed4p = 0, open4 = 0, five = 0,
      over = 0, double4 = 0;
};

LineCounts Count(const int (&codes)[4]) {
  LineCounts k;
  for (int c : codes) {
    switch (c) {
      case FSP_1: ++k.one; break;
      case FSP_2: ++k.two; break;
      case FSP_d3: ++k.closed3; break;
      case FSP_3: ++k.three; break;
      case FSP_d4: ++k.closed4; break;
      case FSP_d4p: ++k.closed4p; break;
      case FSP_4: ++k.open4; break;
      case FSP_5: ++k.five; break;
      case FSP_L: ++k.over; break;
      case FSP_44: ++k.double4; break;
      default: break;
    }
  }
  return k;
}

uint8_t WeakCode(const LineCounts& k) {
  if (k.two + k.closed3 > 1) return FMP_pp;
  if (k.closed3 > 0) return FMP_d3;
  if (k.two > 0) return FMP_2;
  if (k.one > 0) return FMP_1;
  return FMP_DEAD;
}

uint8_t ClosedFourCode(const LineCounts& k) {
  if (k.three > 0) return FMP_43;
  if (k.closed4p > 0) return FMP_d4p;
  return (k.two > 0 || k.closed3 > 0) ? FMP_d4p : FMP_d4;
}

uint8_t ThreeCode(const LineCounts& k) { return (k.two > 0 || k.closed3 > 0) ? FMP_3p : FMP_3; }

// The order of the tests is the ranking: a five outranks an overline, and double threes outrank an
// open four. FMP_33 is reached only without a four, since FMP_433 is tested first.
uint8_t ClassifyBlack(const LineCounts& k) {
  const int fours = k.closed4 + k.closed4p + k.open4;
  if (k.five > 0) return FMP_5;
  if (k.over > 0) return FMP_L;
  if (k.double4 > 0 || fours > 1) return FMP_44;
  if (fours > 0 && k.three > 1) return FMP_433;
  if (k.three > 1) return FMP_33;
  if (k.open4 > 0) return FMP_4;
  if (k.closed4 > 0 || k.closed4p > 0) return ClosedFourCode(k);
  if (k.three == 1) return ThreeCode(k);
  return WeakCode(k);
}

// A four outranks a double three here: FSP_d4, FSP_3, FSP_3, FSP_DEAD give FMP_43, where
// ClassifyBlack gives FMP_433.
uint8_t ClassifyWhite(const LineCounts& k) {
  const int fours = k.closed4 + k.closed4p + k.open4;
  if (k.five > 0 || k.over > 0) return FMP_5;
  if (k.double4 > 0 || fours > 1) return FMP_44;
  if (k.open4 > 0) return FMP_4;
  if (k.closed4 > 0 || k.closed4p > 0) return ClosedFourCode(k);
  if (k.three > 1) return FMP_33;
  if (k.three == 1) return ThreeCode(k);
  return WeakCode(k);
}

}  // namespace

void XlInitL2toL3(uint8_t (*table)[kL2Keys]) {
  for (int l0 = 0; l0 <= FSP_44; ++l0)
    for (int l1 = 0; l1 <= FSP_44; ++l1)
      for (int l2 = 0; l2 <= FSP_44; ++l2)
        for (int l3 = 0; l3 <= FSP_44; ++l3) {
          const int codes[4] = {l0, l1, l2, l3};
          const LineCounts k = Count(codes);
          // FSP_44 is 10, matching the key's base 11, so each entry is written exactly once; codes
          // 5, 4, 4, 0 go to key 533.
          const uint32_t key = L2Key(l0, l1, l2, l3);
          table[0][key] = ClassifyWhite(k);
          table[1][key] = ClassifyBlack(k);
        }
}

}  // namespace gomoku
