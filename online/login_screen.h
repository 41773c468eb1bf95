// LoginScreen: what the login client asks of the login page. The page does
// what it names; every operation does nothing until a page fills it in.
//
//   Exists                   whether the login page is open
//   showMessageLine(text)    puts a text on the page's message line
//   goToHome                 leaves the page for the home screen
//   showRegisterResult(ok, text)
//                            the registration's success, or its failure text
//   setAccountField(account, password)
//                            puts an account back into the page's field
//   checkConnectAndLogin(sendLogin)
//                            the page's connection check: sends the login at
//                            once while the login link is open, else retries
//                            (without a page: at once)
//   loginAgain               logs in again with the saved platform account,
//                            or the device account when none is saved
//   ExitAllPageAndRelogin    the page manager closes every page and starts a
//                            new login
#pragma once

#include <functional>
#include <string>

namespace gomoku::online {

class LoginScreen {
 public:
  virtual ~LoginScreen() = default;
  virtual bool Exists() const { return false; }
  virtual void showMessageLine(const std::string& /*text*/) {}
  virtual void goToHome() {}
  virtual void showRegisterResult(bool /*success*/, const std::string& /*text*/) {}
  virtual void setAccountField(const std::string& /*account*/, const std::string& /*password*/) {}
  virtual void checkConnectAndLogin(const std::function<void()>& sendLogin) { sendLogin(); }
  virtual void loginAgain() {}
  virtual void ExitAllPageAndRelogin() {}
};

}  // namespace gomoku::online
