// GameSave: the one object through which the game reads and writes what it
// keeps between runs, plus the session-wide values that are not stored (login
// identity, server addresses, remote parameters, challenge data).
//
// Stored values are StoredProperty members named after the value; every read
// goes to the store and every write goes to the store at once. Writes of the
// props, the gold and the parlour are also flushed to disk.
//
// The app uses GameSave::Instance(), which works on PlayerPrefs' current store
// and the real clock. Tests build their own GameSave over their own store and
// a ManualClock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/event.h"
#include "persistence/stored_property.h"
#include "platform/clock.h"
#include "platform/kv_store.h"

namespace gomoku {

class GameSave {
 public:
  static constexpr int kGoldCap = 2'000'000'000;
  static constexpr int kTopLevel = 9;            // items and staff run 0..9
  static constexpr int kHighLevelItemLevel = 6;  // items of a high-grade account start here
  static constexpr int kBoardStyleCount = 4;     // board styles 0..3
  static constexpr int kHeadCount = 3;           // head pictures 0..2
  static constexpr int kNoHead = -1;             // no head picture chosen yet
  static constexpr int kRateTimeLimitSeconds = 180;
  static constexpr int kRateCountLimit = 2;

  // The process-wide instance, created on first use and never replaced.
  static GameSave& Instance();

  // An instance over store (null: whatever PlayerPrefs' current store is at
  // each call) and clock, which must outlive it.
  GameSave(std::shared_ptr<KvStore> store, const Clock& clock);
  GameSave(const GameSave&) = delete;
  GameSave& operator=(const GameSave&) = delete;

  // The version string of this build of the app.
  static const char* AppVersion();
  // Makes the app report another version (a deployment setting); call it
  // before the first Instance(). Empty goes back to the build's version.
  static void SetAppVersion(std::string version);

  // ---- Session values, not stored ----

  std::string QXVersion;  // starts as AppVersion()
  int QXIrate = 1;
  int QXBug = 1;
  int QXAdgame = 1;
  int QXIType = 1;
  int realNameSwitch = 0;
  std::atomic<int> AILevel0Mistak{0};  // read by the AI worker
  std::atomic<int> AILevel1Mistak{0};  // read by the AI worker
  int g_nGetParamValue = 0;
  bool g_bIsLogin = true;
  bool g_bIsCanPlay = true;
  std::atomic<bool> g_bIsPlayerExit{false};  // read by the AI worker: stop searching
  bool g_bIsHighLevel = false;
  std::string strMyID;
  std::string strMyPass;
  std::string strMyHead;
  std::string strHallUrl;
  std::string strMyToken;
  std::string m_strAccountID;
  std::string m_strPlatformID = "1";
  bool m_bIsChannelLogin = false;
  std::string strBirthday;
  std::string gameAddress;
  std::string gameRoomID;
  int m_nChallengeLevel = 0;
  int m_nChallengeStage = 0;
  bool m_bNeedRefreshStageInfo = false;
  std::vector<std::vector<int>> challengeInitStep;
  std::vector<std::vector<std::vector<int>>> challengeAnswer;
  std::string strDialogGetString;
  int m_nShowInterstitialCount = 0;

  // Raised after every write of m_nNetGameTotalCount.
  Event NetGameTotalRoundChanged;
  // Raised after every write of simulateGold: the parlour, home and shop pages
  // subscribe while they exist to redraw their gold.
  Event RefreshGoldDisplays;
  // Raised after every write of simulateAllGetGold, once the new total is
  // stored: the parlour's mission list subscribes while it exists to
  // re-evaluate the achievements.
  Event ReevaluateAchievements;

  // The store this instance reads and writes, for keys that pages own.
  KvStore& Store() const;

  // Where the current AI level (0..4) comes from; level 0 until set.
  void SetAILevelSource(std::function<int()> level);
  // The ads facade's own rating check; true until set.
  void SetRatingCheck(std::function<bool()> check);

  // ---- Settings and player statistics ----

  StoredProperty<int> ISBGMMusic;
  StoredProperty<int> ISEffSound;
  StoredProperty<int> ISMakeSure;  // a read of a missing key stores 1
  StoredProperty<int> ISShowStep;
  StoredProperty<int> ISShowForbid;
  StoredProperty<int> ISForbid;  // 0 unless the AI level is above 2 and the key exists
  StoredProperty<std::string> strMyNick;
  StoredProperty<int> m_nIntegral;    // negative writes store 0
  StoredProperty<int> m_nExperience;  // negative writes store 0
  StoredProperty<int> m_nLocalGameTotalCount;
  StoredProperty<int> m_nNetGameWinCount;
  StoredProperty<int> m_nNetGameTotalCount;  // raises NetGameTotalRoundChanged
  StoredProperty<int> m_nTotalPlayRound;
  StoredProperty<int> m_nTodayPlayTime;            // seconds; daily counter
  StoredProperty<int> rateNoticeCount;             // daily counter
  StoredProperty<int> m_nTodayAfterRateShowRound;  // daily counter
  StoredProperty<int> myMoveBack;                  // flushed
  StoredProperty<int> myGetAnswer;                 // flushed

  // The one gold balance of the game, 0..kGoldCap (a stored value outside
  // reads clamped); a rise is added to simulateAllGetGold. Flushed, then
  // RefreshGoldDisplays is raised.
  StoredProperty<int, int64_t> simulateGold;
  // Lifetime earnings, 0..kGoldCap. Flushed, then ReevaluateAchievements.
  StoredProperty<int, int64_t> simulateAllGetGold;

  // ---- Per-index statistics and identities ----

  void setVSAiWinCount(int nAILevel);  // adds 1
  int getVSAiWinCount(int nAILevel);
  void setVSAiPlayCount(int nAILevel);  // adds 1
  int getVSAiPlayCount(int nAILevel);
  // Unless bIsRead, first stores strSaveID; returns the stored text.
  std::string getPlatformSaveID(std::string_view strCheckID, std::string_view strSaveID,
                                bool bIsRead);

  // ---- Parlour (every write flushed) ----
  // Level reads are clamped to 0..kTopLevel, as they index the level tables.

  int getSimulateTableLevel(int n);
  void setSimulateTableLevel(int n);  // raises the level by 1
  int getSimulateChairLevel(int n);
  void setSimulateChairLevel(int n);  // raises the level by 1

  // Items: a write of 9 counts one more top-level item; every write counts an
  // upgrade today.
  StoredProperty<int> simulatePlantLevel;
  StoredProperty<int> simulateSnacksLevel;
  StoredProperty<int> simulateReceptionLevel;
  StoredProperty<int> simulateFloorLevel;
  // Staff: as items; for a high-grade account a read of any level but 9
  // stores 9 (counted as a write) and reads 9.
  StoredProperty<int> simulateCasherLevel;
  StoredProperty<int> simulateServicerLevel;
  StoredProperty<int> simulateCleanerLevel;
  StoredProperty<int> simulateSalerLevel;
  StoredProperty<int> simulateMaxLevelItemCount;
  StoredProperty<int> simulateTodayLevelUp;
  StoredProperty<int> simulateTodayFirstComfort;

  // ---- Indexes kept by the pages that own them, read for indexing ----

  // "qx_wzq_use_board", clamped to 0..kBoardStyleCount-1; 0 when that board
  // was never bought.
  int UsedBoardStyle();
  // "qx_wzq_first_head": kNoHead when none was chosen yet, else clamped to
  // 0..kHeadCount-1.
  int FirstHeadIndex();

  // ---- Daily counters ----

  // Run when the page manager starts and when it forces a re-login. On the
  // first launch stores today's local midnight and clears the daily counters
  // and m_nTotalPlayRound; on the first run of a later day clears the daily
  // counters and stores that day's midnight, so the day's later runs keep
  // their counts.
  void CheckDailyCounters();

  // ---- Utilities ----

  // Now, in milliseconds since 1970-01-01 00:00 UTC, from the instance's clock.
  static int64_t GetUnixTime();
  int64_t UnixTimeMillis() const;

  // Display length of a nickname: ASCII counts 1, Chinese characters 2.
  static int StringLength(std::string_view oString);
  // Unicode punctuation and the ASCII symbols, which names may not contain.
  static bool IsSymbol(char32_t c);
  // Whether the store-rating prompt may be shown now.
  bool IsCanRate();

 private:
  StoredProperty<int> PlainInt(std::string_view key, int default_value, bool flush = false);
  StoredProperty<int> NonNegativeInt(std::string_view key);
  StoredProperty<int> ItemLevel(std::string_view key, int low_default);
  StoredProperty<int> StaffLevel(std::string_view key, int default_value);

  int ReadInt(std::string_view key, int default_value) const;
  void WriteInt(std::string_view key, int value, bool flush);
  int ReadLevel(std::string_view key, int default_value) const;
  // The counting of every parlour item or staff write.
  void WriteLevel(std::string_view key, int level);
  int ItemDefault(int low_default) const;
  int ReadStaffLevel(std::string_view key, int default_value);
  void RaiseIndexedLevel(std::string_view prefix, int n);
  int IndexedLevel(std::string_view prefix, int n) const;
  // A gold value as stored, clamped to 0..kGoldCap.
  int ReadGold(std::string_view key) const;
  void StoreGold(int64_t value);
  void StoreAllGetGold(int64_t value);
  void ClearDailyCounters();

  std::shared_ptr<KvStore> store_;
  const Clock* clock_;
  std::function<int()> ai_level_ = [] { return 0; };
  std::function<bool()> rating_check_ = [] { return true; };
};

}  // namespace gomoku
