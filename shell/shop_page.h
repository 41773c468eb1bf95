// ShopPage: three tabs (free gold, board styles, props), buying with the one
// gold balance of GameSave.
//
//   tabs      "bg/btn_show_gold", "bg/btn_show_board", "bg/btn_show_prop"
//             show "bg/buy_gold_bg", "bg/buy_board_bg", "bg/buy_prop_bg"
//   board n   buy and use buttons in "bg/buy_board_bg/show_board_<n>" and in
//             its full-size sample "bg/sample_board_<n>"; a board is used
//             only once owned (board 0 is owned from the first start)
//   props     "bg/buy_prop_bg/show_prop_0/btn_buy_prop_0" (undo),
//             "bg/buy_prop_bg/show_prop_1/btn_buy_prop_1" (hint)
//
// Prices and ownership are read when the page opens; nothing else survives
// between openings except through the store.
#pragma once

#include <array>

#include "persistence/event.h"
#include "persistence/game_save.h"
#include "shell/page.h"

namespace gomoku {

class ShopPage : public Page {
 public:
  static constexpr const char* kName = "ShopPage";
  static ShopPage* Instance;
  static void Register();

  explicit ShopPage(const PageContext& context);
  ~ShopPage() override;

  void Start() override;
  void Close() override { closePage(); }

  void refreshGold();
  void closePage();

  void ShowTab(int index);
  void FreeGold();
  void BuyBoard(int n);
  void UseBoard(int n);
  void BuyProp(int n);
  void ShowSample(int n, bool shown);

  int m_nIndex = 0;
  std::array<int, 4> boardPrices = {0, 50000, 50000, 50000};
  std::array<int, 2> propPrices = {2000, 2000};

 private:
  // "qx_wzq_buy_board_<n>" is 1.
  bool Owned(int n) const;
  // Owned boards show their use buttons ("使用中" on the one in use), the
  // others their buy buttons.
  void DrawBoardButtons();

  // The save whose gold this page follows, until it closes.
  GameSave* gold_source_ = nullptr;
  Event::Token gold_token_ = 0;
};

}  // namespace gomoku
