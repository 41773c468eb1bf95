/*
 * Runs the shop: a purchase checks the save's gold, subtracts the price and records the goods in
 * the save or its store. Start binds the buttons, draws the boards and subscribes to the gold
 * event, so the balance label follows purchases without the buying methods touching it. The page
 * remembers the save it subscribed to and unsubscribes on closing or, if it was not closed, in its
 * destructor.
 */
#include "shell/shop_page.h"

#include <string>

#include "persistence/store_keys.h"
#include "shell/ui_manager.h"

namespace gomoku {

namespace {

constexpr std::array<const char*, 3> kTabs = {"bg/btn_show_gold", "bg/btn_show_board",
                                              "bg/btn_show_prop"};
constexpr std::array<const char*, 3> kPanels = {"bg/buy_gold_bg", "bg/buy_board_bg",
                                                "bg/buy_prop_bg"};

std::string BoardPath(int n) { return "bg/buy_board_bg/show_board_" + std::to_string(n); }

std::string SamplePath(int n) { return "bg/sample_board_" + std::to_string(n); }

std::string BoughtKey(int n) { return "qx_wzq_buy_board_" + std::to_string(n); }

}  // namespace

ShopPage* ShopPage::Instance = nullptr;

void ShopPage::Register() {
  UIManager::RegisterPage(
      kName, [](Node& page, const PageContext& context) { page.AddBehaviour<ShopPage>(context); });
}

ShopPage::ShopPage(const PageContext& context) : Page(context) { Instance = this; }

ShopPage::~ShopPage() {
  if (Instance == this) Instance = nullptr;
  // The handler captures this page, so it must not outlast it. The pointer is null if Start never
  // ran or closePage already unsubscribed.
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
}

void ShopPage::Start() {
  GameSave& save = this->save();
  OnClick("bg/btn_close", [this] { closePage(); });
  for (int t = 0; t < 3; ++t) OnClick(kTabs[t], [this, t] { ShowTab(t); });
  OnClick("bg/buy_gold_bg/show_gold_video/btn_video", [this] { FreeGold(); });
  for (int n = 0; n < GameSave::kBoardStyleCount; ++n) {
    for (const std::string& at : {BoardPath(n), SamplePath(n)}) {
      OnClick(at + "/btn_buy_board", [this, n] { BuyBoard(n); });
      OnClick(at + "/btn_use_board", [this, n] { UseBoard(n); });
    }
    OnClick(BoardPath(n) + "/btn_sample", [this, n] { ShowSample(n, true); });
    OnClick(SamplePath(n) + "/btn_sample_close", [this, n] { ShowSample(n, false); });
  }
  for (int p = 0; p < 2; ++p) {
    OnClick("bg/buy_prop_bg/show_prop_" + std::to_string(p) + "/btn_buy_prop_" + std::to_string(p),
            [this, p] { BuyProp(p); });
  }
  DrawBoardButtons();
  // Drawn once by hand, since the event reports only later changes.
  refreshGold();
  gold_token_ = save.RefreshGoldDisplays.Subscribe([this] { refreshGold(); });
  gold_source_ = &save;
}

void ShopPage::refreshGold() {
  if (Label* gold = dynamic_cast<Label*>(node().Find("bg/goldBg/text_gold")))
    gold->text = std::to_string(save().simulateGold.Get());
}

void ShopPage::closePage() {
  if (Instance == this) Instance = nullptr;
  if (gold_source_) gold_source_->RefreshGoldDisplays.Unsubscribe(gold_token_);
  // Cleared so that a second call and the destructor skip the unsubscribing.
  gold_source_ = nullptr;
  // Named in full because a plain Close() would reach the override, which calls this method again.
  Page::Close();
}

void ShopPage::ShowTab(int index) {
  // The index is an offset into kTabs and kPanels, hence the range check. Start selects no tab and
  // m_nIndex begins at 0, so asking for tab 0 first leaves the template's own state in place.
  if (index == m_nIndex || index < 0 || index > 2) return;
  Label* old_label = dynamic_cast<Label*>(node().Find(std::string(kTabs[m_nIndex]) + "/Text"));
  Label* new_label = dynamic_cast<Label*>(node().Find(std::string(kTabs[index]) + "/Text"));
  // Swapping hands the highlight to the new tab without naming either colour here; it works as
  // long as m_nIndex still names the highlighted tab.
  if (old_label && new_label) std::swap(old_label->textColor, new_label->textColor);
  for (int t = 0; t < 3; ++t) {
    if (Button* tab = dynamic_cast<Button*>(node().Find(kTabs[t]))) tab->enabled = t != index;
    if (Node* panel = node().Find(kPanels[t])) panel->visible = t == index;
  }
  m_nIndex = index;
}

void ShopPage::FreeGold() {
  ui().showMessage("恭喜获得2000元宝", 0, nullptr, nullptr, 0, true);
  save().simulateGold += 2000;
}

// A board with no entry in the store reads as 0 and so is not owned.
bool ShopPage::Owned(int n) const { return save().Store().GetInt(BoughtKey(n), 0) == 1; }

void ShopPage::DrawBoardButtons() {
  // All boards are redrawn, not just the one pressed, because choosing a board must also re-enable
  // the use button of the one used before.
  const int used = save().UsedBoardStyle();
  for (int n = 0; n < GameSave::kBoardStyleCount; ++n) {
    const bool owned = Owned(n);
    for (const std::string& at : {BoardPath(n), SamplePath(n)}) {
      // A board is either bought or used: never both buttons at once.
      if (Node* buy = node().Find(at + "/btn_buy_board")) buy->visible = !owned;
      if (Button* use = dynamic_cast<Button*>(node().Find(at + "/btn_use_board"))) {
        use->visible = owned;
        use->enabled = n != used;
        if (Label* text = dynamic_cast<Label*>(use->Find("text_use")))
          text->text = n == used ? "使用中" : "使用";
      }
    }
  }
}

void ShopPage::BuyBoard(int n) {
  GameSave& save = this->save();
  // An owned board returns here, before it could be charged again.
  if (Owned(n)) return;
  // Gold equal to the price is enough: 50000 buys a board at 50000 and leaves 0. The index n must
  // stay within the four entries of boardPrices.
  if (save.simulateGold < boardPrices[n]) {
    ui().showMessage("金币不够", 0, nullptr, nullptr, 0, true);
    return;
  }
  save.simulateGold -= boardPrices[n];
  save.Store().SetInt(BoughtKey(n), 1);
  // Comes after the store is written, as the redraw reads ownership back from there.
  DrawBoardButtons();
}

void ShopPage::UseBoard(int n) {
  if (!Owned(n)) return;
  save().Store().SetInt(keys::kUseBoard, n);
  DrawBoardButtons();
}

void ShopPage::BuyProp(int n) {
  GameSave& save = this->save();
  if (save.simulateGold < propPrices[n]) {
    // Too little gold leads to the free-gold tab here, where a board purchase shows a message
    // instead.
    ShowTab(0);
    return;
  }
  save.simulateGold -= propPrices[n];
  // A reference, so the increment reaches the save's own counter and the text below reads the new
  // total: with 3 held, it reports 4.
  StoredProperty<int>& count = n == 0 ? save.myMoveBack : save.myGetAnswer;
  count += 1;
  const std::string text =
      (n == 0 ? "现有悔棋道具" : "现有答案道具") + std::to_string(count.Get()) + "个";
  ui().showMessage("购买成功", text);
}

void ShopPage::ShowSample(int n, bool shown) {
  if (Node* sample = node().Find(SamplePath(n))) sample->visible = shown;
}

}  // namespace gomoku
