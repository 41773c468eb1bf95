// OverPage: the results panel the match screen opens when a match ends. It
// shows who won, the moves and the time, both players with their heads and
// rank titles and, by game mode, the experience or online score won or lost,
// a friend-room series with the countdown to its next round, or the stage a
// challenge reached; it scores the match through result_rules.h.
//
//   Opening ........ Show(nType) (opens and fills), initWithType(nType)
//   Buttons ........ closeAll, netGoOn, netFriendNextRound, netFriendOnceMore,
//                    localFriendOnceMore, chooseStage, replayNowStage, toNextStage
//   Friend room .... showNextRoundInvite(seconds), netOnceMoreInit
//   Closing ........ closePage
//
//   Result panel "bg": "spr_result", "text_result", "btn_close", "btn_home",
//     "btn_goOn", "btn_localOnceMore",
//     "players/{my,rival}/{spr_head,text_name,levelBg/text_level}",
//     "stepInfo/{text_steps,text_time}", "aiInfo/{text_exp,text_change}",
//     "netInfo/{text_score,text_change}", "localInfo/{spr_gold,text_winner}",
//     "friendRound/{text_score,text_countdown,btn_nextRound}",
//     "friendTotal/{text_score,text_series,btn_onceMore,btn_back}"
//   Challenge panel "challenge": "spr_result", "text_result", "text_stage",
//     "text_level", "btn_chooseStage", "btn_replay", "btn_next"
//
// What the panel does to the match screen goes through OverPageHost, which
// the match screen implements and opens the panel with, so this page never
// sees the screen.
#pragma once

#include <memory>
#include <string>

#include "shell/page.h"

namespace gomoku {

class OverPageHost {
 public:
  virtual ~OverPageHost() = default;

  // ---- The match that ended ----
  virtual int MoveCount() const { return 0; }
  virtual int PlaySeconds() const { return 0; }
  // The local player moved first (had Black).
  virtual bool PlayerFirst() const { return true; }
  // Challenges: the level being played has a stage after the current one.
  virtual bool HasNextStage() const { return false; }

  // ---- What the panel asks of the match screen ----
  // The local player's colour for the next match (true: Black, moving first).
  virtual void SetPlayerFirst(bool /*first*/) {}
  virtual void SetMyTurn(bool /*myTurn*/) {}
  virtual void Restart() {}
  // Leave the match for the home page.
  virtual void GoHome() {}
  // Close the match screen (a new online match follows from the home page).
  virtual void CloseMatchScreen() {}
  virtual void PlayNextStage() {}
  // The challenge list redraws its stages (a stage was won).
  virtual void RefreshStageList() {}
};

// What the match screen gives the panel it opens: itself, and its liveness
// (the panel may outlive the screen for a moment).
struct OverPageArgs {
  OverPageHost* host = nullptr;
  std::weak_ptr<bool> hostAlive;
};

class OverPage : public Page {
 public:
  static constexpr const char* kName = "OverPage";
  static constexpr const char* kInviteText = "对方邀请你再来一轮对局，是否同意？";
  static constexpr int kCountdownMs = 1000;
  static constexpr int kNextMatchDelayMs = 100;

  static OverPage* Instance;
  static void Register();
  // Opens the panel for the match screen of args and fills it for the
  // result; null without a template.
  static OverPage* Show(UIManager& ui, const OverPageArgs& args, int nType);
  // The match screen's side (a host that does nothing once it is gone).
  OverPageHost& Host() const;

  explicit OverPage(const PageContext& context);
  ~OverPage() override;

  void Start() override;
  void Close() override { closePage(); }

  void initWithType(int nType);

  void closeAll();
  void netGoOn();
  void netFriendNextRound();
  void netFriendOnceMore();
  void localFriendOnceMore();
  void chooseStage();
  void replayNowStage();
  void toNextStage();

  void showNextRoundInvite(float autoRefuseTime);
  void netOnceMoreInit();
  void closePage();

  int m_nType = 0;
  // The seconds the friend-room countdown shows next.
  int m_nNetFriendTime = 0;

 private:
  void ShowOnly(const char* panel);
  void ShowPlayers(int mode);
  void ShowStepInfo();
  void InitChallenge(int nType);
  void InitAgainstAi(int nType);
  void InitLocal(int nType);
  void InitOnlineRandom(int nType);
  void InitFriendRoom();
  void CountdownTick();
  void Shown(const std::string& path, bool shown) const;

  DelayHandle countdown_;
  OverPageHost* host_ = nullptr;
  std::weak_ptr<bool> host_alive_;
};

}  // namespace gomoku
