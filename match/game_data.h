// GameData: the settings of the match being played (mode, state, AI level,
// result) and the rank tables, shared by the pages that start, play and score
// a match.
#pragma once

#include <array>
#include <string>

namespace gomoku {

// Modes (nGameMode).
inline constexpr int kModeAI = 0;
inline constexpr int kModeTwoPlayers = 1;
inline constexpr int kModeChallenge = 2;
inline constexpr int kModeOnlineRandom = 4;
inline constexpr int kModeFriendRoom = 5;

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

  static constexpr std::array<int, 23> scoreLevel = {
      0,    30,   60,   100,  180,  300,   500,   1000,  1600,  2300,  3100, 4000,
      5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 15000};
  static const std::array<std::string, 23> singleLevelName;
  static constexpr std::array<int, 22> scoreNetLevel = {
      0,    20,   50,   100,  180,  300,  500,  700,  900,  1100, 1300,
      1600, 2000, 2400, 2800, 3200, 3600, 4000, 4500, 5000, 5500, 6000};
  static const std::array<std::string, 22> netLevelName;
  static const std::array<std::string, 5> str_challengeLevel;
  // The AI levels' titles, shown wherever a level is named.
  static const std::array<std::string, 5> str_gameLevel;

  // Clears the result and the last move.
  void InitGameInfo();
  // As InitGameInfo; the match start calls this one.
  void InitGameInfoSave();
  // Clears the friend-room tallies.
  void InitNetGameInfo();

  // The online rank of a score: the last threshold of scoreNetLevel at or
  // below it, scanning from the first; 0 when even the first is above it.
  static int NetRankIndex(int score);
  // The experience rank of the same rule over scoreLevel.
  static int ExperienceRankIndex(int experience);
};

}  // namespace gomoku
