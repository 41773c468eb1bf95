// Static values of a position for the search: a weighted count of the point
// codes of both sides, and the leaf value that also asks the four-threat search.
#include "engine/evaluate.h"

#include <algorithm>

#include "engine/game_info.h"

namespace gomoku {

int GameInfo::XlSimpleEveluate(int side) {
  const int opp = OPP(side);
  int s = 0;
  for (int code = FMP_pp; code <= FMP_L; ++code)
    s += _att[side][code] * _vtable[side][code] - _att[opp][code] * _vtable[opp][code];
  int value = s < 180 ? s / 20 + 2 : INF;
  if (value < -9) value = -INF;
  return value;
}

// The leaf value is an estimate, so it stays strictly inside -INF..INF: only
// the search's proofs (a five, a four-threat win, no defence) reach the ends.
int GameInfo::XlEveluate(int side) {
  int value = XlSimpleEveluate(side);
  _vc4_limit = NOR_VC4_NODE;
  if (IsProvenWin(QVC4(OPP(side), nullptr))) value -= 3;
  return std::clamp(value, -kBestEstimate, kBestEstimate);
}

}  // namespace gomoku
