// The settings, notice and shop pages, and the audio manager they drive.
#include <gtest/gtest.h>

#include "persistence/store_keys.h"
#include "shell/shop_page.h"
#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

class SettingPageTest : public ShellTest {
 protected:
  // The audio manager comes before Boot(), which passes the current instance to the pages; the
  // switches under test act on it.
  void SetUp() override {
    audio = std::make_unique<AudioManager>(audioOut, save);
    Boot();
  }
  // Ends the manager while the save and the audio output it was built over are still alive.
  void TearDown() override { audio.reset(); }
  // Opens a new page on each call, so a test that needs the same page twice must keep the pointer.
  Node* Open() { return ui->GetUI("SettingPage"); }
  std::unique_ptr<AudioManager> audio;
};

TEST_F(SettingPageTest, EachSwitchFlipsItsSettingAndItsMark) {
  save.SetAILevelSource([] { return 3; });  // the rule switch reads its key above level 2
  struct Case {
    const char* button;
    // A reference to the live setting, so each check reads what the press has just stored.
    StoredProperty<int>& setting;
  } cases[] = {
      {"bg/btn_switch_bgm", save.ISBGMMusic},
      {"bg/btn_switch_sound", save.ISEffSound},
      {"bg/btn_switch_make_sure", save.ISMakeSure},
      {"bg/btn_switch_step_count", save.ISShowStep},
      {"bg/btn_switch_forbid_prompt", save.ISShowForbid},
      {"bg/homeSettingShow/btn_switch_forbid", save.ISForbid},
  };
  Node* page = Open();
  for (const Case& c : cases) {
    const int before = c.setting;
    Press(page, c.button);
    // Settings hold 0 or 1, so 1 - before is the flipped value whichever way the switch started.
    // The second press then checks the other direction.
    EXPECT_EQ(c.setting.Get(), 1 - before) << c.button;
    // The mark follows the new value: it shows after the first press exactly when the setting had
    // been off.
    EXPECT_EQ(Shown(page, std::string(c.button) + "/switch_on"), before == 0) << c.button;
    Press(page, c.button);
    EXPECT_EQ(c.setting.Get(), before) << c.button;
    EXPECT_EQ(Shown(page, std::string(c.button) + "/switch_on"), before == 1) << c.button;
  }
}

TEST_F(SettingPageTest, OpeningShowsTheStoredSwitches) {
  save.ISBGMMusic = 0;
  save.ISShowStep = 0;
  save.ISEffSound = 1;
  Node* page = Open();
  EXPECT_FALSE(Shown(page, "bg/btn_switch_bgm/switch_on"));
  EXPECT_FALSE(Shown(page, "bg/btn_switch_step_count/switch_on"));
  EXPECT_TRUE(Shown(page, "bg/btn_switch_sound/switch_on"));
  // This setting was not written above, so the mark shows its default, which is on.
  EXPECT_TRUE(Shown(page, "bg/btn_switch_make_sure/switch_on"));
}

TEST_F(SettingPageTest, MusicAndEffectSwitchesActAtOnce) {
  Node* page = Open();
  // Taken after the page is open, so that just the tracks started by the switch itself would raise
  // it.
  const size_t tracks = audioOut.music.size();
  Press(page, "bg/btn_switch_bgm");
  // Turning music off mutes it and leaves the track in place, which is why turning it on needs
  // only the volume back at 0.5.
  EXPECT_EQ(audioOut.volume, 0.0f);
  Press(page, "bg/btn_switch_bgm");
  EXPECT_EQ(audioOut.volume, 0.5f);
  EXPECT_EQ(audioOut.music.size(), tracks) << "the music resumes, it does not restart";

  Press(page, "bg/btn_switch_sound");
  audio->playSound(AudioManager::kPutChess);
  EXPECT_TRUE(audioOut.effects.empty());
  Press(page, "bg/btn_switch_sound");
  audio->playSound(AudioManager::kPutChess);
  EXPECT_EQ(audioOut.effects, std::vector<int>{AudioManager::kPutChess});
}

TEST_F(SettingPageTest, MoveNumbersRedrawAnOpenBoard) {
  Press(Open(), "bg/btn_switch_step_count");
  // Counts the MoveNumbersChanged events heard by the fixture's own subscription, which stands in
  // for an open board.
  EXPECT_EQ(moveNumberRedraws, 1);
}

TEST_F(SettingPageTest, LinksOpenTheInformationPagesInTheBrowser) {
  Node* page = Open();
  Press(page, "bg/btn_service");
  Press(page, "bg/btn_privice");
  // The system double records an address only if it passes the web address check, so this also
  // shows that both links are well formed.
  EXPECT_EQ(system.urls, (std::vector<std::string>{"http://127.0.0.1:9180/info/services.html",
                                                   "http://127.0.0.1:9180/info/privacy.html"}));
}

TEST_F(SettingPageTest, LogOutAsksOnThePageLayerAndConfirmOnlyCloses) {
  Node* page = Open();
  Press(page, "bg/homeSettingShow/btn_logout");
  Node* dialog = Page("UI_PromptDialog");
  ASSERT_NE(dialog, nullptr);
  // The dialog hangs under the manager's node and not under the settings page, so it does not
  // depend on that page as its parent.
  EXPECT_EQ(dialog->parent(), &ui->node());
  EXPECT_EQ(TextAt(dialog, "bg/text_prompt"), "是否确定注销登陆？");
  EXPECT_TRUE(Shown(dialog, "bg/btn_sure"));
  Press(dialog, "bg/btn_sure");
  Frame();
  EXPECT_EQ(Count("UI_PromptDialog"), 0u);
  // Confirming removes the dialog alone; the settings page stays open beneath it.
  EXPECT_EQ(Count("SettingPage"), 1u);
}

TEST_F(SettingPageTest, ServiceContactIsHiddenOnPlatformZero) {
  EXPECT_TRUE(Shown(Open(), "bg/text_serviceQQ"));
  save.m_strPlatformID = "0";
  // The platform is changed between two openings, and the second page is the one examined.
  EXPECT_FALSE(Shown(Open(), "bg/text_serviceQQ"));
}

TEST_F(SettingPageTest, NoticeClosesByEitherButton) {
  for (const char* button : {"bg/btn_close", "bg/btn_ok"}) {
    Node* notice = ui->GetUI("NoticePage");
    EXPECT_FALSE(TextAt(notice, "bg/scroll/text_notice").empty());
    Press(notice, button);
    // The closed page goes with this frame; without it the count below would still find the
    // notice.
    Frame();
    EXPECT_EQ(Count("NoticePage"), 0u) << button;
  }
}

class ShopPageTest : public ShellTest {
 protected:
  void SetUp() override { Boot(); }
  Node* Open() { return ui->GetUI("ShopPage"); }
  // Path of a board's entry in the shop list; Sample() gives the path of the same board's preview.
  // Both carry buy and use buttons that must agree.
  std::string Board(int n) { return "bg/buy_board_bg/show_board_" + std::to_string(n); }
  std::string Sample(int n) { return "bg/sample_board_" + std::to_string(n); }
};

TEST_F(ShopPageTest, PropsCostTwoThousandOrSendThePlayerToTheGoldTab) {
  // One short of the price of 2000. The press must take no gold, give no prop and show no dialog,
  // only switch to the gold tab.
  save.simulateGold = 1999;
  Node* shop = Open();
  Press(shop, "bg/btn_show_prop");
  Press(shop, "bg/buy_prop_bg/show_prop_0/btn_buy_prop_0");
  EXPECT_EQ(save.simulateGold.Get(), 1999);
  EXPECT_EQ(save.myMoveBack.Get(), 0);
  EXPECT_TRUE(Shown(shop, "bg/buy_gold_bg"));
  EXPECT_FALSE(Shown(shop, "bg/buy_prop_bg"));
  EXPECT_TRUE(Messages().empty());

  save.simulateGold = 2000;
  // The refused purchase left the gold tab showing, so the prop tab has to be opened again before
  // its button can be pressed.
  Press(shop, "bg/btn_show_prop");
  Press(shop, "bg/buy_prop_bg/show_prop_0/btn_buy_prop_0");
  EXPECT_EQ(save.simulateGold.Get(), 0);
  EXPECT_EQ(save.myMoveBack.Get(), 1);
  Node* box = Page("UI_PromptDialog");
  EXPECT_EQ(TextAt(box, "bg/text_prompt"), "购买成功");
  EXPECT_EQ(TextAt(box, "bg/text_netPrompt"), "现有悔棋道具1个");
  EXPECT_EQ(TextAt(shop, "bg/goldBg/text_gold"), "0");

  save.simulateGold = 2000;
  Press(shop, "bg/buy_prop_bg/show_prop_1/btn_buy_prop_1");
  EXPECT_EQ(save.myGetAnswer.Get(), 1);
  // The first purchase's dialog is still open; Page() returns the newest one, which belongs to
  // this purchase.
  EXPECT_EQ(TextAt(Page("UI_PromptDialog"), "bg/text_netPrompt"), "现有答案道具1个");
}

TEST_F(ShopPageTest, BoughtBoardsStayBoughtAcrossOpenings) {
  // One short of the price of 50000, so the list's buy button must refuse with a message and leave
  // the gold alone.
  save.simulateGold = 49999;
  Node* shop = Open();
  Press(shop, "bg/btn_show_board");
  Press(shop, Board(2) + "/btn_buy_board");
  EXPECT_EQ(Messages(), std::vector<std::string>{"金币不够"});
  EXPECT_EQ(save.simulateGold.Get(), 49999);

  save.simulateGold = 50000;
  // The preview has to be open before the buy button inside it can be pressed.
  Press(shop, Board(2) + "/btn_sample");
  Press(shop, Sample(2) + "/btn_buy_board");  // the preview's buy button buys too
  EXPECT_EQ(save.simulateGold.Get(), 0);
  EXPECT_EQ(store->GetInt("qx_wzq_buy_board_2", 0), 1);
  EXPECT_FALSE(Shown(shop, Board(2) + "/btn_buy_board"));
  // Reads the node's flag directly: the button must be hidden in the preview as well as in the
  // list, whichever of the two was used to buy.
  EXPECT_FALSE(shop->Find(Sample(2) + "/btn_buy_board")->visible);
  Press(shop, "bg/btn_close");
  Frame();
  EXPECT_EQ(ShopPage::Instance, nullptr);

  // A new page knows of the purchase only through the store, so this shows that ownership was
  // saved and not just drawn.
  shop = Open();
  EXPECT_FALSE(shop->Find(Board(2) + "/btn_buy_board")->visible);
  EXPECT_TRUE(shop->Find(Board(1) + "/btn_buy_board")->visible);
}

TEST_F(ShopPageTest, UsingABoardMarksItInUseOnEveryOpening) {
  // Marks the board as owned straight in the store, so that its use button is offered without a
  // purchase.
  store->SetInt("qx_wzq_buy_board_3", 1);
  Node* shop = Open();
  Press(shop, "bg/btn_show_board");
  Press(shop, Board(3) + "/btn_use_board");
  EXPECT_EQ(store->GetInt(keys::kUseBoard, 0), 3);
  Press(shop, "bg/btn_close");
  Frame();
  shop = Open();
  for (int n = 0; n < 4; ++n) {
    for (const std::string& at : {Board(n), Sample(n)}) {
      auto* use = shop->FindAs<Button>(at + "/btn_use_board");
      // The board in use has its use button disabled, in the list and in the preview alike; the
      // other boards keep theirs enabled.
      EXPECT_EQ(use->enabled, n != 3) << at;
      EXPECT_EQ(use->FindAs<Label>("text_use")->text, n == 3 ? "使用中" : "使用") << at;
    }
  }
}

TEST_F(ShopPageTest, AFreshStoreOwnsTheFirstBoardAndOnlyOwnedBoardsAreUsed) {
  Node* shop = Open();
  Press(shop, "bg/btn_show_board");
  EXPECT_EQ(store->GetInt("qx_wzq_buy_board_0", 0), 1) << "owned from the first start";
  for (const std::string& at : {Board(0), Sample(0)}) {
    EXPECT_FALSE(shop->Find(at + "/btn_buy_board")->visible) << at;
    auto* use = shop->FindAs<Button>(at + "/btn_use_board");
    EXPECT_TRUE(use->visible) << at;
    EXPECT_EQ(use->FindAs<Label>("text_use")->text, "使用中") << at;
  }
  // A board not bought offers its buy button only, and cannot be used.
  for (const std::string& at : {Board(1), Sample(1)}) {
    EXPECT_TRUE(shop->Find(at + "/btn_buy_board")->visible) << at;
    EXPECT_FALSE(shop->Find(at + "/btn_use_board")->visible) << at;
  }
  // Calls the method directly because the hidden button cannot be pressed. The method itself must
  // refuse a board that is not owned, and board 0 stays in use.
  ShopPage::Instance->UseBoard(1);
  EXPECT_EQ(store->GetInt(keys::kUseBoard, 0), 0);

  // Once bought, the use button takes the buy button's place.
  save.simulateGold = 50000;
  Press(shop, Board(1) + "/btn_buy_board");
  EXPECT_EQ(save.simulateGold.Get(), 0);
  EXPECT_FALSE(shop->Find(Sample(1) + "/btn_buy_board")->visible);
  // Stops the test if the button has not appeared, as the press below depends on it.
  ASSERT_TRUE(Shown(shop, Board(1) + "/btn_use_board"));
  EXPECT_TRUE(shop->Find(Sample(1) + "/btn_use_board")->visible);
  Press(shop, Board(1) + "/btn_use_board");
  EXPECT_EQ(store->GetInt(keys::kUseBoard, 0), 1);
  // Buying it again takes nothing.
  save.simulateGold = 50000;
  // The buy button is hidden by now, so the method is called directly to show that it charges
  // nothing for an owned board.
  ShopPage::Instance->BuyBoard(1);
  EXPECT_EQ(save.simulateGold.Get(), 50000);
}

TEST_F(ShopPageTest, FreeGoldCanBeTakenAgainAndAgain) {
  Node* shop = Open();
  for (int i = 0; i < 3; ++i) Press(shop, "bg/buy_gold_bg/show_gold_video/btn_video");
  // A fresh save starts with no gold, so three takes of 2000 give 6000.
  EXPECT_EQ(save.simulateGold.Get(), 6000);
  // None of the dialogs is closed between presses, so one stays open for each take.
  EXPECT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages().back(), "恭喜获得2000元宝");
  EXPECT_EQ(TextAt(shop, "bg/goldBg/text_gold"), "6000");
}

TEST_F(ShopPageTest, TabsSwapLabelColoursAndShowOnePanel) {
  Node* shop = Open();
  auto colour = [&](const char* tab) {
    return shop->FindAs<Label>(std::string(tab) + "/Text")->textColor;
  };
  // Both colours are sampled from the page as it opens on the gold tab, so the test does not
  // depend on the actual values in the template.
  const Color selected = colour("bg/btn_show_gold"), other = colour("bg/btn_show_board");
  // With equal colours the comparisons below would pass without showing anything.
  ASSERT_NE(selected, other);
  Press(shop, "bg/btn_show_board");
  EXPECT_EQ(colour("bg/btn_show_board"), selected);
  EXPECT_EQ(colour("bg/btn_show_gold"), other);
  EXPECT_FALSE(shop->FindAs<Button>("bg/btn_show_board")->enabled);
  EXPECT_TRUE(shop->FindAs<Button>("bg/btn_show_gold")->enabled);
  EXPECT_TRUE(Shown(shop, "bg/buy_board_bg"));
  EXPECT_FALSE(Shown(shop, "bg/buy_gold_bg"));
  EXPECT_FALSE(Shown(shop, "bg/buy_prop_bg"));
  // The shown tab is disabled: pressing it again changes nothing.
  EXPECT_FALSE(shop->FindAs<Button>("bg/btn_show_board")->Click());
  // Goes past the disabled button: showing the tab that is already up must leave its label in the
  // selected colour, not swap it back.
  ShopPage::Instance->ShowTab(1);
  EXPECT_EQ(colour("bg/btn_show_board"), selected);
}

TEST_F(ShopPageTest, BoardPreviewOpensAndCloses) {
  Node* shop = Open();
  Press(shop, "bg/btn_show_board");
  EXPECT_FALSE(Shown(shop, Sample(1)));
  Press(shop, Board(1) + "/btn_sample");
  EXPECT_TRUE(Shown(shop, Sample(1)));
  Press(shop, Sample(1) + "/btn_sample_close");
  EXPECT_FALSE(Shown(shop, Sample(1)));
}

// These tests create their own manager, so each can set the save's switches before the manager
// reads them.
class AudioManagerTest : public ShellTest {};

TEST_F(AudioManagerTest, MusicSwitchOffStartsSilentAndResumesWithoutRestart) {
  save.ISBGMMusic = 0;
  AudioManager audio(audioOut, save);
  EXPECT_EQ(audioOut.volume, 0.0f);
  // The track is started even with music switched off, only at volume 0. Switching on later raises
  // the volume and adds no second start.
  EXPECT_EQ(audioOut.music, std::vector<std::string>{"sound/sound_bgm"});
  audio.setBgmCanPlay(true);
  EXPECT_EQ(audioOut.volume, 0.5f);
  EXPECT_EQ(audioOut.music.size(), 1u);
}

TEST_F(AudioManagerTest, EffectsOffPlayNothingUntilTurnedOn) {
  save.ISEffSound = 0;
  AudioManager audio(audioOut, save);
  audio.playSound(AudioManager::kGameWin);
  EXPECT_TRUE(audioOut.effects.empty());
  audio.setSoundCanPlay(true);
  audio.playSound(AudioManager::kGameWin);
  audio.playSound(99);  // no such player
  // One entry covers three calls: the effect asked for while switched off and the index with no
  // player both leave no trace.
  EXPECT_EQ(audioOut.effects, std::vector<int>{AudioManager::kGameWin});
}

TEST_F(AudioManagerTest, TheParlourSwitchesTunesEachTimeFromTheStart) {
  AudioManager audio(audioOut, save);
  Boot();
  Node* home = Page("HomePage");
  Press(home, "btn_simulate");
  // Track 0 is the home tune, played here by hand because the parlour page in this test does not
  // change it back itself.
  audio.changeBgm(0);  // the parlour closes
  Press(home, "btn_simulate");
  // In order, the starts come from building the manager, opening the home page, the first visit to
  // the parlour, the return and the second visit. The repeated home tune at the front shows that
  // asking for the current track starts it again.
  EXPECT_EQ(audioOut.music,
            (std::vector<std::string>{"sound/sound_bgm", "sound/sound_bgm", "sound/simulate_bgm",
                                      "sound/sound_bgm", "sound/simulate_bgm"}));
  EXPECT_EQ(audio.CurrentTrack(), "sound/simulate_bgm");
}

}  // namespace
}  // namespace gomoku::testing
