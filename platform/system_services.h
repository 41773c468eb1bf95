// What the game asks of the operating system beyond drawing and sound: the
// system browser and whether the network is reachable. The app uses the
// desktop implementation; tests use a double that records the addresses.
#pragma once

#include <functional>
#include <string>

namespace gomoku {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Opens an http or https address in the system browser. False (with why)
  // when the address is of another kind or no browser could be started.
  virtual bool OpenUrl(const std::string& url, std::string* why = nullptr) = 0;
  // Whether any network besides loopback is up.
  virtual bool NetworkReachable() const = 0;
};

// The desktop: xdg-open for the browser (started directly, never through a
// shell), the machine's interfaces for reachability. An address that cannot be
// opened is also handed to onOpenFailed, so the game tells the player whoever
// asked for it.
class DesktopSystem final : public SystemServices {
 public:
  bool OpenUrl(const std::string& url, std::string* why = nullptr) override;
  // The address and why it did not open (no xdg-open, not a web address).
  std::function<void(const std::string& url, const std::string& why)> onOpenFailed;
  bool NetworkReachable() const override;

 private:
  bool Open(const std::string& url, std::string& why);
};

// True for "http://..." and "https://..." addresses without control characters.
bool IsWebAddress(const std::string& url);

}  // namespace gomoku
