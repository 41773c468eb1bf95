// Every key of the game's key-value store. A key ending in "Prefix" is
// followed directly (no separator) by a decimal index or a text.
#pragma once

#include <string_view>

namespace gomoku::keys {

// Settings and player statistics (GameSave properties).
inline constexpr std::string_view kBgmMusic = "qx_wzq_bgm";
inline constexpr std::string_view kEffectSound = "qx_wzq_sound";
// Whether this key exists matters as well as its value: the first read of ISMakeSure stores 1
// under it.
inline constexpr std::string_view kMakeSure = "qx_wzq_make_sure";
inline constexpr std::string_view kShowStep = "qx_wzq_show_step";
inline constexpr std::string_view kShowForbid = "qx_wzq_show_forbid";
// Read as 0 while the key is missing or the AI level is 2 or lower, whatever is stored.
inline constexpr std::string_view kForbid = "qx_wzq_forbid";
inline constexpr std::string_view kMyNick = "qx_wzq_my_nick_name";
// Backs m_nIntegral; a negative write is stored as 0, and the same holds for kLocalScore below.
inline constexpr std::string_view kNetScore = "qx_wzq_net_score";
inline constexpr std::string_view kLocalScore = "qx_wzq_local_score";
inline constexpr std::string_view kLocalTotalCount = "qx_wzq_local_total_count";
inline constexpr std::string_view kNetWinCount = "qx_wzq_net_win_count";
inline constexpr std::string_view kNetTotalCount = "qx_wzq_net_total_count";
// Reset only on a first launch, not with each new day.
inline constexpr std::string_view kTotalPlay = "qx_wzq_total_play";
// This key and the two after it are the daily counters that CheckDailyCounters sets to 0 on a
// later day.
inline constexpr std::string_view kTodayPlayTime = "qx_wzq_today_play_time";
inline constexpr std::string_view kRateNoticeCount = "qx_wzq_rate_notice_count";
inline constexpr std::string_view kAfterRateShowRound = "qx_wzq_after_rate_show_round";
inline constexpr std::string_view kMoveBackCount = "qx_wzq_move_back_count";
// The store finds a value by the exact text, so the spelling has to stay: under a changed key,
// saved counts would read as 0.
inline constexpr std::string_view kAnswerCount = "qx_wzq_anwer_count";
// Kept as an int and read within 0 to 2,000,000,000.
inline constexpr std::string_view kSimulateGold = "qx_wzq_simulate_gold";
// Grows by each rise of the gold balance and does not fall when gold is spent.
inline constexpr std::string_view kSimulateAllGetGold = "qx_wzq_simulate_all_get_gold";

// Per-index statistics and identities.
inline constexpr std::string_view kVsAiWinPrefix = "qx_wzq_vs_ai_win_";
// Counts games played per AI level, separately from the wins: level 2 uses "qx_wzq_vs_ai_count_2".
inline constexpr std::string_view kVsAiCountPrefix = "qx_wzq_vs_ai_count_";
// Has no closing underscore, so an id of "7" gives "qx_wzq_save_platform_id7".
inline constexpr std::string_view kSavePlatformIdPrefix = "qx_wzq_save_platform_id";

// Parlour items, staff and counters.
inline constexpr std::string_view kSimulateTablePrefix = "qx_wzq_simulate_table_";
// Holds one level per index, so index 3 is "qx_wzq_simulate_chair_3". Without a stored value,
// indexes 0 and 1 read as 1 and others as 0, or all as 6 for a high-grade account.
inline constexpr std::string_view kSimulateChairPrefix = "qx_wzq_simulate_chair_";
inline constexpr std::string_view kSimulatePlantLevel = "qx_wzq_simulate_plant_level";
// Reads as 0 when unset, where the plant, reception and floor levels read as 1; for a high-grade
// account all four read as 6.
inline constexpr std::string_view kSimulateSnacksLevel = "qx_wzq_simulate_snacks_level";
inline constexpr std::string_view kSimulateReceptionLevel = "qx_wzq_simulate_reception_level";
inline constexpr std::string_view kSimulateFloorLevel = "qx_wzq_simulate_floor_level";
// The one staff level that reads as 1 when unset; the other three read as 0. For a high-grade
// account a read turns any of the four into 9.
inline constexpr std::string_view kSimulateCasherLevel = "qx_wzq_simulate_casher_level";
inline constexpr std::string_view kSimulateServicerLevel = "qx_wzq_simulate_servicer_level";
inline constexpr std::string_view kSimulateCleanerLevel = "qx_wzq_simulate_cleaner_level";
inline constexpr std::string_view kSimulateSalerLevel = "qx_wzq_simulate_saler_level";
// A running count, not worked out from the levels, so code that writes a level key directly leaves
// it behind.
inline constexpr std::string_view kSimulateMaxLevelItemCount =
    "qx_wzq_simulate_max_level_item_count";
// Goes up by 1 with every item, staff, table or chair write made through GameSave.
inline constexpr std::string_view kSimulateTodayLevelUp = "qx_wzq_simulate_today_level_up";
inline constexpr std::string_view kSimulateTodayFirstComfort =
    "qx_wzq_simulate_today_first_comfort";

// Keys read and written by the pages that own them.
inline constexpr std::string_view kLastPlayTime = "qx_last_play_time";  // local date-time text
// A stored 1 makes IsCanRate answer false from then on.
inline constexpr std::string_view kRate = "qx_wzq_rate";
// A missing key reads as -1, meaning no picture chosen, which differs from a stored 0, the first
// picture.
inline constexpr std::string_view kFirstHead = "qx_wzq_first_head";
inline constexpr std::string_view kSaveUidPrefix = "qx_wzq_save_uid";    // + account
inline constexpr std::string_view kSavePassPrefix = "qx_wzq_save_pass";  // + account
inline constexpr std::string_view kRealNameCount = "qx_wzq_real_name_count";
inline constexpr std::string_view kRealNameResult = "qx_wzq_real_name_result";
inline constexpr std::string_view kAuthenticationState = "authenticationState";
inline constexpr std::string_view kQueryRealNamePrefix = "QueryRealNameQX_";  // + name + "_" + id
inline constexpr std::string_view kRealNameBig5ToGbPrefix = "RealNameBig5ToGb_";  // + name
inline constexpr std::string_view kPrivacyAccess = "qx_wzq_privace_access";
// Followed by the board number; a value of 1 marks the board as bought. Board 0 needs no such key.
inline constexpr std::string_view kBuyBoardPrefix = "qx_wzq_buy_board_";
// Not enough by itself: UsedBoardStyle falls back to 0 unless the purchase key of that board holds
// 1.
inline constexpr std::string_view kUseBoard = "qx_wzq_use_board";
inline constexpr std::string_view kChallengeHighestLevel = "qx_wzq_chellenge_highest_level";
inline constexpr std::string_view kChallengeHighestStage = "qx_wzq_chellenge_highest_stage";
// The "_" between the numbers keeps keys apart: level 1, stage 12 gives "1_12" and level 11, stage
// 2 gives "11_2", which would both be "112" without it.
inline constexpr std::string_view kChallengeStagePrefix = "qx_wzq_cj_";  // + level + "_" + stage
inline constexpr std::string_view kChallengePassSuffix = "_pass";
inline constexpr std::string_view kChallengeLockedSuffix = "_locked";
// This key and the next two carry no "qx_wzq_" in front; the text must be used exactly as written
// here.
inline constexpr std::string_view kVsAiLevel = "vs_ai_level";
inline constexpr std::string_view kVsAiForbid = "vs_ai_forbid";
inline constexpr std::string_view kVsAiColor = "vs_ai_color";
inline constexpr std::string_view kMakeSureDisplay = "qx_wzq_make_sure_yqz";
inline constexpr std::string_view kShowCountDisplay = "qx_wzq_show_count_yqz";
inline constexpr std::string_view kForbidPromptDisplay = "qx_wzq_forbid_prompt_yqz";
inline constexpr std::string_view kCheckSaveComfortTime =
    "qx_check_save_comfort_time";                                                      // date-time
inline constexpr std::string_view kLastGetSimulateGold = "qx_last_get_simulate_gold";  // date-time
inline constexpr std::string_view kSimulateGoldTemp = "qx_simulate_gold_temp";
inline constexpr std::string_view kSimulateMissionPrefix = "qx_wzq_simulate_mission_";
inline constexpr std::string_view kSimulateAchievementPrefix = "qx_wzq_simulate_achievement_";
inline constexpr std::string_view kSimulateMainMissionIndex = "qx_wzq_simulate_main_mission_index";
inline constexpr std::string_view kSimulateCompleteOneTable = "qx_wzq_simulate_complete_one_table";
// Begins with the whole text of the key above yet names a separate value, since keys are looked up
// by their full text.
inline constexpr std::string_view kSimulateCompleteOneTableDaily =
    "qx_wzq_simulate_complete_one_table_daily";

// The text a date-time key holds before anything was stored.
inline constexpr std::string_view kNoDateTime = "0";

}  // namespace gomoku::keys
