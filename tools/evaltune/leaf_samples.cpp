/*
 * Replays a game stone by stone and turns its quiet positions into rows for the fit. GameSamples
 * grows the position and hands it to QuietSample, which loads it into the shared GameInfo, so g is
 * left holding the last position loaded. Features then flattens a sample.
 */
#include "tools/evaltune/leaf_samples.h"

#include "engine/pvs_search.h"

namespace gomoku::evaltune {

bool QuietSample(GameInfo& g, const POSFORMAT& position, int winner, LeafSample* out) {
  // A full board has no side to move and so no result to learn from.
  if (position.num >= kBoardPoints || !g.XlLoadPosFormat(position)) return false;
  const int side = getSIDE(position.num), opp = OPP(side);
  if (g.HasWinningPoint(side) || g.HasWinningPoint(opp)) return false;
  // The budget of the search's own question at a node.
  for (const int attacker : {side, opp}) {
    g.SetVc4Limit(PvsSearch::kNodeVc4Nodes);
    if (IsProvenWin(g.QVC4(attacker, nullptr))) return false;
  }
  for (int code = 0; code < kPointCodes; ++code) {
    out->own[code] = g.CodeCount(side, code);
    out->their[code] = g.CodeCount(opp, code);
  }
  out->result = winner == kNoWinner ? 0.5 : winner == side ? 1.0 : 0.0;
  out->stones = position.num;
  return true;
}

std::vector<LeafSample> GameSamples(GameInfo& g, const POSFORMAT& record, int winner, int fromPly) {
  std::vector<LeafSample> samples;
  POSFORMAT position;
  for (int ply = 0; ply < record.num; ++ply) {
    // The sample is taken before the move is added, so position holds exactly ply stones and the
    // finished game is never sampled: 30 moves with fromPly 6 give the positions of 6 to 29
    // stones.
    if (ply >= fromPly) {
      LeafSample s;
      if (QuietSample(g, position, winner, &s)) samples.push_back(s);
    }
    position.pos[position.num++] = record.pos[ply];
  }
  return samples;
}

std::vector<double> Features(const LeafSample& s, const std::vector<int>& codes) {
  std::vector<double> row;
  row.reserve(2 * codes.size());
  for (const int c : codes) row.push_back(s.own[c]);
  // Negated, so that a positive weight means a good shape for its owner in both halves of the row.
  for (const int c : codes) row.push_back(-s.their[c]);
  return row;
}

}  // namespace gomoku::evaltune
