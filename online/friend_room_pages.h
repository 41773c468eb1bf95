// FriendRoomPages: what the hall and room clients ask of the friend-room
// pages (the room page, its creation page and the friend-room home page).
// Every operation does nothing until the pages fill it in.
//
//   RoomPageExists, HomePageExists       whether those pages are open
//   showReady(mine)                      the ready mark of me or the opponent
//   refreshRoom                          the room page shows the room again
//   refreshRival                         the room page shows the opponent again
//   closeRoomPage                        closes the room page
//   closeCreatePage                      closes the creation page
//   showNickName                         the home page shows the new nickname
#pragma once

namespace gomoku::online {

class FriendRoomPages {
 public:
  virtual ~FriendRoomPages() = default;
  virtual bool RoomPageExists() const { return false; }
  virtual bool HomePageExists() const { return false; }
  virtual void showReady(bool /*mine*/) {}
  virtual void refreshRoom() {}
  virtual void refreshRival() {}
  virtual void closeRoomPage() {}
  virtual void closeCreatePage() {}
  virtual void showNickName() {}
};

}  // namespace gomoku::online
