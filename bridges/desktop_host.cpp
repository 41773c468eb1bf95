/*
 * Carries out host calls on the desktop by matching the method name and running the callbacks the
 * program has set, skipping those left unset.
 */
#include "bridges/desktop_host.h"

#include <iostream>

#include "bridges/call_android.h"

namespace gomoku {

void DesktopHost::CallStatic(const std::string& klass, const std::string& method) {
  if (klass != CallAndroid::kHostClass) throw HostCallError("no host class " + klass);
  std::clog << "host: " << method << "\n";
  if (method == "exitGame") {
    // Without confirm the program quits at once; with it, quit is read only on yes, so this host
    // must outlive the question.
    if (confirm) {
      confirm("退出游戏？", [this] {
        if (quit) quit();
      });
    } else if (quit) {
      quit();
    }
  } else if (method == "showOppoMoreGame") {
    if (openUrl && !moreGamesUrl.empty()) openUrl(moreGamesUrl);
  } else if (method == "showVideo") {
    if (playVideo) {
      playVideo([] {
        // The bridge is looked up when the video ends, as it may have been destroyed by then.
        if (CallAndroid* bridge = CallAndroid::Instance()) bridge->watchVideoComplete();
      });
    }
  } else if (method == "showPrivicePrompt" || method == "showInterstitial" ||
             method == "loginByQQ" || method == "loginByWX") {
    // Nothing to show on the desktop: no vendor prompt, adverts or platform logins.
  } else {
    throw HostCallError("no host method " + klass + "." + method);
  }
}

}  // namespace gomoku
