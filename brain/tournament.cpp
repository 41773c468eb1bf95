#include "brain/tournament.h"

#include <algorithm>
#include <iterator>

#include "brain/opening_book.h"
#include "brain/protocol.h"

namespace gomoku {

namespace {

VctLimits LimitsFor(int64_t budgetMs, uint32_t nodesPerMs, int depth) {
  VctLimits limits;
  limits.depth = depth;
  const int64_t nodes =
      std::clamp<int64_t>(budgetMs * nodesPerMs, 200, TournamentPlayer::kMaxVctNodes);
  limits.nodes = static_cast<uint32_t>(nodes);
  return limits;
}

}  // namespace

int TournamentPlayer::Think(const POSFORMAT& record, const MoveTime& time, const Message& message) {
  GameInfo& g = engine_;
  // 1. Set-up and the record. Without tables the level search answers (it
  // reports a failed set-up itself); the first stones, and a five to make or
  // to stop, need no threat-space search.
  if (!g.Initialized()) g.XlInitialize();
  if (!g.Initialized() || g.Exiting() || !g.XlLoadPosFormat(record)) return g.XlSearch(record);
  // The book's first replies, searched without the forbidden rule.
  if (openingBook_ && !g.IsForbid()) {
    const int p = BookMove(record);
    if (PosInBoard(p)) {
      message("MESSAGE opening book: " + PointText(p));
      return p;
    }
  }
  if (!search_ && !refused_) {
    refused_ = reserve_ && !reserve_(kTableBytes);
    if (!refused_) {
      search_ = std::make_unique<PvsSearch>(g);
      vct_ = std::make_unique<ThreatSpaceSearch>(g);
    }
  }
  if (refused_) return g.XlSearch(record);
  const int side = getSIDE(record.num);
  if (record.num < 4 || g.HasWinningPoint(side) || g.HasWinningPoint(OPP(side)))
    return search_->Search(record);

  // 2. A win by threes and fours: its first move. The engine's deadline is
  // the question's until it ends, then the search's again.
  g.SetDeadline(time.ownVct);
  std::vector<uint8_t> line;
  const VctResult own =
      vct_->Solve(side, LimitsFor(time.budgetMs, kOwnVctNodesPerMs, kVctDepth), &line);
  if (own.verdict == VctVerdict::kWin && PosInBoard(own.move) && g.Cell(own.move) == EmptyPoint) {
    message("MESSAGE win by threes and fours, " + std::to_string(own.nodes) + " nodes, line " +
            PointsText(line));
    return own.move;
  }
  g.SetDeadline(time.hard);
  g.ClearTimeOutUnlessStopped();
  if (g.Stopping()) return search_->Search(record);

  // 3. The opponent's win by threes and fours if the side passed: only the
  // moves that stop it are searched. None found: the game is lost against
  // best play, and the search picks the stubbornest move among all. The
  // moves the budget left undecided are asked again with kDefenceGrowth
  // times the budget while the share of time lasts (a defence that only
  // looks like one is often refuted a little deeper); a pass cut short
  // keeps what the passes before it found, and so does a pass that refutes
  // every move left: those held out longest, against an opponent who may
  // not find the win either.
  g.SetDeadline(time.defence);
  VctLimits limits = LimitsFor(time.budgetMs, kDefenceNodesPerMs, kVctDepth);
  VctDefences defences = vct_->RootDefences(side, limits);
  for (int pass = 1;
       pass < kDefencePasses && defences.threat == VctVerdict::kWin && !defences.undecided.empty();
       ++pass) {
    limits.nodes = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{limits.nodes} * kDefenceGrowth, kMaxVctNodes));
    const VctDefences again = vct_->RootDefences(side, limits, defences.undecided);
    if (again.threat != VctVerdict::kWin) break;
    // The moves decided before, and those of the asked ones still standing
    // (all lists are sorted).
    std::vector<uint8_t> decided, kept;
    std::set_difference(defences.moves.begin(), defences.moves.end(), defences.undecided.begin(),
                        defences.undecided.end(), std::back_inserter(decided));
    std::set_union(decided.begin(), decided.end(), again.moves.begin(), again.moves.end(),
                   std::back_inserter(kept));
    if (kept.empty()) break;
    defences.moves = std::move(kept);
    defences.undecided = again.undecided;
  }
  g.SetDeadline(time.hard);
  g.ClearTimeOutUnlessStopped();
  if (defences.threat == VctVerdict::kWin && !defences.moves.empty()) {
    message("MESSAGE the opponent threatens a win by threes and fours: " +
            std::to_string(defences.moves.size()) + " defences, " + PointsText(defences.moves));
    g.SetRootMoves(defences.moves);
  }

  // 4. The principal variation search.
  const int p = search_->Search(record);
  g.SetRootMoves({});
  return p;
}

}  // namespace gomoku
