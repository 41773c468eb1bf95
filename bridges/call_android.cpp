/*
 * Sends the game's requests to the native host by method name and turns the host's named answers
 * into changes of the save and callbacks. The static requests go through the most recently
 * constructed bridge, held in one file-wide pointer, and do nothing when it is null. A watched
 * video is paid out by the reward type and callback its request stored earlier.
 */
#include "bridges/call_android.h"

#include <charconv>
#include <iostream>

namespace gomoku {

namespace {
CallAndroid* g_instance = nullptr;
}

CallAndroid::CallAndroid(NativeHost& host, GameSave& save) : host_(host), save_(save) {
  g_instance = this;
}

CallAndroid::~CallAndroid() {
  // An older bridge destroyed after a newer one was constructed leaves the newer one in place.
  if (g_instance == this) g_instance = nullptr;
}

CallAndroid* CallAndroid::Instance() { return g_instance; }

void CallAndroid::Call(const char* method, bool catch_errors) {
  if (!catch_errors) {
    host_.CallStatic(kHostClass, method);
    return;
  }
  // HostCallError derives from std::runtime_error, so an unknown method ends here as a log line;
  // without catch_errors it reaches the caller.
  try {
    host_.CallStatic(kHostClass, method);
  } catch (const std::exception& e) {
    std::clog << e.what() << "\n";
  }
}

void CallAndroid::Call_AppQuit() {
  if (g_instance) g_instance->Call("exitGame", false);
}

void CallAndroid::callAndroidLogin() {
  if (g_instance) g_instance->Call("showPrivicePrompt", true);
}

void CallAndroid::callAndroidOppoMoreGame() {
  if (g_instance) g_instance->Call("showOppoMoreGame", true);
}

void CallAndroid::showInterstitialForAndroid() {
  if (g_instance) g_instance->Call("showInterstitial", true);
}

void CallAndroid::showVideoForAndroid(std::function<void()> callBack, int nRewardType) {
  if (!g_instance) return;
  // Stored before the call, because a host may report the video watched before CallStatic returns,
  // and watchVideoComplete reads both.
  g_instance->androidVideoCallback = std::move(callBack);
  g_instance->m_nRewardType = nRewardType;
  g_instance->Call("showVideo", true);
}

void CallAndroid::loginByQQ() {
  if (g_instance) g_instance->Call("loginByQQ", false);
}

void CallAndroid::loginByWX() {
  if (g_instance) g_instance->Call("loginByWX", false);
}

void CallAndroid::getPlatformID(const std::string& id) { save_.m_strPlatformID = id; }

void CallAndroid::getPlayerAccount(const std::string& account) {
  save_.m_strAccountID = account;
  save_.m_bIsChannelLogin = true;
  if (onPlayerAccount) onPlayerAccount();
}

void CallAndroid::getHighGradeAccount() { save_.g_bIsHighLevel = true; }

void CallAndroid::setMyAge(const std::string& age) {
  int value = 0;
  const auto [end, ec] = std::from_chars(age.data(), age.data() + age.size(), value);
  // The whole text must be a number: "18" sets 18, while "18a" stops at the a and is refused.
  // Refused, empty or overflowing text leaves the old age.
  if (ec != std::errc() || end != age.data() + age.size()) {
    std::clog << "setMyAge: not a number: " << age << "\n";
    return;
  }
  m_nMyAge = value;
}

void CallAndroid::watchVideoComplete() {
  if (m_nRewardType == 0)
    save_.myMoveBack += 1;
  else
    save_.myGetAnswer += 1;
  if (androidVideoCallback) {
    // Runs a copy, since the callback may ask for another video and so replace
    // androidVideoCallback while it is running.
    auto callback = androidVideoCallback;
    callback();
  }
}

bool CallAndroid::Answer(const std::string& method, const std::string& argument) {
  if (method == "getPlatformID")
    getPlatformID(argument);
  else if (method == "getPlayerAccount")
    getPlayerAccount(argument);
  else if (method == "getHighGradeAccount")
    getHighGradeAccount();
  else if (method == "setMyAge")
    setMyAge(argument);
  else if (method == "watchVideoComplete")
    watchVideoComplete();
  else if (method == "showYybLoginBtn") {
    if (onYybLoginButtons) onYybLoginButtons(true);
  } else if (method == "hideYybLoginBtn") {
    if (onYybLoginButtons) onYybLoginButtons(false);
  } else if (method == "playerIsUnderAge" || method == "showPromptText" ||
             method == "closeGameEndFrame") {
  } else
    return false;
  return true;
}

}  // namespace gomoku
