/*
 * Turns a result type, the mode and the local player's colour into the texts shown and the numbers
 * saved. PlayerWonAgainstAi decides both the experience change and the win counter, so the two
 * cannot disagree. The title and line functions only compute, while ScoreAgainstAi and the Count
 * functions move counters on each call and so belong once to a match. RecordStagePassed may be
 * repeated for the same stage without further effect.
 */
#include "match/result_rules.h"

#include <algorithm>

#include "persistence/store_keys.h"

namespace gomoku {

RoomResultState& RoomResultState::Instance() {
  static RoomResultState instance;
  return instance;
}

std::string ExperienceTitle(int experience) {
  return GameData::singleLevelName[GameData::ExperienceRankIndex(experience)];
}

std::string NetTitle(int score) { return GameData::netLevelName[GameData::NetRankIndex(score)]; }

bool PlayerWonAgainstAi(int nType, bool playerFirst) {
  if (nType == kResultWin) return true;
  if (nType == kResultForbidden) return !playerFirst;
  return false;
}

int AiExperienceChange(int nType, int level, bool playerFirst) {
  // Draws leave first, because PlayerWonAgainstAi answers false for them too and they would cost a
  // full step.
  if (nType == kResultDraw) return 0;
  // Steps run 5, 10, 15, 20, 25 for levels 0 to 4; a level outside that range is scored as the
  // nearest one.
  const int step = 5 * std::clamp(level, 0, 4) + 5;
  return PlayerWonAgainstAi(nType, playerFirst) ? step : -step;
}

AiScore ScoreAgainstAi(GameSave& save, int nType, int level, bool playerFirst) {
  AiScore score;
  score.change = AiExperienceChange(nType, level, playerFirst);
  if (PlayerWonAgainstAi(nType, playerFirst)) save.setVSAiWinCount(level);
  save.setVSAiPlayCount(level);
  save.m_nExperience += score.change;  // a fall below 0 stores 0
  // Read back, not added up, to pick up the floor at 0: from 10, a loss at level 4 ends at 0 while
  // change still says -25.
  score.experience = save.m_nExperience;
  return score;
}

ResultLine ResultLineFor(int mode, int nType, bool playerFirst) {
  ResultLine line;
  // With two players on one device the type speaks of Black, not of a local player: a win is
  // Black's, a loss or a forbidden move gives it to White, and playerFirst plays no part.
  if (mode == kModeTwoPlayers) {
    if (nType == kResultWin) {
      line.text = "黑棋胜";
    } else if (nType == kResultLoss || nType == kResultForbidden) {
      line.text = "白棋胜";
    } else {
      line.text = "和棋";
      line.sound = 4;
    }
    return line;
  }
  switch (nType) {
    case kResultWin: line.text = playerFirst ? "黑棋胜" : "白棋胜"; break;
    case kResultForbidden:
      // Black lost by a forbidden move: White won, which is the player's loss
      // when the player had Black.
      line.text = "白棋胜";
      if (playerFirst) {
        line.sound = 3;
        line.lossPicture = true;
      }
      break;
    case kResultDraw:
      line.text = "和棋";
      line.sound = 4;
      line.hidePicture = true;
      break;
    // Takes a loss and also any type not listed above.
    default:
      line.text = playerFirst ? "黑棋负" : "白棋负";
      line.sound = 3;
      line.lossPicture = true;
      break;
  }
  return line;
}

void CountPlayedMatch(GameSave& save, int mode) {
  if (mode != 3) save.m_nTotalPlayRound += 1;
}

bool CountForRating(GameSave& save, int nType, int dailyLimit) {
  if (nType == kResultWin && save.IsCanRate()) {
    save.m_nTodayAfterRateShowRound = 0;
    save.rateNoticeCount += 1;
    return true;
  }
  // Also reached by a win that IsCanRate refuses.
  if (save.rateNoticeCount < dailyLimit) save.m_nTodayAfterRateShowRound += 1;
  return false;
}

bool CountInterstitial(GameSave& save) {
  // The counter goes to 1, then reaches 2 and returns to 0, so from 0 the answers run false, true,
  // false, true.
  if (++save.m_nShowInterstitialCount < 2) return false;
  save.m_nShowInterstitialCount = 0;
  return true;
}

std::string StagePassKey(int level, int stage) {
  // Stage 3 of level 1 puts "1_2" between prefix and suffix. The record page counts passes through
  // this same key, so writer and reader must keep sharing it.
  return std::string(keys::kChallengeStagePrefix) + std::to_string(level) + "_" +
         std::to_string(stage - 1) + std::string(keys::kChallengePassSuffix);
}

void RecordStagePassed(KvStore& store, int level, int stage) {
  store.SetInt(StagePassKey(level, stage), 1);
  const int highest_level = store.GetInt(keys::kChallengeHighestLevel, 0);
  const int highest_stage = store.GetInt(keys::kChallengeHighestStage, 0);
  // Level outranks stage: after level 1 stage 9, level 2 stage 1 raises the record, and level 1
  // stage 10 no longer does. The pass key above is written either way.
  if (level > highest_level) {
    store.SetInt(keys::kChallengeHighestLevel, level);
    store.SetInt(keys::kChallengeHighestStage, stage);
  } else if (level == highest_level && stage > highest_stage) {
    store.SetInt(keys::kChallengeHighestLevel, level);
    store.SetInt(keys::kChallengeHighestStage, stage);
  }
}

std::string SeriesScore(int myWins, int rivalWins) {
  return std::to_string(myWins) + ":" + std::to_string(rivalWins);
}

std::string SeriesLine(int rounds, int played, int myWins, int rivalWins) {
  std::string line = "共" + std::to_string(rounds) + "局,胜" + std::to_string(myWins) + "局，负" +
                     std::to_string(rivalWins) + "局";
  if (rounds > played) line += "，未完成" + std::to_string(rounds - played) + "局";
  return line;
}

std::string CountdownLine(int seconds, int played, int rounds) {
  return std::to_string(seconds) + "s后开始下一局(" + std::to_string(played) + "/" +
         std::to_string(rounds) + ")";
}

}  // namespace gomoku
