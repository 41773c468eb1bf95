/*
 * Gives each kept value of the game its own read and write rules on top of a plain key-value
 * store. The constructor ties properties to lambdas that look the value up in the store on each
 * read, so clamping, defaults that depend on the account, and counting happen at the moment of
 * access. Values also drive each other: a level write raises the parlour counters, and a rise in
 * gold feeds the lifetime earnings. Writes go to the store first, then to disk where asked, and
 * only then raise their event, so subscribers that read back get the new value. CheckDailyCounters
 * has to run for the day's counters to start again from 0.
 */
#include "persistence/game_save.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "persistence/player_prefs.h"
#include "persistence/punctuation.h"
#include "persistence/store_keys.h"
#include "persistence/utf8.h"
#include "platform/local_time.h"

#ifndef GOMOKU_APP_VERSION
// Fallback for a build that does not define the macro itself.
#define GOMOKU_APP_VERSION "0.0.0"
#endif

namespace gomoku {

namespace {

// The number follows the prefix directly: "qx_wzq_vs_ai_win_" and 3 give "qx_wzq_vs_ai_win_3".
std::string IndexedKey(std::string_view prefix, int n) {
  return std::string(prefix) + std::to_string(n);
}

// Clamps while still in 64 bits, so the narrowing cast loses nothing: 3,000,000,000 becomes
// 2,000,000,000, which fits an int, and -5 becomes 0.
int ClampGold(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, GameSave::kGoldCap));
}

// Floor division, so a time before 1970 still falls in the right second.
int64_t UnixSeconds(int64_t millis) {
  // Plain division would round towards zero and put -1 ms in second 0. Here -1 gives -(1000 /
  // 1000) = -1, -1000 also gives -1, and -1001 gives -2.
  return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

}  // namespace

// The null store makes this instance follow PlayerPrefs, so a store installed later through
// PlayerPrefs::Use serves its next read or write.
GameSave& GameSave::Instance() {
  // Never destroyed: the AI worker may still read the stop flag at exit.
  static GameSave* instance = new GameSave(nullptr, Clock::Real());
  return *instance;
}

namespace {
// A static inside a function is built on first call, so the override can be set from other static
// initialisers whatever their order.
std::string& VersionOverride() {
  static std::string version;
  return version;
}
}  // namespace

// With an override set, the pointer refers to that string's own buffer and must not be kept across
// a SetAppVersion call. QXVersion is a copy taken at construction, so later overrides leave it
// unchanged.
const char* GameSave::AppVersion() {
  return VersionOverride().empty() ? GOMOKU_APP_VERSION : VersionOverride().c_str();
}

void GameSave::SetAppVersion(std::string version) { VersionOverride() = std::move(version); }

// The lambdas keep this and a view of the key, not a copy of its text. The key must therefore
// outlive the object, as the literals in store_keys.h do.
StoredProperty<int> GameSave::PlainInt(std::string_view key, int default_value, bool flush) {
  return {[this, key, default_value] { return ReadInt(key, default_value); },
          [this, key, flush](int v) { WriteInt(key, v, flush); }};
}

// Only the write is limited: taking 5 from a value of 3 stores 0, while a negative number already
// in the store is read as it stands.
StoredProperty<int> GameSave::NonNegativeInt(std::string_view key) {
  return {[this, key] { return ReadInt(key, 0); },
          [this, key](int v) { WriteInt(key, std::max(v, 0), false); }};
}

// The default is worked out on each read, so a change of g_bIsHighLevel shows at once for items
// that have no stored level.
StoredProperty<int> GameSave::ItemLevel(std::string_view key, int low_default) {
  return {[this, key, low_default] { return ReadLevel(key, ItemDefault(low_default)); },
          [this, key](int v) { WriteLevel(key, v); }};
}

// Unlike ItemLevel, the getter here can write to the store, because ReadStaffLevel promotes the
// staff of a high-grade account.
StoredProperty<int> GameSave::StaffLevel(std::string_view key, int default_value) {
  return {[this, key, default_value] { return ReadStaffLevel(key, default_value); },
          [this, key](int v) { WriteLevel(key, v); }};
}

// Members are initialised in the order the class declares them, so store_ and clock_ come after
// the properties. The lambdas may be bound here but must not be called before the constructor's
// initialisers have finished.
GameSave::GameSave(std::shared_ptr<KvStore> store, const Clock& clock)
    : QXVersion(AppVersion()),
      ISBGMMusic(PlainInt(keys::kBgmMusic, 1)),
      ISEffSound(PlainInt(keys::kEffectSound, 1)),
      ISMakeSure(
          [this] {
            // Storing the 1 makes the key exist from the first read on, for code that tests its
            // presence. It is not flushed here.
            if (!Store().HasKey(keys::kMakeSure)) {
              Store().SetInt(keys::kMakeSure, 1);
              return 1;
            }
            return ReadInt(keys::kMakeSure, 1);
          },
          [this](int v) { WriteInt(keys::kMakeSure, v, false); }),
      ISShowStep(PlainInt(keys::kShowStep, 0)),
      ISShowForbid(PlainInt(keys::kShowForbid, 1)),
      ISForbid(
          [this] {
            // The AI level is asked on every read. At levels 0 to 2 the stored choice is hidden,
            // not erased, so it shows again at level 3.
            if (ai_level_() <= 2 || !Store().HasKey(keys::kForbid)) return 0;
            return ReadInt(keys::kForbid, 0);
          },
          [this](int v) { WriteInt(keys::kForbid, v, false); }),
      strMyNick([this] { return Store().GetString(keys::kMyNick, ""); },
                [this](std::string v) { Store().SetString(keys::kMyNick, v); }),
      m_nIntegral(NonNegativeInt(keys::kNetScore)),
      m_nExperience(NonNegativeInt(keys::kLocalScore)),
      m_nLocalGameTotalCount(PlainInt(keys::kLocalTotalCount, 0)),
      m_nNetGameWinCount(PlainInt(keys::kNetWinCount, 0)),
      m_nNetGameTotalCount([this] { return ReadInt(keys::kNetTotalCount, 0); },
                           [this](int v) {
                             // Stored before the event, so a subscriber reading the property gets
                             // the new total.
                             WriteInt(keys::kNetTotalCount, v, false);
                             NetGameTotalRoundChanged.Raise();
                           }),
      m_nTotalPlayRound(PlainInt(keys::kTotalPlay, 0)),
      m_nTodayPlayTime(PlainInt(keys::kTodayPlayTime, 0)),
      rateNoticeCount(PlainInt(keys::kRateNoticeCount, 0)),
      m_nTodayAfterRateShowRound(PlainInt(keys::kAfterRateShowRound, 0)),
      myMoveBack(PlainInt(keys::kMoveBackCount, 0, true)),
      myGetAnswer(PlainInt(keys::kAnswerCount, 0, true)),
      simulateGold([this] { return ReadGold(keys::kSimulateGold); },
                   [this](int64_t v) { StoreGold(v); }),
      simulateAllGetGold([this] { return ReadGold(keys::kSimulateAllGetGold); },
                         [this](int64_t v) { StoreAllGetGold(v); }),
      simulatePlantLevel(ItemLevel(keys::kSimulatePlantLevel, 1)),
      simulateSnacksLevel(ItemLevel(keys::kSimulateSnacksLevel, 0)),
      simulateReceptionLevel(ItemLevel(keys::kSimulateReceptionLevel, 1)),
      simulateFloorLevel(ItemLevel(keys::kSimulateFloorLevel, 1)),
      simulateCasherLevel(StaffLevel(keys::kSimulateCasherLevel, 1)),
      simulateServicerLevel(StaffLevel(keys::kSimulateServicerLevel, 0)),
      simulateCleanerLevel(StaffLevel(keys::kSimulateCleanerLevel, 0)),
      simulateSalerLevel(StaffLevel(keys::kSimulateSalerLevel, 0)),
      simulateMaxLevelItemCount(PlainInt(keys::kSimulateMaxLevelItemCount, 0, true)),
      simulateTodayLevelUp(PlainInt(keys::kSimulateTodayLevelUp, 0, true)),
      simulateTodayFirstComfort(PlainInt(keys::kSimulateTodayFirstComfort, 0, true)),
      store_(std::move(store)),
      clock_(&clock) {}

// An empty function is swapped for one returning 0, since calling an empty std::function throws
// and ISForbid calls ai_level_ without a test.
void GameSave::SetAILevelSource(std::function<int()> level) {
  ai_level_ = level ? std::move(level) : [] { return 0; };
}

void GameSave::SetRatingCheck(std::function<bool()> check) {
  rating_check_ = check ? std::move(check) : [] { return true; };
}

// Resolved on every call, so a reference from here should not be held across a change of
// PlayerPrefs' store.
KvStore& GameSave::Store() const { return store_ ? *store_ : PlayerPrefs::Store(); }

int GameSave::ReadInt(std::string_view key, int default_value) const {
  return Store().GetInt(key, default_value);
}

void GameSave::WriteInt(std::string_view key, int value, bool flush) {
  Store().SetInt(key, value);
  if (flush) Store().Save();
}

// A stored 12 reads as 9 and a stored -1 as 0; the default passes through the same clamp.
int GameSave::ReadLevel(std::string_view key, int default_value) const {
  return std::clamp(ReadInt(key, default_value), 0, kTopLevel);
}

void GameSave::WriteLevel(std::string_view key, int level) {
  // The level goes in first because both counters below flush on their own writes, and the first
  // of those flushes should already carry it.
  Store().SetInt(key, level);
  if (level == kTopLevel) simulateMaxLevelItemCount += 1;
  simulateTodayLevelUp += 1;
  Store().Save();
}

int GameSave::ItemDefault(int low_default) const {
  return g_bIsHighLevel ? kHighLevelItemLevel : low_default;
}

// Once promoted, the member reads as 9 and this branch is skipped, so the promotion is counted a
// single time. For a high-grade account with no staff at 9, reading all four adds 4 to both
// counters.
int GameSave::ReadStaffLevel(std::string_view key, int default_value) {
  const int level = ReadLevel(key, default_value);
  if (g_bIsHighLevel && level != kTopLevel) {
    WriteLevel(key, kTopLevel);
    return kTopLevel;
  }
  return level;
}

int GameSave::IndexedLevel(std::string_view prefix, int n) const {
  // Indexes 0 and 1 start at level 1 and later ones at 0; for a high-grade account an unset index
  // starts at 6.
  return ReadLevel(IndexedKey(prefix, n), ItemDefault(n == 0 || n == 1 ? 1 : 0));
}

void GameSave::RaiseIndexedLevel(std::string_view prefix, int n) {
  const int before = IndexedLevel(prefix, n);
  Store().SetInt(IndexedKey(prefix, n), before + 1);
  // Compares the level before the raise, so the top-level count grows on the step from 8 to 9 and
  // not on a raise made from 9.
  if (before == kTopLevel - 1) simulateMaxLevelItemCount += 1;
  simulateTodayLevelUp += 1;
  Store().Save();
}

int GameSave::getSimulateTableLevel(int n) { return IndexedLevel(keys::kSimulateTablePrefix, n); }
void GameSave::setSimulateTableLevel(int n) { RaiseIndexedLevel(keys::kSimulateTablePrefix, n); }
int GameSave::getSimulateChairLevel(int n) { return IndexedLevel(keys::kSimulateChairPrefix, n); }
void GameSave::setSimulateChairLevel(int n) { RaiseIndexedLevel(keys::kSimulateChairPrefix, n); }

int GameSave::ReadGold(std::string_view key) const {
  // A store edited by hand may hold anything an int can: it reads within the cap.
  return ClampGold(ReadInt(key, 0));
}

void GameSave::StoreGold(int64_t value) {
  const int64_t balance = ClampGold(value);
  // Must be read ahead of the SetInt below, or the rise would come out as 0. At 1,999,999,900 a
  // gain of 500 is cut to the cap, so 100 is added to the earnings. Spending adds nothing and
  // takes nothing from them.
  const int64_t before = ReadGold(keys::kSimulateGold);
  // Only what actually lands in the balance counts as earned; every sum is
  // taken in 64 bits.
  if (balance > before)
    StoreAllGetGold(static_cast<int64_t>(ReadGold(keys::kSimulateAllGetGold)) + (balance - before));
  Store().SetInt(keys::kSimulateGold, static_cast<int>(balance));
  Store().Save();
  // Raised on every write, even one that leaves the balance as it was.
  RefreshGoldDisplays.Raise();
}

void GameSave::StoreAllGetGold(int64_t value) {
  Store().SetInt(keys::kSimulateAllGetGold, ClampGold(value));
  Store().Save();
  // After the store, so the achievements see the new total.
  ReevaluateAchievements.Raise();
}

namespace {

// Adds 1; a counter at the top of int stays there instead of wrapping.
int Incremented(int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; }

}  // namespace

// Takes the AI level, not a count: a missing key reads as 0 and becomes 1. The new value is not
// flushed here.
void GameSave::setVSAiWinCount(int nAILevel) {
  const std::string key = IndexedKey(keys::kVsAiWinPrefix, nAILevel);
  Store().SetInt(key, Incremented(ReadInt(key, 0)));
}

int GameSave::getVSAiWinCount(int nAILevel) {
  return ReadInt(IndexedKey(keys::kVsAiWinPrefix, nAILevel), 0);
}

void GameSave::setVSAiPlayCount(int nAILevel) {
  const std::string key = IndexedKey(keys::kVsAiCountPrefix, nAILevel);
  Store().SetInt(key, Incremented(ReadInt(key, 0)));
}

int GameSave::getVSAiPlayCount(int nAILevel) {
  return ReadInt(IndexedKey(keys::kVsAiCountPrefix, nAILevel), 0);
}

std::string GameSave::getPlatformSaveID(std::string_view strCheckID, std::string_view strSaveID,
                                        bool bIsRead) {
  const std::string key = std::string(keys::kSavePlatformIdPrefix) + std::string(strCheckID);
  // Written before the read below, so both modes return what the store holds. With bIsRead set,
  // strSaveID is ignored and an unknown strCheckID gives "".
  if (!bIsRead) Store().SetString(key, strSaveID);
  return Store().GetString(key, "");
}

int GameSave::UsedBoardStyle() {
  // Clamped before the purchase key is built: a stored 7 becomes 3, and board 3 is then used only
  // if its purchase key holds 1.
  const int board = std::clamp(ReadInt(keys::kUseBoard, 0), 0, kBoardStyleCount - 1);
  // A board in use is one bought (the first is the player's from the start).
  const bool owned =
      board == 0 || ReadInt(std::string(keys::kBuyBoardPrefix) + std::to_string(board), 0) == 1;
  return owned ? board : 0;
}

int GameSave::FirstHeadIndex() {
  const int head = ReadInt(keys::kFirstHead, kNoHead);
  // kNoHead is tested first because the clamp would turn -1 into picture 0. A stored 5 reads as 2.
  return head == kNoHead ? kNoHead : std::clamp(head, 0, kHeadCount - 1);
}

// None of these three writes flushes; CheckDailyCounters saves once at its end.
void GameSave::ClearDailyCounters() {
  m_nTodayPlayTime = 0;
  rateNoticeCount = 0;
  m_nTodayAfterRateShowRound = 0;
}

void GameSave::CheckDailyCounters() {
  const int64_t midnight = LocalMidnight(UnixSeconds(UnixTimeMillis()));
  const std::string today = FormatLocalIso8601(midnight);

  // Missing and unreadable are kept apart: a missing key becomes kNoDateTime and counts as a first
  // launch, while "" goes to the parsing branch and keeps the total of rounds.
  const std::string stored =
      Store().HasKey(keys::kLastPlayTime)
          ? Store().GetString(keys::kLastPlayTime, "")  // another type reads as ""
          : std::string(keys::kNoDateTime);
  if (stored == keys::kNoDateTime) {
    // First launch.
    Store().SetString(keys::kLastPlayTime, today);
    ClearDailyCounters();
    m_nTotalPlayRound = 0;
  } else {
    // A text that cannot be read is taken as a day long past; it is not a
    // first launch, so the total of rounds is kept.
    const std::optional<int64_t> last = ParseIso8601(stored);
    // Strictly less, because a second run on the same day finds exactly today's midnight and must
    // keep its counts. A stored day later than today, after the clock was set back, also keeps
    // them.
    if (!last || *last < midnight) {
      ClearDailyCounters();
      Store().SetString(keys::kLastPlayTime, today);
    }
  }
  Store().Save();
}

// Uses the shared instance's real clock; code working on an instance with its own clock needs
// UnixTimeMillis.
int64_t GameSave::GetUnixTime() { return Instance().UnixTimeMillis(); }

int64_t GameSave::UnixTimeMillis() const { return clock_->UnixMillis(); }

int GameSave::StringLength(std::string_view oString) { return DisplayLength(oString); }

bool GameSave::IsSymbol(char32_t c) { return IsNameSymbol(c); }

bool GameSave::IsCanRate() {
  // Either a stored 1 or a QXIrate other than 1 rules the prompt out, whatever the counters say.
  if (ReadInt(keys::kRate, 0) == 1 || QXIrate != 1) return false;
  // A QXIType of 3 skips the wait; otherwise 179 seconds are too few and 180 are enough.
  if (QXIType != 3 && m_nTodayPlayTime < kRateTimeLimitSeconds) return false;
  // Needs fewer than 2 notices and at least 2 rounds. The outside check comes last, so it is
  // called only when all else allows the prompt.
  return rateNoticeCount < kRateCountLimit && m_nTodayAfterRateShowRound > 1 && rating_check_();
}

}  // namespace gomoku
