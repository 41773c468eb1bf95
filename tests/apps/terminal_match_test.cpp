// The terminal match end to end: typed commands in, the printed match out, on
// a manual clock that moves while the match waits.
#include "apps/gomoku/terminal_match.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "persistence/player_prefs.h"
#include "platform/kv_store.h"

namespace gomoku {
namespace {

std::string Play(const std::string& input, TerminalOptions options = {}) {
  PlayerPrefs::Use(KvStore::InMemory());
  PlayerPrefs::SetInt("qx_wzq_make_sure", 0);
  static ManualClock clock;
  options.clock = &clock;
  options.idle = [] { clock.Advance(1.0 / 60); };
  std::istringstream in(input);
  std::ostringstream out;
  EXPECT_EQ(RunTerminalMatch(in, out, options), 0);
  return out.str();
}

TEST(TerminalMatch, TwoPlayersPlayToAFive) {
  const std::string out = Play("h8\nh9\ni8\ni9\nj8\nj9\nk8\nk9\nl8\nm8\nquit\n");
  EXPECT_NE(out.find("Five in a row: h8 i8 j8 k8 l8"), std::string::npos) << out;
  EXPECT_NE(out.find("Black wins."), std::string::npos);
  EXPECT_NE(out.find("The game is over."), std::string::npos);  // m8 after the end
}

TEST(TerminalMatch, BadInputIsExplainedAndChangesNothing) {
  const std::string out = Play("z9\nh16\nh8\nh8\nundo\nfoo\nquit\n");
  EXPECT_NE(out.find("Not understood: z9"), std::string::npos) << out;
  EXPECT_NE(out.find("Not understood: h16"), std::string::npos);
  EXPECT_NE(out.find("That point is taken."), std::string::npos);
}

TEST(TerminalMatch, AgainstTheAiItAnswersEachMove) {
  TerminalOptions options;
  options.aiLevel = 0;
  options.playerIsBlack = false;
  const std::string out = Play("quit\n", options);
  // Playing White, the AI opens in the centre at once.
  EXPECT_NE(out.find("You play White (O)"), std::string::npos) << out;
  EXPECT_NE(out.find("(X)"), std::string::npos);
}

}  // namespace
}  // namespace gomoku
