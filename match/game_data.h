// GameData: the settings of the match being played (mode, state, AI level,
// result) and the rank tables, shared by the pages that start, play and score
// a match.
#pragma once

#include <array>
#include <string>

#include "shell/match_setup.h"
#include "shell/ranks.h"

namespace gomoku {

// Modes (nGameMode): kModeAI .. kModeFriendRoom, with the match screen's
// arguments in shell/match_setup.h.

// Match states (m_nGameState).
inline constexpr int kStateColourChosen = 0;
inline constexpr int kStatePlayingAI = 1;
inline constexpr int kStatePlayingTwo = 2;
inline constexpr int kStatePlayingOnline = 6;
inline constexpr int kStateLayout = -1;
// Refused for taps like the layout states; no flow of the match sets it.
inline constexpr int kStateBlocked = -2;
inline constexpr int kStateOver = -3;
inline constexpr int kStateRebuilding = -4;

// Results (nIsWinner).
inline constexpr int kResultWin = 0;   // the local player (two players: Black) won
inline constexpr int kResultLoss = 1;  // the local player (two players: White) lost
inline constexpr int kResultDraw = 2;
inline constexpr int kResultForbidden = 3;  // lost by a forbidden move

class GameData {
 public:
  static GameData& Instance();

  int nGameMode = kModeAI;
  int m_nGameState = -1;
  int m_nLastState = kStatePlayingAI;
  int m_nAILevel = 0;
  int nIsWinner = 0;
  int nLastStep = 255;
  bool m_bIsEndingGame = false;
  bool m_bIsShowPromptAnswer = false;
  int netMyWinCount = 0;
  int netRivalWinCount = 0;
  int netDrawCount = 0;
  int nChallengeDif = 0;
  int nChallengeIndex = 0;

  static constexpr const std::array<int, 23>& scoreLevel = ranks::kScoreLevel;
  static inline const std::array<std::string, 23>& singleLevelName = ranks::kSingleLevelName;
  static constexpr const std::array<int, 22>& scoreNetLevel = ranks::kScoreNetLevel;
  static inline const std::array<std::string, 22>& netLevelName = ranks::kNetLevelName;
  static const std::array<std::string, 5> str_challengeLevel;
  // The AI levels' titles, shown wherever a level is named.
  static const std::array<std::string, 5> str_gameLevel;

  // Clears the result and the last move.
  void InitGameInfo();
  // As InitGameInfo; the match start calls this one.
  void InitGameInfoSave();
  // Clears the friend-room tallies.
  void InitNetGameInfo();

  // The online rank of a score and the experience rank (shell/ranks.h).
  static int NetRankIndex(int score) { return ranks::NetRankIndex(score); }
  static int ExperienceRankIndex(int experience) { return ranks::ExperienceRankIndex(experience); }

  // Takes the match screen's arguments: the mode, its playing state (also
  // the state to return to) and, for the AI and challenges, level and stage.
  void Apply(const MatchSetup& setup);
};

}  // namespace gomoku
