// HomePage: the hub. It shows the player (head picture, nickname, online rank
// name, gold), opens the game modes and the menu pages, counts today's play
// time once a second and, for minors, watches the evening curfew.
//
// Buttons (template paths):
//   "btn_singlePlayer" / "btn_players"      show the single-player and two-player panels
//   "obj_singlePlayer/bg/btn_vsAI"          "LevelChoose"
//   "obj_singlePlayer/bg/btn_challenge"     "ChallengeChoose" (or "RatePage" while locked)
//   "obj_players/bg/btn_online"             online match, behind the online guards
//   "obj_players/bg/btn_friend"             "NetFriendHomePage", behind the guards (or "RatePage")
//   "obj_players/bg/btn_local"              two players on this device: "GamePage"
//   "btn_simulate"                          the parlour, with its tune
//   "btn_btnPackage"                        the menu: settings, replays, rules
//   "btn_shop", "btn_notice", "btn_oppoMore", "panel_iosBtn/btn_longChallenge"
//   "textBg/bg_head/spr_head"               "PlayerPage" (the records, "MyGameResult",
//                                           while it does not exist), or a step of the
//                                           debug sequence
// The online guards: without network, not logged in, or the hall not logged
// in, a message says which, and nothing opens. A page that does not exist
// yet (the parlour, the replays) opens nothing and "敬请期待" says so.
#pragma once

#include <string>

#include "persistence/event.h"
#include "persistence/game_save.h"
#include "shell/page.h"

namespace gomoku {

class HomePage : public Page {
 public:
  static constexpr const char* kName = "HomePage";
  static HomePage* Instance;
  static void Register();

  explicit HomePage(const PageContext& context);
  ~HomePage() override;
  void Start() override;

  void refreshGold();
  void refreshNickName();
  void refreshLevel();
  void unlockSelect();

  // The buttons, as they call them.
  void showSinglePlayMode(bool shown);
  void showPlayersMode(bool shown);
  void VsAiCallBack();
  void OnlineCallBack();
  void FriendCallBack();
  void LocalCallBack();
  void ChallengeCallBack();
  void simulateCallBack();
  void packageCallBack();
  void HeadCallBack();

  bool LocksShown() const;
  int nDebugClick = 0;
  DelayHandle playTimeUpdate;

 private:
  // True when the network, the login and the hall login all hold; otherwise
  // shows the message of the first that does not.
  bool OnlineGuards();
  void updataTime();
  void UnderAgeStrictLimitTime();
  bool ReviewMode() const;
  bool HealthNoticeOpen() const;
  void OpenRatePage(int notice);

  // The save whose gold this page follows, until it closes.
  GameSave* gold_source_ = nullptr;
  Event::Token gold_token_ = 0;
  Subscription level_changed_;
  DelayHandle curfew_;
};

}  // namespace gomoku
