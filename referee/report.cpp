/*
 * Turns game and tournament results into text and reads the moves of a log line back. Results are
 * stored by colour while readers think in brains A and B, so GameLine and GameLogLine translate
 * through aBlack. GameLogLine and ReadGameLogMoves share one format: a change to the moves field
 * in one needs the same change in the other.
 */
#include "referee/report.h"

#include <cstdio>
#include <sstream>

#include "brain/protocol.h"

namespace gomoku::referee {

namespace {

// The record's first count moves.
std::string Moves(const POSFORMAT& record, int count) {
  return PointsText(std::span(record.pos).first(static_cast<size_t>(count)));
}

std::string Times(const std::string& name, const MoveTimes& t) {
  return name + " max " + std::to_string(t.maxMs) + " avg " + std::to_string(t.AverageMs()) + " ms";
}

std::string WinDrawLoss(const Tally& t) {
  return std::to_string(t.wins) + "-" + std::to_string(t.draws) + "-" + std::to_string(t.losses);
}

}  // namespace

// The names follow the colours, but the times are listed for A first whoever was Black. The move
// count leaves out the opening: a record of 33 stones with an opening of 2 gives 31 moves.
std::string GameLine(const PlayedGame& game, const std::string& nameA, const std::string& nameB,
                     int totalGames) {
  const GameResult& r = game.result;
  const std::string& black = game.aBlack ? nameA : nameB;
  const std::string& white = game.aBlack ? nameB : nameA;
  std::string outcome;
  if (r.winner == Winner::kNone) {
    outcome = "draw: " + r.detail;
  } else {
    outcome = (r.winner == Winner::kBlack ? black : white) + " wins: " + r.detail;
  }
  outcome += std::string(" [") + EndingName(r.ending) + "]";
  const MoveTimes& timesA = game.aBlack ? r.black : r.white;
  const MoveTimes& timesB = game.aBlack ? r.white : r.black;
  return "game " + std::to_string(game.number) + "/" + std::to_string(totalGames) + " opening " +
         std::to_string(game.opening) + " [" + Moves(r.record, r.openingStones) + "] black " +
         black + " white " + white + ": " + outcome + ", " +
         std::to_string(r.record.num - r.openingStones) + " moves; " + Times(nameA, timesA) + ", " +
         Times(nameB, timesB);
}

std::string ScoreTable(const TournamentResult& result, const std::string& nameA,
                       const std::string& nameB) {
  // 5 is the length of the heading "brain"; a longer name widens the first column for the heading
  // and both rows alike.
  size_t width = 5;
  for (const std::string* n : {&nameA, &nameB}) width = std::max(width, n->size());
  char line[256];
  std::string out;
  std::snprintf(line, sizeof line, "%-*s %5s %5s %5s %6s %6s %14s %14s %7s\n",
                static_cast<int>(width), "brain", "games", "wins", "draws", "losses", "faults",
                "black W-D-L", "white W-D-L", "score");
  out += line;
  for (int i = 0; i < 2; ++i) {
    const BrainScore& s = i == 0 ? result.a : result.b;
    const Tally t = s.Total();
    // The score takes six places and the per cent sign a seventh, which lines it up under the
    // seven-wide heading.
    std::snprintf(line, sizeof line, "%-*s %5d %5d %5d %6d %6d %14s %14s %6.1f%%\n",
                  static_cast<int>(width), (i == 0 ? nameA : nameB).c_str(), t.Games(), t.wins,
                  t.draws, t.losses, t.faults, WinDrawLoss(s.asBlack).c_str(),
                  WinDrawLoss(s.asWhite).c_str(), s.Percent());
    out += line;
  }
  return out;
}

std::string GameLogLine(const PlayedGame& game, const std::string& nameA,
                        const std::string& nameB) {
  const GameResult& r = game.result;
  const char* winner = r.winner == Winner::kBlack   ? "black"
                       : r.winner == Winner::kWhite ? "white"
                                                    : "none";
  // The moves are separated by blanks, so they must stay the last field: the reader takes
  // everything after " moves=" as points.
  return "game=" + std::to_string(game.number) + " opening=" + std::to_string(game.opening) +
         " black=" + (game.aBlack ? nameA : nameB) + " white=" + (game.aBlack ? nameB : nameA) +
         " winner=" + winner + " ending=" + EndingName(r.ending) +
         " stones=" + std::to_string(r.openingStones) + " moves=" + Moves(r.record, r.record.num);
}

// The 7 added below skips the seven characters of " moves=". An empty list of moves is valid and
// gives an empty record. After a false return for a bad move, record holds the moves read before
// it.
bool ReadGameLogMoves(const std::string& line, POSFORMAT* record) {
  const size_t at = line.find(" moves=");
  if (at == std::string::npos) return false;
  *record = POSFORMAT{};
  std::istringstream words(line.substr(at + 7));
  std::string word;
  // The count is tested first, so a full record is refused before anything is written past it, and
  // Occupied sees a point that has parsed.
  while (words >> word) {
    int p = PASS;
    std::string error;
    if (record->num >= kBoardPoints || !ParsePoint(word, p, error) || Occupied(*record, p))
      return false;
    record->pos[record->num++] = static_cast<uint8_t>(p);
  }
  return true;
}

}  // namespace gomoku::referee
