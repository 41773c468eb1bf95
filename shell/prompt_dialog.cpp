/*
 * Drives a message box whose text, buttons and callbacks are set after it is built. Start looks up
 * the widgets and lowers the panel when other dialogs are open; setEvent works on those widgets,
 * so it has to come after Start. Update runs the countdown and ends in OnCancel, the same path as
 * the cancel, close and single buttons. Both outcomes do nothing on a closed page, and otherwise
 * close it before calling back.
 */
#include "shell/prompt_dialog.h"

#include <algorithm>
#include <cstdio>

#include "shell/ui_manager.h"

namespace gomoku {

UI_PromptDialog* UI_PromptDialog::Instance = nullptr;

UI_PromptDialog::UI_PromptDialog(const PageContext& context) : Page(context) { Instance = this; }

UI_PromptDialog::~UI_PromptDialog() {
  // A newer dialog may have taken the pointer over, and an older one going must not clear it.
  if (Instance == this) Instance = nullptr;
}

void UI_PromptDialog::Start() {
  text_prompt = FindLabel("bg/text_prompt");
  text_netPrompt = FindLabel("bg/text_netPrompt");
  btn_sure = OnClick("bg/btn_sure", [this] { OnSure(); });
  btn_cancle = OnClick("bg/btn_cancle", [this] { OnCancel(); });
  btn_close = OnClick("bg/btn_close", [this] { OnCancel(); });
  // Runs the cancel path, so a box with the single button reports its dismissal through goCancle.
  btn_singleSure = OnClick("bg/btn_singleSure", [this] { OnCancel(); });
  input = dynamic_cast<InputField*>(Find("bg/InputField"));
  m_sprBg = Find("bg");
  if (input) input->onEndEdit = [this](const std::string& text) { str_input = text; };
  StepBelowOpenDialogs();
}

void UI_PromptDialog::StepBelowOpenDialogs() {
  const Node* layer = node().parent();
  if (!m_sprBg || !layer) return;
  int below = 0;
  for (const auto& page : layer->children()) {
    // This page is already a child of the layer when Start runs, so it has to leave itself out of
    // the count.
    if (page.get() == &node() || page->IsDestroyed()) continue;
    if (page->GetBehaviour<UI_PromptDialog>()) ++below;
  }
  // Each dialog opened over others sits lower by a title plate's height, so
  // the title of every dialog under it stays in sight; all stay on the canvas.
  const float lowest = node().rect.h - m_sprBg->rect.h - kStackMargin;
  // The inner max keeps a panel that already starts below the lowest place from being pulled up.
  // With a page 1000 high and a panel 400 high at y 300, lowest is 560: one other dialog gives
  // 430, two give 560, and three stay at 560 instead of 690.
  m_sprBg->rect.y = std::min(m_sprBg->rect.y + kStackStep * static_cast<float>(below),
                             std::max(m_sprBg->rect.y, lowest));
}

void UI_PromptDialog::Close() {
  if (Instance == this) Instance = nullptr;
  Page::Close();
}

void UI_PromptDialog::ScalePanelOnWideScreen() {
  if (m_sprBg && IsWideScreen(ui().getCanvasWidth())) m_sprBg->scale = 1.3f;
}

void UI_PromptDialog::setEvent(const std::string& strPrompt, int nType, std::function<void()> sure,
                               std::function<void()> cancle, float timeLimit, bool bTimeLimitShow) {
  if (text_prompt) text_prompt->text = strPrompt;
  if (sure) {
    goSure = std::move(sure);
  } else {
    if (btn_sure) btn_sure->visible = false;
    if (btn_cancle) btn_cancle->visible = false;
    if (btn_singleSure) btn_singleSure->visible = true;
  }
  if (cancle) goCancle = std::move(cancle);
  if (nType == 0) {
    if (text_prompt) text_prompt->visible = true;
    if (input) input->visible = false;
  } else if (nType == 1) {
    if (text_prompt) text_prompt->visible = false;
    if (input) input->visible = true;
  } else {
    if (text_prompt) {
      text_prompt->visible = true;
      text_prompt->fontSize = 32;
      text_prompt->align = HAlign::kLeft;
      text_prompt->valign = VAlign::kMiddle;
    }
    if (input) input->visible = false;
  }
  // Zero leaves nTimeLimit at its initial -1, which Update takes as no countdown.
  if (timeLimit != 0) {
    nTimeLimit = timeLimit;
    if (bTimeLimitShow && text_netPrompt) text_netPrompt->visible = true;
  }
  ScalePanelOnWideScreen();
}

void UI_PromptDialog::setEvent(const std::string& strPrompt, const std::string& strPrompt2) {
  if (text_prompt) {
    text_prompt->text = strPrompt;
    text_prompt->visible = true;
  }
  if (btn_sure) btn_sure->visible = false;
  if (btn_cancle) btn_cancle->visible = false;
  if (btn_singleSure) btn_singleSure->visible = true;
  if (input) input->visible = false;
  if (text_netPrompt) {
    text_netPrompt->text = strPrompt2;
    text_netPrompt->visible = true;
  }
  ScalePanelOnWideScreen();
}

void UI_PromptDialog::Update(float dt) {
  if (nTimeLimit < 0 || IsClosed()) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", nTimeLimit);
  if (text_netPrompt) text_netPrompt->text = std::string(seconds) + "秒后自动拒绝";
  // Subtracted after the text is written, so a limit of 2 first reads 2.0; the cancel comes only
  // once the value falls below zero.
  nTimeLimit -= dt;
  if (nTimeLimit < 0) OnCancel();
}

void UI_PromptDialog::OnSure() {
  if (IsClosed()) return;
  if (!str_input.empty()) {
    // Stored before goSure runs, so the callback can read it.
    save().strDialogGetString = str_input;
  }
  Close();
  if (goSure) {
    // Calls a copy, which stays alive even if the callback replaces goSure or destroys this page.
    auto sure = goSure;
    sure();
  }
}

void UI_PromptDialog::OnCancel() {
  if (IsClosed()) return;
  Close();
  if (goCancle) {
    auto cancel = goCancle;
    cancel();
  }
}

}  // namespace gomoku
