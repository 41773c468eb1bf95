// OnlineLink: what the shell's pages ask of the online clients (the login
// and hall clients): whether the hall is logged in, connecting it, closing
// the login server's connection, logging in again, asking for an opponent,
// and the clients' frame step. The online layer implements it; until it is built, OfflineLink
// answers that nothing is connected.
#pragma once

namespace gomoku {

class OnlineLink {
 public:
  virtual ~OnlineLink() = default;
  virtual bool HallLoggedIn() const = 0;
  virtual void ConnectHall() = 0;
  virtual void CloseLoginConnection() = 0;
  virtual void Relogin() = 0;
  // Asks the hall for an opponent. False when no request went out (then no
  // match screen opens: it would wait for ever).
  virtual bool RequestRandomMatch() = 0;
  // Once a frame, from the page manager: pump the clients, reconnect.
  virtual void FrameStep() = 0;
};

class OfflineLink final : public OnlineLink {
 public:
  bool HallLoggedIn() const override { return false; }
  void ConnectHall() override {}
  void CloseLoginConnection() override {}
  void Relogin() override {}
  bool RequestRandomMatch() override { return false; }
  void FrameStep() override {}
};

}  // namespace gomoku
