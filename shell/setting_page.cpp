/*
 * Shows the stored switches and writes each press straight back to the save. Start binds the
 * buttons and hides the on-marks of settings found at 0; from then on a toggle flips the stored
 * value and redraws its mark from the result. Where a change must also reach something else, the
 * toggle tells the audio manager or publishes an event. The other buttons open a dialog, close the
 * page or hand a web address to the system service.
 */
#include "shell/setting_page.h"

#include <iostream>

#include "shell/audio_manager.h"
#include "shell/prompt_dialog.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

constexpr const char* kMusic = "bg/btn_switch_bgm";
constexpr const char* kSound = "bg/btn_switch_sound";
constexpr const char* kMakeSure = "bg/btn_switch_make_sure";
constexpr const char* kStepCount = "bg/btn_switch_step_count";
constexpr const char* kForbidPrompt = "bg/btn_switch_forbid_prompt";
constexpr const char* kForbid = "bg/homeSettingShow/btn_switch_forbid";

// Stores 1 - the value read and says whether the new value is 1.
bool Flip(StoredProperty<int>& setting) {
  // Relies on the setting holding 0 or 1: from 1 it stores 0 and returns false, from 0 it stores 1
  // and returns true.
  const int next = 1 - setting.Get();
  setting = next;
  return next == 1;
}

}  // namespace

// The factory only attaches the behaviour; the page manager calls Start afterwards, once the page
// sits in its layer.
void SettingPage::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<SettingPage>(context);
  });
}

void SettingPage::ShowMark(const char* button, bool on) {
  // The mark is found by path below its button, such as "bg/btn_switch_bgm/switch_on"; a template
  // without one is left as it is.
  if (Node* mark = Find(std::string(button) + "/switch_on")) mark->visible = on;
}

void SettingPage::Start() {
  GameSave& save = this->save();
  OnClick("bg/btn_close", [this] { Close(); });
  OnClick(kMusic, [this] { ToggleMusic(); });
  OnClick(kSound, [this] { ToggleSound(); });
  OnClick(kMakeSure, [this] { ToggleMakeSure(); });
  OnClick(kStepCount, [this] { ToggleStepCount(); });
  OnClick(kForbidPrompt, [this] { ToggleForbidPrompt(); });
  OnClick(kForbid, [this] { ToggleForbid(); });
  OnClick("bg/homeSettingShow/btn_logout", [this] { LogOut(); });
  OnClick("bg/btn_service", [this] { OpenService(); });
  OnClick("bg/btn_privice", [this] { OpenPrivacy(); });

  if (Label* contact = FindLabel("bg/text_serviceQQ")) {
    contact->text = services().settings.serviceContact;
    if (save.m_strPlatformID == "0") contact->visible = false;
  }
  // The on-marks show as the template has them until set from the store;
  // the forbidden-move switch's mark is left so until its first toggle.
  if (save.ISBGMMusic == 0) ShowMark(kMusic, false);
  if (save.ISEffSound == 0) ShowMark(kSound, false);
  if (save.ISMakeSure == 0) ShowMark(kMakeSure, false);
  if (save.ISShowStep == 0) ShowMark(kStepCount, false);
  if (save.ISShowForbid == 0) ShowMark(kForbidPrompt, false);
}

void SettingPage::ToggleMusic() {
  const bool on = Flip(save().ISBGMMusic);
  ShowMark(kMusic, on);
  // Storing the setting is followed by telling the audio manager directly, so the change takes
  // hold while the page is open. There may be no manager, and the setting is stored all the same.
  if (AudioManager* audio = services().audio) audio->setBgmCanPlay(on);
}

void SettingPage::ToggleSound() {
  const bool on = Flip(save().ISEffSound);
  ShowMark(kSound, on);
  if (AudioManager* audio = services().audio) audio->m_bMySoundPlay = on;
}

void SettingPage::ToggleMakeSure() { ShowMark(kMakeSure, Flip(save().ISMakeSure)); }

void SettingPage::ToggleStepCount() {
  ShowMark(kStepCount, Flip(save().ISShowStep));
  // Published after the flip, so a subscriber that reads the setting sees the new value; the
  // handlers have run by the time this returns.
  events().Publish(MoveNumbersChanged{});
}

void SettingPage::ToggleForbidPrompt() { ShowMark(kForbidPrompt, Flip(save().ISShowForbid)); }

void SettingPage::ToggleForbid() { ShowMark(kForbid, Flip(save().ISForbid)); }

void SettingPage::LogOut() {
  Node* dialog = ui().GetUI("UI_PromptDialog", 0);
  if (!dialog) return;
  if (auto* prompt = dialog->GetBehaviour<UI_PromptDialog>())
    prompt->setEvent(
        "是否确定注销登陆？", 0, [] {}, nullptr, 0, true);
}

void SettingPage::OpenInfoPage(const char* page) {
  ShellServices& services = this->services();
  const std::string url = services.settings.infoHost + page;
  std::string why;
  // With no system service why stays empty, and so the log says "no browser"; otherwise OpenUrl
  // may fill in its own reason.
  if (!services.system || !services.system->OpenUrl(url, &why))
    std::clog << "SettingPage: " << (why.empty() ? "no browser" : why) << "\n";
}

void SettingPage::OpenService() { OpenInfoPage("/info/services.html"); }

void SettingPage::OpenPrivacy() { OpenInfoPage("/info/privacy.html"); }

}  // namespace gomoku
