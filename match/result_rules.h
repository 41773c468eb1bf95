// The rules of a finished match's results, apart from the panel that shows
// them: the rank titles of the two ladders, the experience gained against the
// AI, the statistics, the result line and its sound, the challenge progress,
// the friend-room lines, the rating-prompt and interstitial counters.
//
//   Ranks ......... ExperienceTitle, NetTitle
//   Against AI .... PlayerWonAgainstAi, AiExperienceChange, ScoreAgainstAi
//   Result line ... ResultLineFor
//   Counters ...... CountPlayedMatch, CountForRating, CountInterstitial
//   Challenge ..... RecordStagePassed, StagePassKey
//   Friend room ... SeriesScore, SeriesLine, CountdownLine
//
// The online values come from RoomResultState, which the room client fills
// when a settlement arrives. Frame thread only.
#pragma once

#include <functional>
#include <string>

#include "match/game_data.h"
#include "persistence/game_save.h"
#include "platform/kv_store.h"

namespace gomoku {

// What the room client knows about the online match that just ended. The
// defaults stand until online play fills them.
struct RoomResultState {
  static RoomResultState& Instance();

  int m_nRivalHeadIndex = 3;  // the opponent's head picture
  std::string m_strRivalName = "对手";
  int m_nRivalIntegral = 0;  // the opponent's online score, for the title
  std::string m_strUseTime = "00:00:00";
  int m_nIntegralChange = 0;  // the score change, as a gain
  int m_nNetFriendTime = 5;   // seconds to the next round of a friend room
  bool bIsTotalOver = false;  // the friend-room series is over
  int nHomeOwnerUid = 0;
  int myUID = 0;
  int m_nRoundTotal = 1;   // rounds of the friend-room series
  int m_nPlayedRound = 0;  // rounds of it played so far
  // Sends a message to the room ("ONE_MORE_ROUND_C2S", ...) with a result
  // (0 when it has none).
  std::function<void(const std::string& message, int result)> send = [](const std::string&, int) {};
};

// ---- Ranks ----
std::string ExperienceTitle(int experience);
std::string NetTitle(int score);

// ---- Against the AI ----
// Whether the local player won a result of type nType (0..3). A forbidden
// move (type 3) is always Black's, so it is a win only for a player with White.
bool PlayerWonAgainstAi(int nType, bool playerFirst);
// The experience change: 0 for a draw, ±(5 × level + 5) for a win or a loss.
int AiExperienceChange(int nType, int level, bool playerFirst);

struct AiScore {
  int change = 0;
  int experience = 0;  // after the change, never below 0
};
// Applies a finished match to the statistics: the games at that level, the
// AI wins on a win, the experience.
AiScore ScoreAgainstAi(GameSave& save, int nType, int level, bool playerFirst);

// ---- Result line ----
struct ResultLine {
  std::string text;
  int sound = 2;             // AudioManager effect index
  bool lossPicture = false;  // show the loss picture instead of the win one
  bool hidePicture = false;  // a draw shows neither
};
ResultLine ResultLineFor(int mode, int nType, bool playerFirst);

// ---- Counters ----
// The total of played matches, in every mode but 3.
void CountPlayedMatch(GameSave& save, int mode);
// The rating prompt's counters after a match. True when the rating page is to
// open (a win the rating check allows): the matches since the last prompt go
// back to 0 and the prompt count rises. Otherwise the matches since the last
// prompt rise while the prompt count is below dailyLimit.
bool CountForRating(GameSave& save, int nType, int dailyLimit);
// Every second AI result shows an interstitial: true when this one does.
bool CountInterstitial(GameSave& save);

// ---- Challenge ----
// "qx_wzq_cj_<level>_<stage - 1>_pass" for the stage numbered from 1.
std::string StagePassKey(int level, int stage);
// A won stage: its pass key, and the highest level and stage reached, raised
// only when this one lies beyond them.
void RecordStagePassed(KvStore& store, int level, int stage);

// ---- Friend room ----
std::string SeriesScore(int myWins, int rivalWins);
// "共3局,胜1局，负1局" and "，未完成1局" when rounds remain.
std::string SeriesLine(int rounds, int played, int myWins, int rivalWins);
// "5s后开始下一局(1/3)".
std::string CountdownLine(int seconds, int played, int rounds);

}  // namespace gomoku
