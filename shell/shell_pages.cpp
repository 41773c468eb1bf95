/*
 * Fills the page manager's table of factories, so it must run before these pages are opened: a
 * name without a factory still loads its template, but no behaviour is attached.
 */
#include "shell/shell_pages.h"

#include "shell/home_page.h"
#include "shell/interlude_page.h"
#include "shell/notice_page.h"
#include "shell/prompt_dialog.h"
#include "shell/setting_page.h"
#include "shell/shop_page.h"
#include "shell/ui_manager.h"

namespace gomoku {

void RegisterShellPages() {
  UIManager::RegisterPage(UI_PromptDialog::kName, [](Node& page, const PageContext& context) {
    page.AddBehaviour<UI_PromptDialog>(context);
  });
  HomePage::Register();
  SettingPage::Register();
  NoticePage::Register();
  ShopPage::Register();
  InterludePage::Register();
}

}  // namespace gomoku
