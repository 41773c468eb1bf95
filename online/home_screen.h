// HomeScreen: what the online clients ask of the home page. Every operation
// does nothing until the page fills it in.
//
//   Exists            whether the home page is open
//   showNickName      shows the player's (new) nickname
#pragma once

namespace gomoku::online {

class HomeScreen {
 public:
  virtual ~HomeScreen() = default;
  virtual bool Exists() const { return false; }
  virtual void showNickName() {}
};

}  // namespace gomoku::online
