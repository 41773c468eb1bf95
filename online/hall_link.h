// HallLink: the shell's OnlineLink over the online clients. It owns the room
// client, the hall client and, through the hall, the login client, which it
// makes (and so connects) at once, as the game's start-up does.
//
//   HallLoggedIn          whether the hall link has opened since the login
//   ConnectHall           the hall's connectHall
//   CloseLoginConnection  ends the login client (safe inside its handlers)
//   Relogin               the login client logs in again (a new one when the
//                         hall had ended it)
//   RequestRandomMatch    askMatchGame; false, sending nothing, when the hall
//                         link is not open
//   FrameStep             the hall's frame step, with the time since the last
//                         one on the context's clock
//   Hall, Room            the clients, for the pages that talk to them
#pragma once

#include "online/game_manager.h"
#include "online/hall_manager.h"
#include "online/online_context.h"
#include "shell/online_link.h"

namespace gomoku::online {

class HallLink final : public OnlineLink {
 public:
  // context outlives the link.
  explicit HallLink(OnlineContext& context);

  bool HallLoggedIn() const override { return hall_.loggedIn; }
  void ConnectHall() override { hall_.connectHall(); }
  void CloseLoginConnection() override { hall_.DropLoginClient(); }
  void Relogin() override;
  bool RequestRandomMatch() override;
  void FrameStep() override;

  HallManager& Hall() { return hall_; }
  GameManager& Room() { return room_; }

 private:
  OnlineContext& context_;
  GameManager room_;
  HallManager hall_;
  double lastFrame_;
};

}  // namespace gomoku::online
