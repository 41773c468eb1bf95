// CallAndroid: the game's side of the native host boundary. Outgoing calls
// are static methods on the host class "com.lindgrove.player.unityToAndroid";
// the host answers through the named methods below.
//
//   CallAndroid bridge(host, save);   // becomes Instance
//   CallAndroid::callAndroidLogin();  // "showPrivicePrompt"; errors logged
//   bridge.Answer("getPlatformID", "2");
//
// Frame thread only: host answers are delivered between frames.
#pragma once

#include <functional>
#include <string>

#include "bridges/native_host.h"
#include "persistence/game_save.h"

namespace gomoku {

class CallAndroid {
 public:
  static constexpr const char* kHostClass = "com.lindgrove.player.unityToAndroid";

  CallAndroid(NativeHost& host, GameSave& save);
  ~CallAndroid();
  CallAndroid(const CallAndroid&) = delete;
  CallAndroid& operator=(const CallAndroid&) = delete;

  static CallAndroid* Instance();

  // ---- Outgoing (no-ops when there is no instance) ----
  static void Call_AppQuit();                // "exitGame"; a host error propagates
  static void callAndroidLogin();            // "showPrivicePrompt"
  static void callAndroidOppoMoreGame();     // "showOppoMoreGame"
  static void showInterstitialForAndroid();  // "showInterstitial"
  static void showVideoForAndroid(std::function<void()> callBack, int nRewardType);  // "showVideo"
  static void loginByQQ();  // a host error propagates
  static void loginByWX();  // a host error propagates

  // ---- Answers from the host ----
  void getPlatformID(const std::string& id);
  void getPlayerAccount(const std::string& account);
  void getHighGradeAccount();
  void setMyAge(const std::string& age);
  void watchVideoComplete();
  // Delivers an answer by method name; false for a name the game does not know.
  bool Answer(const std::string& method, const std::string& argument = {});

  // Who takes a channel account (the login page, once it exists).
  std::function<void()> onPlayerAccount;
  std::function<void(bool)> onYybLoginButtons;  // show or hide
  int m_nMyAge = 0;

  std::function<void()> androidVideoCallback;
  int m_nRewardType = 0;

 private:
  void Call(const char* method, bool catch_errors);

  NativeHost& host_;
  GameSave& save_;
};

}  // namespace gomoku
