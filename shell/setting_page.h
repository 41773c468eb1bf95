// SettingPage: the six stored switches, log-out, and the links to the
// service terms and the privacy policy. Each switch is a button with an
// on-mark "switch_on" under it, visible while the setting is 1.
#pragma once

#include <string>

#include "shell/page.h"

namespace gomoku {

class SettingPage : public Page {
 public:
  static constexpr const char* kName = "SettingPage";
  static void Register();
  using Page::Page;

  void Start() override;

  // The toggles, as their buttons call them.
  void ToggleMusic();
  void ToggleSound();
  void ToggleMakeSure();
  void ToggleStepCount();
  void ToggleForbidPrompt();
  void ToggleForbid();
  void LogOut();
  void OpenService();
  void OpenPrivacy();

 private:
  void ShowMark(const char* button, bool on);
  void OpenInfoPage(const char* page);
};

}  // namespace gomoku
