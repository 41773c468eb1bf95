// A brute-force win-by-fours solver over the reference judge, written from the
// plain rules: every move is a four, the defender's reply is the single point
// that stops the five, and the chain wins with two five points at once, a five,
// or a block that Black may not play (forbidden rule on). On request, without
// the forbidden rule, a double three also ends the chain as a win when the
// defender can then make neither a five nor a four anywhere.
#pragma once

#include <optional>
#include <vector>

#include "tests/engine/reference_judge.h"

namespace gomoku::ref {

struct VcfQuestion {
  Board board;
  int colour;       // kBlack or kWhite: the attacker, to move
  bool forbidRule;  // Black's forbidden points count
  // Forbidden rule off only: a move that leaves two open threes on two lines
  // through it wins when the defender then has no five and no four to make.
  // Its one reply blocks one line at most, and the other line's straight four
  // follows against no counter-threat.
  bool threesWin = false;
};

// Whether the attacker wins by fours within maxFours of its moves.
bool VcfWins(VcfQuestion q, int maxFours);

// The fewest fours the attacker needs (1 = a five or an unstoppable four now),
// or nullopt when none within maxFours.
std::optional<int> VcfLength(const VcfQuestion& q, int maxFours);

// Whether playing first at m (a four or a five) starts a win within maxFours.
bool VcfWinsStartingAt(VcfQuestion q, Point m, int maxFours);

}  // namespace gomoku::ref
