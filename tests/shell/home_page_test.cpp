// The home page: its buttons, the online guards, the rate-to-unlock marks,
// the play-time tick, the evening curfew and the hidden debug sequence.
#include "shell/home_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "persistence/store_keys.h"
#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

class HomePageTest : public ShellTest {
 protected:
  // Looks the page up afresh on each call, so Boot() must have run first: the manager pointer is
  // null until then. It gives null once no home page is open.
  Node* Home() { return Page("HomePage"); }
};

// The save and the store are filled before Boot(), because the page takes its name, level and head
// picture from them as it opens. Gold is then changed with the page open, and the label must
// follow with no frame run in between.
TEST_F(HomePageTest, ShowsThePlayerAndFollowsGoldChanges) {
  save.strMyNick = "棋友";
  save.m_nIntegral = 180;
  save.simulateGold = 1234;
  store->SetInt(keys::kFirstHead, 2);
  Boot();
  EXPECT_EQ(TextAt(Home(), "textBg/text_nickname"), "棋友");
  EXPECT_EQ(TextAt(Home(), "textBg/text_level"), "六级");
  EXPECT_EQ(TextAt(Home(), "goldTextBg/playerGold"), "1234");
  EXPECT_EQ(Home()->Find("textBg/bg_head/spr_head")->image, "head_2");
  EXPECT_FALSE(Shown(Home(), "DebugText"));
  // TextAt() reads a label whether or not it is visible, so the hidden debug label can be checked
  // for its text. The odd spelling has to match what the page writes.
  EXPECT_NE(TextAt(Home(), "DebugText").find("verson:"), std::string::npos);
  save.simulateGold = 99;
  EXPECT_EQ(TextAt(Home(), "goldTextBg/playerGold"), "99");
  // A closed page no longer follows the gold.
  Home()->Destroy();
  // Destroy() takes effect at the end of a frame, so without this one the write below would still
  // find the page open.
  Frame();
  // Nothing is compared afterwards; the check is that the write runs through with no page left to
  // show it.
  save.simulateGold = 5;
}

TEST_F(HomePageTest, NoHeadChosenYetShowsPictureZero) {
  Boot();
  EXPECT_EQ(Home()->Find("textBg/bg_head/spr_head")->image, "head_0");
}

// Index 7 has no picture, and the page must leave the image name empty rather than ask for
// "head_7".
TEST_F(HomePageTest, AHeadIndexOutsideTheRangeLeavesThePictureEmpty) {
  store->SetInt(keys::kFirstHead, 7);
  Boot();
  EXPECT_EQ(Home()->Find("textBg/bg_head/spr_head")->image, "");
}

TEST_F(HomePageTest, ButtonsOpenTheirPages) {
  Boot();
  struct Case {
    const char* button;
    const char* page;
  } cases[] = {
      {"obj_singlePlayer/bg/btn_vsAI", "LevelChoose"},
      {"obj_singlePlayer/bg/btn_challenge", "ChallengeChoose"},
      {"obj_players/bg/btn_friend", "NetFriendHomePage"},
      {"btn_btnPackage/spr_packageBg/btn_setting", "SettingPage"},
      {"btn_btnPackage/spr_packageBg/btn_replay", "ReplayPage"},
      {"btn_btnPackage/spr_packageBg/btn_rule", "ForbidInfoPage"},
      {"btn_shop", "ShopPage"},
      {"btn_notice", "NoticePage"},
      {"btn_simulate", "SimulateIndoorPage"},
  };
  for (const Case& c : cases) {
    // Buttons inside hidden panels can be pressed only once the panel shows.
    Home()->Find("obj_singlePlayer")->visible = true;
    Home()->Find("obj_players")->visible = true;
    Home()->Find("btn_btnPackage/spr_packageBg")->visible = true;
    Press(Home(), c.button);
    EXPECT_EQ(Count(c.page), 1u) << c.button;
  }
  Press(Home(), "obj_players/bg/btn_local");
  // Local and online play both open "GamePage", so a count of pages could not tell them apart. The
  // starts are counted by the game mode in the recorded arguments instead.
  EXPECT_EQ(LocalStarts(), 1);
  Press(Home(), "obj_players/bg/btn_online");
  EXPECT_EQ(OnlineStarts(), 1);

  // The iOS layout's buttons do the same.
  Home()->Find("obj_iosSet")->visible = true;
  // Each button here repeats one already pressed above, so every total rises from 1 to 2.
  for (const char* b : {"btn_vsAI", "btn_online", "btn_friend", "btn_local", "btn_challenge"})
    Press(Home(), std::string("obj_iosSet/") + b);
  EXPECT_EQ(Count("LevelChoose"), 2u);
  EXPECT_EQ(OnlineStarts(), 2);
  EXPECT_EQ(Count("NetFriendHomePage"), 2u);
  EXPECT_EQ(LocalStarts(), 2);
  EXPECT_EQ(Count("ChallengeChoose"), 2u);
}

TEST_F(HomePageTest, AnOnlineMatchOpensOnlyOnceTheHallTookTheRequest) {
  save.g_bIsLogin = true;
  Boot();
  Home()->Find("obj_players")->visible = true;
  Press(Home(), "obj_players/bg/btn_online");
  EXPECT_EQ(link.matchRequests, 1);
  EXPECT_EQ(OnlineStarts(), 1);

  // A request that did not go out opens no screen that would wait for ever.
  link.acceptMatch = false;
  Press(Home(), "obj_players/bg/btn_online");
  // The link double counts a request before it answers, so the refused one raises this to 2 while
  // the number of matches started stays at 1.
  EXPECT_EQ(link.matchRequests, 2);
  EXPECT_EQ(OnlineStarts(), 1);
  // Stops the test here when no dialog is open, since back() on an empty list is undefined.
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "大厅连接中断，请稍后重试");
}

TEST_F(HomePageTest, TheParlourButtonSwitchesToTheParlourTuneAsTheParlourOpens) {
  // Must exist before Boot(), which hands the current AudioManager instance to the shell services;
  // one made later would not be passed to the pages.
  AudioManager audio(audioOut, save);
  Boot();
  Press(Home(), "btn_simulate");
  ASSERT_EQ(Count("SimulateIndoorPage"), 1u);
  EXPECT_EQ(audioOut.music.back(), "sound/simulate_bgm");
}

TEST_F(HomePageTest, WithoutAParlourPageTheHomePageKeepsItsTune) {
  // With its template file gone the parlour page cannot be opened, and the tune may change only
  // together with a page that did open.
  std::filesystem::remove(data_ / "UI" / "SimulateIndoorPage.json");
  AudioManager audio(audioOut, save);
  Boot();
  Press(Home(), "btn_simulate");
  EXPECT_EQ(Count("SimulateIndoorPage"), 0u);
  EXPECT_EQ(audioOut.music.back(), "sound/sound_bgm");
}

TEST_F(HomePageTest, ButtonsWhosePagesAreNotThereYetSaySoOrOpenTheRecords) {
  for (const char* missing : {"PlayerPage", "ReplayPage", "SimulateIndoorPage"})
    std::filesystem::remove(data_ / "UI" / (std::string(missing) + ".json"));
  Boot();
  // The head picture opens the records, as the player page will.
  Press(Home(), "textBg/bg_head/spr_head");
  // With no player page to open, the head picture falls back to the records page and shows no
  // message, unlike the two buttons below.
  EXPECT_EQ(Count("MyGameResult"), 1u);
  EXPECT_TRUE(Messages().empty());
  for (const char* button : {"btn_btnPackage/spr_packageBg/btn_replay", "btn_simulate"}) {
    Home()->Find("btn_btnPackage/spr_packageBg")->visible = true;
    Press(Home(), button);
    // Messages() lists just the dialogs still open. Closing the dialog and running a frame at the
    // end of each pass is what lets this exact one-element comparison hold for the second button
    // too.
    EXPECT_EQ(Messages(), std::vector<std::string>{"敬请期待"}) << button;
    Press(Page("UI_PromptDialog"), "bg/btn_singleSure");
    Frame();
  }
}

TEST_F(HomePageTest, PanelButtonsShowAndHideTheModePanels) {
  Boot();
  EXPECT_FALSE(Shown(Home(), "obj_singlePlayer"));
  Press(Home(), "btn_singlePlayer");
  EXPECT_TRUE(Shown(Home(), "obj_singlePlayer"));
  Press(Home(), "obj_singlePlayer/bg/btn_close");
  EXPECT_FALSE(Shown(Home(), "obj_singlePlayer"));
  Press(Home(), "btn_players");
  EXPECT_TRUE(Shown(Home(), "obj_players"));
  Press(Home(), "obj_players/bg/btn_close");
  EXPECT_FALSE(Shown(Home(), "obj_players"));
}

TEST_F(HomePageTest, OnlineGuardsSayWhatIsMissingAndOpenNothing) {
  struct Case {
    // Each row breaks one condition and leaves the other two good, so the message shown can be
    // traced to that condition alone.
    bool network, loggedIn, hall;
    const char* message;
    int relogins;
  } cases[] = {
      {false, true, true, "您目前网络环境异常，只能游玩单机玩法。", 0},
      {true, false, true, "您当前尚未登录，重新登录中，请稍后重试", 1},
      {true, true, false, "大厅连接中断，请稍后重试", 0},
  };
  Boot();
  Home()->Find("obj_players")->visible = true;
  for (const Case& c : cases) {
    system.network = c.network;
    save.g_bIsLogin = c.loggedIn;
    // The link double holds a reference to this flag, so the change acts at once without another
    // Boot().
    hallLoggedIn = c.hall;
    relogins = 0;
    for (const char* button : {"obj_players/bg/btn_online", "obj_players/bg/btn_friend"}) {
      Press(Home(), button);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), c.message) << button;
      // The dialog is closed after each press, so the next check cannot be met by a message left
      // over from the button before.
      Press(Page("UI_PromptDialog"), "bg/btn_singleSure");
      Frame();
    }
    // Two buttons are pressed per row and each press may log in again: the second row expects 2 *
    // 1 = 2, the others 0.
    EXPECT_EQ(relogins, 2 * c.relogins);
    EXPECT_EQ(OnlineStarts(), 0);
    EXPECT_EQ(Count("NetFriendHomePage"), 0u);
  }
  // Offline play still works.
  system.network = false;
  Home()->Find("obj_singlePlayer")->visible = true;
  Press(Home(), "obj_singlePlayer/bg/btn_vsAI");
  Press(Home(), "obj_players/bg/btn_local");
  EXPECT_EQ(Count("LevelChoose"), 1u);
  EXPECT_EQ(LocalStarts(), 1);
}

// The marks need rating to be allowed, this type value, a version other than the app's own and no
// rating stored. The next test breaks the last two conditions one at a time.
TEST_F(HomePageTest, LockMarksSendFriendRoomAndChallengeToTheRatingPage) {
  ads.allowRating = true;
  save.QXIType = 3;
  save.QXVersion = "another version";
  Boot();
  Home()->Find("obj_players")->visible = true;
  Home()->Find("obj_singlePlayer")->visible = true;
  EXPECT_TRUE(Shown(Home(), "obj_players/bg/btn_friend/spr_lockFriend"));
  EXPECT_TRUE(Shown(Home(), "obj_singlePlayer/bg/btn_challenge/spr_lockChallenge"));
  Press(Home(), "obj_players/bg/btn_friend");
  Press(Home(), "obj_singlePlayer/bg/btn_challenge");
  EXPECT_EQ(Count("RatePage"), 2u);
  EXPECT_EQ(rateNotices, (std::vector<int>{2, 2}));
  EXPECT_EQ(Count("NetFriendHomePage"), 0u);
  EXPECT_EQ(Count("ChallengeChoose"), 0u);

  // Unlocking acts on the page already open: the mark goes, and the same button then leads to the
  // friend page.
  HomePage::Instance->unlockSelect();
  EXPECT_FALSE(Shown(Home(), "obj_players/bg/btn_friend/spr_lockFriend"));
  Press(Home(), "obj_players/bg/btn_friend");
  EXPECT_EQ(Count("NetFriendHomePage"), 1u);
}

TEST_F(HomePageTest, NoLockMarksInReviewModeOrOnceRated) {
  for (int variant = 0; variant < 2; ++variant) {
    ads.allowRating = true;
    save.QXIType = 3;
    // Variant 0 stores the app's own version with no rating; variant 1 stores another version with
    // the rating done. Either one alone must keep the marks away.
    save.QXVersion = variant == 0 ? GameSave::AppVersion() : "another version";
    store->SetInt(keys::kRate, variant == 1 ? 1 : 0);
    if (!ui) Boot();
    // Opens a further home page on each pass, so the page examined was built after this variant's
    // settings were written.
    Node* home = ui->GetUI("HomePage");
    EXPECT_FALSE(Shown(home, "obj_players/bg/btn_friend/spr_lockFriend")) << variant;
  }
}

TEST_F(HomePageTest, StoreChannelTwoGetsItsOwnLayout) {
  save.m_strPlatformID = "2";
  Boot();
  // Shown() looks at the node's own flag and not at its parents, so false means that the button
  // itself is hidden, not merely that its panel is closed.
  EXPECT_FALSE(Shown(Home(), "obj_players/bg/btn_friend"));
  EXPECT_FALSE(Shown(Home(), "obj_singlePlayer/bg/btn_challenge"));
  EXPECT_TRUE(Shown(Home(), "panel_iosBtn/btn_longChallenge"));
  EXPECT_TRUE(Shown(Home(), "btn_oppoMore"));
  Press(Home(), "btn_oppoMore");
  // The native host double records class and method joined by a dot, so this one string checks
  // both parts of the call.
  EXPECT_EQ(nativeHost.calls.back(), "com.lindgrove.player.unityToAndroid.showOppoMoreGame");
  Press(Home(), "panel_iosBtn/btn_longChallenge");
  EXPECT_EQ(Count("ChallengeChoose"), 1u);
}

TEST_F(HomePageTest, TwoMinutesOnTheHomePageCountTwoMinutesOfPlay) {
  Boot();
  const int before = save.m_nTodayPlayTime;
  // Runs 961 frames of an eighth of a second, 120.125 seconds in all. An eighth is exact in
  // binary, so the loop's sum does not drift, and the small excess gets past the 120 second mark
  // without reaching 121.
  Run(120.01, 0.125);
  EXPECT_EQ(save.m_nTodayPlayTime - before, 120);
  // Closed, it counts no more.
  Home()->Destroy();
  Frame();
  Run(10);
  EXPECT_EQ(save.m_nTodayPlayTime - before, 120);
}

TEST_F(HomePageTest, BlockedMinorsGetTheHealthNoticeOnceWhileItIsOpen) {
  save.realNameSwitch = 1;
  save.QXVersion = "another version";
  Boot();
  // Play is blocked only after the page has opened, so the notice has to come from a check made
  // while the page runs. The 3.1 seconds of frames below must leave a single notice, as the first
  // is still open.
  save.g_bIsCanPlay = false;
  Run(3.05);
  EXPECT_EQ(Count("healthGameNotice"), 1u);
}

TEST_F(HomePageTest, DebugSequenceNeedsTheHeadTapInTheMiddle) {
  Boot();
  // The starting gold is read rather than assumed, and the later checks compare against it.
  const int gold = save.simulateGold;
  // A head tap out of place opens the player page and keeps the count at 0.
  Press(Home(), "textBg/bg_head/spr_head");
  EXPECT_EQ(Count("PlayerPage"), 1u);
  EXPECT_EQ(HomePage::Instance->nDebugClick, 0);

  // Menu taps alone never grant anything.
  for (int i = 0; i < 23; ++i) Press(Home(), "btn_btnPackage");
  EXPECT_EQ(save.simulateGold.Get(), gold);
  // The 23rd was the fifth of a new count; a sixth breaks it and counts nothing.
  EXPECT_EQ(HomePage::Instance->nDebugClick, 5);
  // Six menu taps in a row bring the count back to 0. The 23 taps above were three such runs and
  // five more, so this 24th completes the fourth run.
  Press(Home(), "btn_btnPackage");
  EXPECT_EQ(HomePage::Instance->nDebugClick, 0);

  // Five menu taps, the head, three menu taps.
  for (int i = 0; i < 5; ++i) Press(Home(), "btn_btnPackage");
  Press(Home(), "textBg/bg_head/spr_head");
  // The one page counted is from the misplaced tap at the start of the test.
  EXPECT_EQ(Count("PlayerPage"), 1u) << "the head tap of the sequence opens nothing";
  for (int i = 0; i < 2; ++i) Press(Home(), "btn_btnPackage");
  EXPECT_EQ(save.simulateGold.Get(), gold);
  Press(Home(), "btn_btnPackage");
  // The grant comes on exactly the third menu tap after the head; two taps left the gold untouched
  // just above.
  EXPECT_EQ(save.simulateGold.Get(), gold + 9'999'999);
  EXPECT_TRUE(Shown(Home(), "DebugText"));
  EXPECT_EQ(TextAt(Home(), "goldTextBg/playerGold"), std::to_string(gold + 9'999'999));
  EXPECT_EQ(HomePage::Instance->nDebugClick, 0);
}

TEST_F(HomePageTest, OnlyTheExactDebugSequenceGrantsTheGold) {
  struct Case {
    // A sixth menu tap clears the count, so ten taps leave 4 when the head is tapped and grant
    // nothing, while eleven leave 5 and the sequence can go on.
    int before, after;  // menu taps before and after the head tap
    bool grants;
  } cases[] = {{5, 3, true},
               {10, 3, false},
               {4, 3, false},
               {6, 3, false},
               {5, 2, false},
               // a broken run, then the sequence from its start
               {11, 3, true}};
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " taps, the head, " + std::to_string(c.after));
    // A case that fails to grant can end partway through the sequence, as five taps, the head and
    // two taps do, and that must not carry over into the next case.
    HomePage::Instance->nDebugClick = 0;
    // Read again for each case, because a granting case raises the gold that the next one starts
    // from.
    const int gold = save.simulateGold;
    for (int i = 0; i < c.before; ++i) Press(Home(), "btn_btnPackage");
    Press(Home(), "textBg/bg_head/spr_head");
    for (int i = 0; i < c.after; ++i) Press(Home(), "btn_btnPackage");
    EXPECT_EQ(save.simulateGold.Get(), c.grants ? gold + 9'999'999 : gold);
  }
}

TEST_F(HomePageTest, MenuButtonTogglesItsPanel) {
  Boot();
  EXPECT_FALSE(Shown(Home(), "btn_btnPackage/spr_packageBg"));
  Press(Home(), "btn_btnPackage");
  EXPECT_TRUE(Shown(Home(), "btn_btnPackage/spr_packageBg"));
  Press(Home(), "btn_btnPackage");
  EXPECT_FALSE(Shown(Home(), "btn_btnPackage/spr_packageBg"));
}

// The curfew runs in the device's zone: Beijing time here.
class CurfewTest : public HomePageTest {
 protected:
  CurfewTest() {
    // The old value is copied before setenv() runs, since the pointer from getenv() may not stay
    // valid after the environment changes.
    if (const char* tz = std::getenv("TZ")) old_tz_ = tz;
    // POSIX zone strings count hours west of Greenwich as positive, so "CST-8" means eight hours
    // ahead of UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  // Puts the zone back for the tests that follow in the same process. A variable that was not set
  // is removed again, because an empty TZ is not the same as none.
  ~CurfewTest() override {
    if (old_tz_)
      setenv("TZ", old_tz_->c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps the zone it last read, so changing the variable has no sure effect until
    // this call.
    tzset();
  }
  // Empty when TZ was not set at the start.
  std::optional<std::string> old_tz_;
};

TEST_F(CurfewTest, MinorsGetTheHealthNoticeAtNineInTheEvening) {
  // 2026-01-01 20:59:50 in Beijing is 12:59:50 UTC.
  clock.SetUnixMillis(1767272390000);
  store->SetInt(keys::kRealNameResult, 0);
  save.realNameSwitch = 1;
  save.QXVersion = "another version";
  Boot();
  // Nine seconds bring the clock to 20:59:59, still before the curfew; the four after them reach
  // 21:00:03.
  Run(9);
  EXPECT_EQ(Count("healthGameNotice"), 0u);
  Run(4);
  EXPECT_EQ(Count("healthGameNotice"), 1u);
  // The watch has ended: closing the notice does not bring it back.
  Page("healthGameNotice")->Destroy();
  // It is still past nine during these ten seconds, so a watch that kept running would open the
  // notice again.
  Run(10);
  EXPECT_EQ(Count("healthGameNotice"), 0u);
}

TEST_F(CurfewTest, AdultsAndOfflineMinorsAreNotWatched) {
  clock.SetUnixMillis(1767272390000);
  save.realNameSwitch = 1;
  save.QXVersion = "another version";
  // The start time and the switches are those of the test above. With a stored result of 1 instead
  // of 0, running on to 21:00:05 opens no notice.
  store->SetInt(keys::kRealNameResult, 1);
  Boot();
  Run(15);
  EXPECT_EQ(Count("healthGameNotice"), 0u);
}

}  // namespace
}  // namespace gomoku::testing
