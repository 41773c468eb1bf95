#include "match/forbid_info_page.h"

#include "shell/ui_manager.h"

namespace gomoku {

void ForbidInfoPage::Register() {
  UIManager::RegisterPage(kName, [](Node& page) { page.AddBehaviour<ForbidInfoPage>(); });
}

void ForbidInfoPage::Start() {
  OnClick("bg/btn_close", [this] { Close(); });
  strip_.Bind(*this, kPictures, false);
}

}  // namespace gomoku
