/*
 * Lets the player dismiss the announcement: the close and OK buttons both just close the page, and
 * nothing is stored.
 */
#include "shell/notice_page.h"

#include "shell/ui_manager.h"

namespace gomoku {

void NoticePage::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<NoticePage>(context);
  });
}

void NoticePage::Start() {
  OnClick("bg/btn_close", [this] { Close(); });
  OnClick("bg/btn_ok", [this] { Close(); });
}

}  // namespace gomoku
