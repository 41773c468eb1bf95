// OnlineContext: what the three online clients share: the saved state, the
// clock, the settings of the match being played, the screens they call, the
// network check, a source of random numbers and the login server's address.
// The owner keeps everything it points at alive for as long as the clients.
//
//   OnlineScreens          the screen interfaces, each never null (no-op
//                          defaults until pages fill them in)
//   LoginServiceUrl(host)  the login address: the loginServer setting with
//                          the path "/gobangLogin/"
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "online/friend_room_pages.h"
#include "online/home_screen.h"
#include "online/login_screen.h"
#include "online/match_screen.h"
#include "online/match_settings.h"
#include "online/message_dialog.h"
#include "online/result_panel.h"
#include "persistence/game_save.h"
#include "platform/clock.h"

namespace gomoku::online {

struct OnlineScreens {
  OnlineScreens();
  LoginScreen* login;
  HomeScreen* home;
  MatchScreen* match;
  FriendRoomPages* friendRoom;
  ResultPanel* result;
  MessageDialog* dialog;
};

struct OnlineContext {
  OnlineContext(GameSave& s, const Clock& c, MatchSettings& m) : save(s), clock(c), match(m) {}

  GameSave& save;
  const Clock& clock;
  MatchSettings& match;
  OnlineScreens screens;
  // Whether the device has network access now.
  std::function<bool()> hasNetwork = [] { return true; };
  // A uniformly drawn non-negative number.
  std::function<uint32_t()> random;
  std::string loginServiceUrl;

  // Now in whole Unix seconds, rounded to the nearest second.
  int64_t NowSeconds() const;
  // A number in 0..n-1 from random.
  int RandomBelow(int n) const;
};

// The login server's address: server (the loginServer setting, with or
// without a trailing "/") followed by the path "/gobangLogin/".
std::string LoginServiceUrl(std::string_view server);

}  // namespace gomoku::online
