// UI_PromptDialog: the common message dialog ("UI_PromptDialog" template).
//
//   setEvent(text, nType, sure, cancle, timeLimit, bTimeLimitShow)
//     sure given: confirm and cancel buttons; none: the single OK button only.
//     nType 0 message, 1 input field instead of the message, other: the
//     message at font size 32, middle-left. timeLimit not 0: a countdown that
//     cancels the dialog when it runs out, its text shown with bTimeLimitShow.
//   setEvent(text, text2)
//     an information box: message, second line, OK.
//
// Confirm stores the committed input in GameSave.strDialogGetString (when not
// empty) and calls goSure; cancel, close and OK call goCancle. Each closes the
// dialog. Instance is the newest open dialog. A dialog opened over other
// open dialogs sits lower, so each one's title stays in sight.
#pragma once

#include <functional>
#include <string>

#include "shell/page.h"

namespace gomoku {

class UI_PromptDialog : public Page {
 public:
  static constexpr const char* kName = "UI_PromptDialog";
  static UI_PromptDialog* Instance;

  // The wide-screen rules: the width of the canvas the page sees (layout
  // units, UIManager::getCanvasWidth) over 750 above 1.4. The window's pixels
  // never count: the canvas is already scaled to fit them.
  static bool IsWideScreen(float screen_width) { return screen_width / 750.0f > 1.4f; }

  explicit UI_PromptDialog(const PageContext& context);
  ~UI_PromptDialog() override;

  void Start() override;
  void Update(float dt) override;
  void Close() override;

  void setEvent(const std::string& strPrompt, int nType, std::function<void()> sure,
                std::function<void()> cancle, float timeLimit, bool bTimeLimitShow);
  void setEvent(const std::string& strPrompt, const std::string& strPrompt2);

  void OnSure();
  void OnCancel();

  Label* text_prompt = nullptr;
  Label* text_netPrompt = nullptr;
  Button* btn_sure = nullptr;
  Button* btn_cancle = nullptr;
  Button* btn_close = nullptr;
  Button* btn_singleSure = nullptr;
  InputField* input = nullptr;
  Node* m_sprBg = nullptr;
  std::function<void()> goSure;
  std::function<void()> goCancle;
  float nTimeLimit = -1;
  std::string str_input;

 private:
  // A dialog over other open dialogs: how much lower each one more puts its
  // panel, and the least room kept below the lowest.
  static constexpr float kStackStep = 130, kStackMargin = 40;

  void ScalePanelOnWideScreen();
  void StepBelowOpenDialogs();
};

}  // namespace gomoku
