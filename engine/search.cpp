// The alpha-beta search.
//
// For now the search below the root is the leaf value alone: the counter-four
// defence calls XlAlphaBeta where a position needs a full search, and until the
// iterative-deepening search is built here it gets the static leaf value,
// which is what the search answers at its horizon.
#include "engine/game_info.h"

namespace gomoku {

int GameInfo::XlAlphaBeta(int side, int alpha, int /*beta*/, int /*depth*/) {
  if (TimedOut()) return alpha;
  if (Exiting()) return 0;
  ++_node;
  if (_num > _max_num) _max_num = _num;
  if (_att[side][FMP_5] > 0) return INF;
  return XlEveluate(side);
}

}  // namespace gomoku
