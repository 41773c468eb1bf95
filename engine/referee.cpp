/*
 * Turns integer seeds into short openings and plays two AI levels from them until a game is
 * decided. PlayLadder derives one seed per opening, has RandomOpening build the record, and passes
 * it to PlayGame once per colour assignment. PlayGame alternates the two players on a growing
 * record and asks its own GameInfo for a verdict after each stone. The outcome, given by colour,
 * is turned back into stronger or weaker level only in PlayLadder's tally.
 */
#include "engine/referee.h"

#include <cstdio>

#include "engine/game_info.h"

namespace gomoku {

// Each step can be undone (the multipliers are odd), so different inputs never collide; 0 maps to
// 0.
uint32_t SeedMix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

namespace {

// An opening's next stone: a point drawn by state on the square of points
// within reach of the centre, placed unless it is taken already.
void DrawStone(POSFORMAT& record, uint32_t& state, int reach) {
  // The state advances even when the point turns out to be taken, so the caller's loop draws a new
  // point instead of repeating this one.
  state = SeedMix(state + 1);
  const uint32_t side = static_cast<uint32_t>(2 * reach + 1);
  // With reach 3, side is 7 and each coordinate runs from 4 to 10.
  const int p = MAKEPOS(7 - reach + static_cast<int>(state % side),
                        7 - reach + static_cast<int>((state >> 8) % side));
  for (int i = 0; i < record.num; ++i)
    if (record.pos[i] == p) return;
  record.pos[record.num++] = static_cast<uint8_t>(p);
}

}  // namespace

POSFORMAT RandomOpening(uint32_t seed, int stones) {
  POSFORMAT record;
  if (stones > 8) stones = 8;
  uint32_t state = SeedMix(seed + 0x9E3779B9u);
  while (record.num < stones) DrawStone(record, state, 3);
  return record;
}

POSFORMAT NearOpening(uint32_t seed, int stones) {
  POSFORMAT record;
  if (stones <= 0) return record;
  if (stones > 8) stones = 8;
  record.pos[record.num++] = static_cast<uint8_t>(MAKEPOS(7, 7));
  // Reach 1 for the second stone leaves only the centre's eight neighbours, as the centre itself
  // is taken and redrawn.
  uint32_t state = SeedMix(seed + 0x7F4A7C15u);
  while (record.num < stones) DrawStone(record, state, record.num == 1 ? 1 : 2);
  return record;
}

RefereedGame PlayGame(LevelPlayer& black, LevelPlayer& white, const POSFORMAT& opening,
                      bool forbid) {
  RefereedGame game;
  game.record = opening;
  GameInfo judge;
  judge.SetForbid(forbid);
  bool occupied[kPackedPoints] = {};
  for (int i = 0; i < opening.num; ++i) occupied[opening.pos[i]] = true;

  while (game.record.num < kBoardPoints) {
    const int side = getSIDE(game.record.num);
    LevelPlayer& mover = side == Black ? black : white;
    const int p = mover.Choose(game.record);
    // The range test comes first because p indexes occupied.
    if (!PosInBoard(p) || occupied[p]) {
      game.noMove = true;
      game.outcome = side == Black ? GameOutcome::kWhiteWins : GameOutcome::kBlackWins;
      return game;
    }
    occupied[p] = true;
    game.record.pos[game.record.num++] = static_cast<uint8_t>(p);
    // The verdict concerns the last stone, so the move must already be in the record.
    const int verdict = judge.XlCheckLastMove(game.record);
    if (verdict == kJudgeFive) {
      game.outcome = side == Black ? GameOutcome::kBlackWins : GameOutcome::kWhiteWins;
      return game;
    }
    if (verdict == kJudgeForbidden && forbid) {
      game.forbiddenLoss = true;
      game.outcome = GameOutcome::kWhiteWins;
      return game;
    }
  }
  game.outcome = GameOutcome::kDraw;
  return game;
}

LadderScore PlayLadder(const LadderOptions& options) {
  LadderScore score;
  const int weak = options.weakerLevel, strong = options.weakerLevel + 1;
  for (int i = 0; i < options.openings; ++i) {
    const uint32_t seed = options.seed * 1000003u + static_cast<uint32_t>(i);
    const POSFORMAT opening = RandomOpening(seed, options.openingStones);
    // Both games of a pair share the opening and each level's seed; only the colours change.
    for (int strongIsBlack = 0; strongIsBlack < 2; ++strongIsBlack) {
      // Fresh players per game: no game learns from the one before.
      LevelPlayer a(strong, options.forbid, SeedMix(seed * 2 + 1));
      LevelPlayer b(weak, options.forbid, SeedMix(seed * 2 + 2));
      LevelPlayer& blackPlayer = strongIsBlack ? a : b;
      LevelPlayer& whitePlayer = strongIsBlack ? b : a;
      const RefereedGame game = PlayGame(blackPlayer, whitePlayer, opening, options.forbid);
      ++score.games;
      if (game.outcome == GameOutcome::kDraw) {
        // With strongIsBlack 0 and a White win both sides are false, hence equal: the stronger
        // level won.
        ++score.draws;
      } else if ((game.outcome == GameOutcome::kBlackWins) == static_cast<bool>(strongIsBlack)) {
        ++score.strongerWins;
      } else {
        ++score.weakerWins;
      }
      if (options.onGame) options.onGame(score.games - 1, game, strongIsBlack);
    }
  }
  return score;
}

std::string FormatLadderScore(int weakerLevel, const LadderScore& score) {
  char line[160];
  // No games gives 0 % instead of a division by zero; 37 wins and 2 draws in 40 games give 95.0.
  const double pct = score.games ? 100.0 * score.StrongerPoints() / score.games : 0.0;
  std::snprintf(line, sizeof line, "level %d vs level %d: %d-%d-%d (%.1f %%) over %d games",
                weakerLevel + 1, weakerLevel, score.strongerWins, score.weakerWins, score.draws,
                pct, score.games);
  return line;
}

}  // namespace gomoku
