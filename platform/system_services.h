// What the game asks of the operating system beyond drawing and sound: the
// system browser and whether the network is reachable. The app uses the
// desktop implementation; tests use a double that records the addresses.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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
// asked for it: at once when xdg-open cannot be started, and from Poll() when
// it ran but opened nothing (no browser; it exits with a failure status).
class DesktopSystem final : public SystemServices {
 public:
  bool OpenUrl(const std::string& url, std::string* why = nullptr) override;
  bool NetworkReachable() const override;
  // Hands the xdg-open runs that failed since the last call to onOpenFailed.
  // Frame thread, once a frame.
  void Poll();

  // The address and why it did not open.
  std::function<void(const std::string& url, const std::string& why)> onOpenFailed;

 private:
  // Failed runs, written by the threads that wait for xdg-open; shared, so
  // a thread that outlives the object writes into nothing harmful.
  struct Failures {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> runs;  // address, why
  };

  bool Open(const std::string& url, std::string& why);
  void Failed(const std::string& url, const std::string& why);

  std::shared_ptr<Failures> failures_ = std::make_shared<Failures>();
};

// True for "http://..." and "https://..." addresses without control characters.
bool IsWebAddress(const std::string& url);

}  // namespace gomoku
