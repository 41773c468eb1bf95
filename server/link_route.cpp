/*
 * Tries the login, hall and room prefixes in turn and fills the route only after the parts have
 * passed their length and slash checks, so a rejected path yields kNone with no token or room id
 * left in it.
 */
#include "server/link_route.h"

namespace gomoku::server {

namespace {
constexpr size_t kMaxPart = 64;
}

LinkRoute ParseRoute(std::string_view target) {
  target = target.substr(0, target.find('?'));
  LinkRoute route;
  // The login path matches with or without its final slash.
  if (target == kLoginPath || target == kLoginPath.substr(0, kLoginPath.size() - 1)) {
    route.kind = LinkKind::kLogin;
  } else if (target.starts_with(kHallPath)) {
    const auto token = target.substr(kHallPath.size());
    if (token.empty() || token.size() > kMaxPart || token.find('/') != std::string_view::npos)
      return {};
    route.kind = LinkKind::kHall;
    route.token = token;
  } else if (target.starts_with(kRoomPath)) {
    const auto rest = target.substr(kRoomPath.size());
    const auto slash = rest.find('/');
    // The slash's index equals the token's length, so 0 means an empty token.
    if (slash == std::string_view::npos || slash == 0 || slash > kMaxPart) return {};
    const auto room = rest.substr(slash + 1);
    if (room.empty() || room.size() > kMaxPart || room.find('/') != std::string_view::npos)
      return {};
    route.kind = LinkKind::kRoom;
    route.token = rest.substr(0, slash);
    route.roomId = room;
  }
  return route;
}

}  // namespace gomoku::server
