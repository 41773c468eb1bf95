/*
 * Holds the one shared set of match settings and fills it from a match screen's arguments. Apply
 * derives the playing state from the mode and copies level and stage just for the modes that use
 * them. The Init methods reset results or tallies and leave those settings alone.
 */
#include "match/game_data.h"

namespace gomoku {

const std::array<std::string, 5> GameData::str_challengeLevel = {"初窥门径", "小试牛刀", "崭露头角",
                                                                 "信手拈来", "登峰造极"};

const std::array<std::string, 5> GameData::str_gameLevel = {"初出茅庐", "崭露头角", "炉火纯青",
                                                            "出神入化", "登峰造极"};

GameData& GameData::Instance() {
  static GameData instance;
  return instance;
}

void GameData::InitGameInfo() {
  nIsWinner = 0;
  // As a packed point 255 is (15, 15), outside the board's 0..14, so no real move equals it.
  nLastStep = 255;
}

void GameData::InitGameInfoSave() { InitGameInfo(); }

void GameData::InitNetGameInfo() {
  netMyWinCount = 0;
  netRivalWinCount = 0;
  netDrawCount = 0;
}

void GameData::Apply(const MatchSetup& setup) {
  nGameMode = setup.nGameMode;
  switch (setup.nGameMode) {
    case kModeTwoPlayers: m_nGameState = kStatePlayingTwo; break;
    case kModeOnlineRandom:
    case kModeFriendRoom: m_nGameState = kStatePlayingOnline; break;
    default: m_nGameState = kStatePlayingAI; break;
  }
  m_nLastState = m_nGameState;
  if (setup.nGameMode == kModeAI || setup.nGameMode == kModeChallenge)
    m_nAILevel = setup.m_nAILevel;
  if (setup.nGameMode == kModeChallenge) {
    nChallengeDif = setup.nChallengeDif;
    nChallengeIndex = setup.nChallengeIndex;
  }
}

}  // namespace gomoku
