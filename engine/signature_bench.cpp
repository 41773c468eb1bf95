/*
 * Searches a fixed list of mid-game positions and gathers the chosen moves, the nodes spent and
 * the elapsed time. RunSignatureBench takes the records in list order, turns each text into a move
 * record with ParseMoves, prepares the engine and searches. The moves come back in that same
 * order, so two runs can be compared move by move as long as the list is unchanged.
 */
#include "engine/signature_bench.h"

#include <chrono>
#include <sstream>

#include "engine/game_info.h"

namespace gomoku {

// Each string holds "x,y" points in order of play, separated by spaces. The list is built on the
// first call and shared by reference afterwards.
const std::vector<std::string>& SignaturePositions() {
  // Mid-game positions of seeded games of the quick AI against itself, 14 to
  // 37 moves, nobody with a five point. Literal, so the bench never changes
  // with the code that made them.
  // clang-format off
  static const std::vector<std::string> positions = {
    "5,9 10,6 7,9 6,9 5,7 5,8 6,8 4,6 9,11 8,10 7,7 8,6 7,8 7,6 9,6 6,7 8,5 3,10 4,9 3,11 7,11 7,10 8,11 6,11 6,10",
    "7,4 5,6 7,6 7,5 9,6 8,6 8,5 6,3 11,8 10,7 6,7 5,8 10,3 9,4 6,4 5,7 5,5 6,6 8,4 3,9 4,8 5,10 5,9 4,4 7,3 4,6 9,1 8,2 2,6 3,7 6,2 9,5 5,1 4,0 6,8 4,5",
    "10,8 7,4 10,7 10,9 11,8 12,9 9,8 12,8 7,8 8,8 11,6 8,9 11,7 11,9 9,9 8,10 8,7 9,7 11,4 11,5 10,6 8,12 8,11",
    "9,8 7,9 7,8 8,8 9,7 9,9 7,7 8,9 10,9 5,9 6,9 8,7 8,6 8,11 8,10 10,8 9,5 10,4 9,6 9,4 7,6 10,6 7,4 7,5 8,5 10,7 10,5 5,6 12,5 11,5 5,2 6,3 11,4 13,2",
    "6,9 8,9 8,7 7,8 6,7 7,7 6,8 6,6 6,11 6,10 7,9 5,5 8,8 3,3 4,4 8,10 7,10 8,11 8,13 7,12 6,13",
    "10,6 10,7 9,6 11,6 9,8 9,7 11,7 9,5 10,8 11,8 9,9 12,6 7,11 8,10 10,9 8,7 6,7 8,9 8,8 6,8 7,7 10,10 5,5 6,6 9,10 7,9 9,11 9,12 8,11 10,11 6,13 7,12",
    "7,4 7,5 8,5 9,6 9,4 7,6 8,4 6,4 11,4 10,4 8,6 8,7 8,2 8,3 6,5 7,8 6,9 7,7 7,9",
    "6,8 6,7 5,7 7,9 5,9 5,8 4,10 7,7 2,12 3,11 7,6 7,10 7,11 6,9 8,11 3,6 4,7 6,11 6,10 4,8 9,13 8,12 8,9 4,5 5,4 5,6 3,4 4,6 2,6 6,5",
    "7,9 9,8 9,9 8,9 7,10 7,8 8,8 9,10 10,11 5,6 6,7 10,10 9,7 6,10 11,5 10,6 11,10",
    "7,9 4,4 7,7 7,8 9,7 8,7 8,8 6,10 11,5 10,6 6,6 9,9 9,6 9,5 8,4 7,5 8,5 7,4 8,3 8,2 7,3 9,3 7,1 6,9 4,11 6,8 6,11 7,11",
    "5,9 4,8 5,8 5,7 3,9 4,9 4,10 6,8 2,8 5,11 1,7 0,6 4,6 3,7 4,7",
    "7,7 9,6 9,7 8,7 7,8 7,6 8,6 6,5 9,8 4,3 5,4 6,8 10,8 7,5 12,10 11,9 8,8 11,8 8,5 11,7 11,10 11,5 11,6 6,6 6,7 8,9",
    "5,4 6,6 5,5 5,6 4,6 6,4 6,5 7,6 9,6 7,5 5,3 5,1 5,7 7,4 7,3 7,8 7,7 6,7 4,5 9,10 8,9 6,3 2,5 3,5 4,4 4,3 4,8 4,7 5,8 5,2 4,1 6,1 3,8 2,8 6,2 8,0 5,10",
    "4,4 8,4 6,4 5,4 4,2 5,3 4,3 4,5 4,0 4,1 5,2 3,6 6,3 1,8 2,7 6,2 6,1 3,4 7,3 3,5 3,7 3,2 3,3 5,5",
    "5,5 10,9 6,6 7,7 6,5 6,7 4,5 7,5 2,5 3,5 7,6 8,7 5,7 10,7 9,7 10,8 10,6 10,11 10,10 5,6 8,8 11,5",
    "8,5 4,7 6,7 5,8 6,9 6,8 7,8 5,10 5,6 4,5 9,10 8,9 4,6 5,9 5,11 4,10 3,11 8,6 7,7 6,10 7,10 7,9 4,11 6,11 1,11 2,11 2,10 8,10 9,11 7,12 4,9 7,11 4,8",
  };
  // clang-format on
  return positions;
}

// Builds the record in a local copy, so a failed parse leaves the caller's record untouched. A
// coordinate outside 0..BW-1, a missing comma or a repeated point fails the whole text; an empty
// text succeeds with no moves.
bool ParseMoves(const std::string& text, POSFORMAT* record) {
  POSFORMAT r{};
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    int x = -1, y = -1;
    char comma = 0;
    std::istringstream point(word);
    // The count is tested before the store below, so the record never takes more than BW * BW
    // moves.
    if (!(point >> x >> comma >> y) || comma != ',' || x < 0 || x >= BW || y < 0 || y >= BW ||
        r.num >= BW * BW)
      return false;
    const int p = MAKEPOS(x, y);
    for (int i = 0; i < r.num; ++i)
      if (r.pos[i] == p) return false;
    r.pos[r.num++] = static_cast<uint8_t>(p);
  }
  *record = r;
  return true;
}

SignatureBench RunSignatureBench(GameInfo& engine, uint32_t node_budget) {
  SignatureBench result;
  SearchLimits limits = SearchLimits::ForLevel(4, false);
  // Replaces the level's own budget of 100,000 nodes. It decides whether another iteration starts,
  // so a position can spend more than this.
  limits.nodes = node_budget;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& text : SignaturePositions()) {
    POSFORMAT record{};
    // A text that does not parse adds neither a move nor a position, which keeps the two counts
    // equal.
    if (!ParseMoves(text, &record)) continue;
    engine.PrepareSearch(limits);
    result.moves.push_back(engine.XlSearch(record));
    // Widened before the addition so the sum is made in 64 bits.
    result.nodes += uint64_t{engine.SearchNodes()} + engine.Vc4Nodes();
    ++result.positions;
  }
  // The time covers parsing and preparation as well as the searches.
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace gomoku
