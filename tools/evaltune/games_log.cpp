/*
 * Turns a log into games line by line: the winner and the opening's count are picked out as text
 * fields, the moves are read by the referee's own reader, and a game is appended only after all
 * three have passed. A line that fails adds one message instead, and reading goes on. Both lists
 * are only appended to, so several logs can share them.
 */
#include "tools/evaltune/games_log.h"

#include <cstdlib>

#include "referee/report.h"

namespace gomoku::evaltune {

namespace {

// The value of "key=value" among a line's space-separated fields; false
// when the line has no such field.
bool Field(const std::string& line, const std::string& key, std::string* value) {
  const std::string tag = key + "=";
  size_t at = 0;
  while (at < line.size()) {
    // The last field has no space after it: find gives npos, min turns that into the line's
    // length, and the next step ends the loop.
    const size_t end = std::min(line.find(' ', at), line.size());
    if (line.compare(at, tag.size(), tag) == 0) {
      *value = line.substr(at + tag.size(), end - at - tag.size());
      return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace

void ReadGamesLog(std::istream& in, const std::string& name, std::vector<LoggedGame>* games,
                  std::vector<std::string>* errors) {
  std::string line;
  // The count rises on blank and skipped lines too, so the number in a message is the line's place
  // in the log.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    auto fail = [&](const std::string& why) {
      errors->push_back(name + ":" + std::to_string(number) + ": " + why + ", line skipped");
    };
    LoggedGame game;
    std::string winner, stones;
    if (!Field(line, "winner", &winner) || !Field(line, "stones", &stones)) {
      fail("not a game line (no winner= or stones=)");
      continue;
    }
    if (winner != "black" && winner != "white" && winner != "none") {
      fail("winner '" + winner + "' is not black, white or none");
      continue;
    }
    char* end = nullptr;
    const long opening = std::strtol(stones.c_str(), &end, 10);
    // An empty value has to be refused by itself, since strtol reads it as 0 with nothing left
    // over. A number too large for long comes back at the limit of long and fails the range test.
    if (stones.empty() || *end != '\0' || opening < 0 || opening > kBoardPoints) {
      fail("stones '" + stones + "' is not a count of stones");
      continue;
    }
    if (!referee::ReadGameLogMoves(line, &game.record)) {
      fail("the moves are not a game (a point off the board or played twice)");
      continue;
    }
    game.openingStones = static_cast<int>(opening);
    game.winner = winner == "black" ? Black : winner == "white" ? White : kNoWinner;
    games->push_back(game);
  }
}

}  // namespace gomoku::evaltune
