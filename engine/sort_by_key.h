// SortByKey: candidate moves ordered by their keys, highest first, keeping
// their given order among equal keys. An insertion sort without allocation:
// the searches sort a few dozen candidates at each node.
#pragma once

namespace gomoku {

template <class Move, class Key>
void SortByKey(Move* moves, Key* keys, int n) {
  for (int i = 1; i < n; ++i) {
    const Move m = moves[i];
    const Key k = keys[i];
    int j = i;
    for (; j > 0 && keys[j - 1] < k; --j) {
      moves[j] = moves[j - 1];
      keys[j] = keys[j - 1];
    }
    moves[j] = m;
    keys[j] = k;
  }
}

}  // namespace gomoku
