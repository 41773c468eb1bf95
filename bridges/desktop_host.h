// The native host on the desktop. It stands in for the phone's application
// side: quitting asks the player first, the privacy prompt and the platform
// logins are left to the game's own pages, interstitial adverts are only
// logged, and a rewarded video is a short interlude after which the host
// answers that it was watched.
// Every call is written to the log; calls it does not know throw
// HostCallError as a missing host method would.
#pragma once

#include <functional>
#include <string>

#include "bridges/native_host.h"

namespace gomoku {

class DesktopHost final : public NativeHost {
 public:
  // Asks the player a yes/no question; yes runs the action.
  std::function<void(const std::string& question, std::function<void()> yes)> confirm;
  // Ends the program.
  std::function<void()> quit;
  // Shows the stand-in for a rewarded video; runs watched when it ends.
  std::function<void(std::function<void()> watched)> playVideo;
  // Opens a web address (the page of more games).
  std::function<void(const std::string& url)> openUrl;
  std::string moreGamesUrl;

  void CallStatic(const std::string& klass, const std::string& method) override;
};

}  // namespace gomoku
