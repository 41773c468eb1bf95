// LinkRoute: which service a WebSocket upgrade asks for, from its request
// path: the login service at "/gobangLogin/", the hall at "/gameHall/TOKEN",
// a room at "/gameRoom/TOKEN/ROOM". A query string is ignored; anything else
// is no route.
//
//   ParseRoute(target)       // the route, kind kNone when the path names none
//   HallPath(), RoomPath()   // the prefixes handed out after the public address
#pragma once

#include <string>
#include <string_view>

namespace gomoku::server {

enum class LinkKind { kNone, kLogin, kHall, kRoom };

struct LinkRoute {
  LinkKind kind = LinkKind::kNone;
  std::string token;
  std::string roomId;
};

inline constexpr std::string_view kLoginPath = "/gobangLogin/";
inline constexpr std::string_view kHallPath = "/gameHall/";
inline constexpr std::string_view kRoomPath = "/gameRoom/";

LinkRoute ParseRoute(std::string_view target);

}  // namespace gomoku::server
