/*
 * Supplies the defaults and small calculations of the shared online context. New OnlineScreens
 * point at the do-nothing objects here, which all instances share.
 */
#include "online/online_context.h"

#include <random>

namespace gomoku::online {

namespace {
LoginScreen g_noLogin;
HomeScreen g_noHome;
MatchScreen g_noMatch;
FriendRoomPages g_noFriendRoom;
ResultPanel g_noResult;
MessageDialog g_noDialog;
}  // namespace

OnlineScreens::OnlineScreens()
    : login(&g_noLogin),
      home(&g_noHome),
      match(&g_noMatch),
      friendRoom(&g_noFriendRoom),
      result(&g_noResult),
      dialog(&g_noDialog) {}

int64_t OnlineContext::NowSeconds() const {
  const int64_t ms = clock.UnixMillis();
  // Adding 500 before the truncating division rounds halves away from zero: 1500 gives 2 and,
  // through the negation, -1500 gives -2.
  return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

int OnlineContext::RandomBelow(int n) const {
  // Also keeps the remainder below from dividing by zero.
  if (n <= 0) return 0;
  if (random) return static_cast<int>(random() % static_cast<uint32_t>(n));
  static std::mt19937 generator{std::random_device{}()};
  return static_cast<int>(generator() % static_cast<uint32_t>(n));
}

std::string LoginServiceUrl(std::string_view server) {
  while (!server.empty() && server.back() == '/') server.remove_suffix(1);
  return std::string(server) + "/gobangLogin/";
}

}  // namespace gomoku::online
