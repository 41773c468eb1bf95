/*
 * Registers the page and, on start, connects its close button and binds the picture strip for
 * paging.
 */
#include "match/forbid_info_page.h"

#include "shell/ui_manager.h"

namespace gomoku {

void ForbidInfoPage::Register() {
  UIManager::RegisterPage(kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<ForbidInfoPage>(context);
  });
}

void ForbidInfoPage::Start() {
  OnClick("bg/btn_close", [this] { Close(); });
  strip_.Bind(*this, kPictures, false);
}

}  // namespace gomoku
