// The native host: the application side that owns the device account, the
// privacy prompt, platform logins, adverts and quitting. The game calls it by
// class and method name, without arguments; the host answers later by calling
// named methods of CallAndroid on the frame thread.
//
// On the desktop the host is DesktopHost; tests use a host that records calls.
#pragma once

#include <stdexcept>
#include <string>

namespace gomoku {

// A call the host does not know (a missing class or method).
struct HostCallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class NativeHost {
 public:
  virtual ~NativeHost() = default;
  // Calls a static method of a host class; throws HostCallError when the host
  // has no such class or method.
  virtual void CallStatic(const std::string& klass, const std::string& method) = 0;
};

}  // namespace gomoku
