// MatchSetup: the typed arguments with which a page opens the match screen
// ("GamePage"): the mode, and for the AI and challenges the level and stage.
// The home page (two players on one device, an online match), the level
// chooser and the challenge list open the screen with one; the screen writes
// it into the match's shared state as it opens.
//
//   ui.GetUI("GamePage", 0, MatchSetup::TwoPlayers());
#pragma once

namespace gomoku {

// Modes (GameData::nGameMode).
inline constexpr int kModeAI = 0;
inline constexpr int kModeTwoPlayers = 1;
inline constexpr int kModeChallenge = 2;
inline constexpr int kModeOnlineRandom = 4;
inline constexpr int kModeFriendRoom = 5;

struct MatchSetup {
  int nGameMode = kModeAI;
  int m_nAILevel = 0;       // the AI's level (modes AI and challenge)
  int nChallengeDif = 0;    // the challenge's level
  int nChallengeIndex = 0;  // the challenge's stage, 1-based

  static MatchSetup VersusAi(int level) { return {kModeAI, level, 0, 0}; }
  static MatchSetup TwoPlayers() { return {kModeTwoPlayers, 0, 0, 0}; }
  static MatchSetup OnlineRandom() { return {kModeOnlineRandom, 0, 0, 0}; }
  static MatchSetup Challenge(int aiLevel, int level, int stage) {
    return {kModeChallenge, aiLevel, level, stage};
  }
};

}  // namespace gomoku
