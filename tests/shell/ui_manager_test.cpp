// The page manager and the message dialog, driven without a window.
#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace gomoku::testing {
namespace {

// gtest builds a new fixture object for each test, so every test below calls Boot itself.
class UIManagerTest : public ShellTest {};

TEST_F(UIManagerTest, StartOpensTheHomePageAndAsksTheHostToLogInLater) {
  Boot();
  EXPECT_EQ(Count("HomePage"), 1u);
  EXPECT_EQ(UIManager::Instance(), ui);
  // The request has to come between 2.4 and 2.6 seconds of running: nothing after the first
  // stretch, exactly one call after the second.
  Run(2.4);
  EXPECT_TRUE(nativeHost.calls.empty());
  Run(0.2);
  EXPECT_EQ(nativeHost.calls,
            std::vector<std::string>{"com.lindgrove.player.unityToAndroid.showPrivicePrompt"});
}

TEST_F(UIManagerTest, ScreenShapeSetsTheTabletAndTallFlags) {
  // Height over width is about 1.78, 1.33 and 2.17 in the three cases. The order matters too: the
  // tall screen follows the tablet, so the tablet flag must be cleared again and not only set.
  struct Case {
    Vec2 screen;
    bool pad, tall;
  } cases[] = {
      {{540, 960}, false, false}, {{1536, 2048}, true, false}, {{1080, 2340}, false, true}};
  Boot();
  for (const Case& c : cases) {
    ui->SetScreenSize(c.screen);
    EXPECT_EQ(ui->g_bIsPad, c.pad) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(ui->g_bIsLongScreen, c.tall) << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(UIManagerTest, MissingTemplateYieldsNothingAndEachOpeningStacksANewCopy) {
  Boot();
  // Counted before the failed lookups, to show that they leave no empty node behind.
  const size_t before = ui->node().children().size();
  EXPECT_EQ(ui->GetUI("NoSuchPage"), nullptr);
  // Joined to the UI folder as a path, this name would lead back to the home page's template; it
  // must still yield null.
  EXPECT_EQ(ui->GetUI("../UI/HomePage"), nullptr);
  EXPECT_EQ(ui->node().children().size(), before);

  Node* first = ui->GetUI("SettingPage");
  Node* second = ui->GetUI("SettingPage");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(Count("SettingPage"), 2u);
  // The newest copy is the last child of the manager's node.
  EXPECT_EQ(ui->node().children().back().get(), second);

  // A second argument of 1 puts the page under m_popCanvas instead, which is what lets a popup
  // outlive ExitAllPageAndRelogin.
  Node* popup = ui->GetUI("SettingPage", 1);
  EXPECT_EQ(popup->parent(), ui->m_popCanvas);
  EXPECT_EQ(ui->getCanvasWidth(), 750);
  EXPECT_EQ(ui->getCanvasHeight(), 1334);
}

TEST_F(UIManagerTest, PrefabsAreBuiltUnderTheirParentKeepingTheirLayout) {
  // Widgets come from the Prefebs folder, apart from the page templates in UI.
  std::filesystem::create_directories(data_ / "Prefebs");
  std::ofstream(data_ / "Prefebs" / "btn_Stage.json")
      << R"({"rect": [10, 20, 100, 100], "children": [{"name": "text_num", "type": "text"}]})";
  Boot();
  Node* parent = ui->GetUI("SettingPage");
  Node* first = ui->LoadPrefebs("btn_Stage", parent);
  Node* second = ui->LoadPrefebs("btn_Stage", parent);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->parent(), parent);
  EXPECT_EQ(first->name(), "btn_Stage");
  EXPECT_FLOAT_EQ(first->rect.x, 10);
  EXPECT_NE(first->Find("text_num"), nullptr);
  EXPECT_EQ(ui->LoadPrefebs("NoSuchWidget", parent), nullptr);
  // Without a parent nothing is built, even though the template exists.
  EXPECT_EQ(ui->LoadPrefebs("btn_Stage", nullptr), nullptr);
}

TEST_F(UIManagerTest, MalformedTemplateIsReportedWithItsFileAndOpensNothing) {
  Boot();
  // Written after Boot, so the template has to be read when the page is opened. The misspelt key
  // "colr" must fail the whole page, and the report must name the file, the node and the key.
  std::ofstream(std::filesystem::path(ui->services().templates->DataDir()) / "UI" / "Broken.json")
      << R"({"children": [{"name": "bg", "type": "image", "colr": "#FFFFFF"}]})";
  EXPECT_EQ(ui->GetUI("Broken"), nullptr);
  EXPECT_NE(ui->lastTemplateProblem.find("UI/Broken.json"), std::string::npos);
  EXPECT_NE(ui->lastTemplateProblem.find("bg"), std::string::npos);
  EXPECT_NE(ui->lastTemplateProblem.find("colr"), std::string::npos);
  EXPECT_EQ(Count("Broken"), 0u);
}

TEST_F(UIManagerTest, PlainMessageHasOneOkButtonThatCallsNothing) {
  Boot();
  // With no callbacks and no countdown, only the single OK button is shown. Pressing it must close
  // the dialog without calling the null callbacks.
  ui->showMessage("x", 0, nullptr, nullptr, 0, true);
  Node* d = Page("UI_PromptDialog");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->parent(), ui->m_popCanvas);
  EXPECT_EQ(TextAt(d, "bg/text_prompt"), "x");
  EXPECT_TRUE(Shown(d, "bg/btn_singleSure"));
  EXPECT_FALSE(Shown(d, "bg/btn_sure"));
  EXPECT_FALSE(Shown(d, "bg/btn_cancle"));
  EXPECT_FALSE(Shown(d, "bg/text_netPrompt"));
  EXPECT_FALSE(Shown(d, "bg/InputField"));
  Run(5);
  EXPECT_NE(Page("UI_PromptDialog"), nullptr) << "no countdown: stays open";
  Press(d, "bg/btn_singleSure");
  Frame();
  EXPECT_EQ(Count("UI_PromptDialog"), 0u);
  // The static pointer has to be cleared along with the dialog, or it would refer to a destroyed
  // object.
  EXPECT_EQ(UI_PromptDialog::Instance, nullptr);
}

TEST_F(UIManagerTest, CountdownShowsTheRemainingTimeAndCancelsOnceWhenItRunsOut) {
  Boot();
  int sure = 0, cancel = 0;
  ui->showMessage(
      "对方请求悔棋", 0, [&] { ++sure; }, [&] { ++cancel; }, 10, true);
  Node* d = Page("UI_PromptDialog");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Shown(d, "bg/btn_sure"));
  EXPECT_TRUE(Shown(d, "bg/btn_cancle"));
  EXPECT_FALSE(Shown(d, "bg/btn_singleSure"));
  EXPECT_TRUE(Shown(d, "bg/text_netPrompt"));
  // The first frame still shows the full 10.0, and five more seconds bring it to 5.0.
  Frame(0.1);
  EXPECT_EQ(TextAt(d, "bg/text_netPrompt"), "10.0秒后自动拒绝");
  Run(5);
  EXPECT_EQ(TextAt(d, "bg/text_netPrompt").substr(0, 3), "5.0");
  // Now 9.9 seconds have run in all, so the dialog must still wait. The next 0.5 passes the limit
  // and cancels.
  Run(4.8);
  EXPECT_EQ(cancel, 0);
  Run(0.5);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(sure, 0);
  EXPECT_EQ(Count("UI_PromptDialog"), 0u);
  // Running on shows that the expired countdown does not fire a second time.
  Run(2);
  EXPECT_EQ(cancel, 1);
}

TEST_F(UIManagerTest, HiddenCountdownStillClosesTheDialog) {
  Boot();
  // The last argument hides only the countdown's text; the 2 seconds still run. The dialog is open
  // at 1.9 and gone by 2.2, with no cancel callback to call.
  ui->showMessage("您的登录已失效", 0, nullptr, nullptr, 2, false);
  Node* d = Page("UI_PromptDialog");
  EXPECT_FALSE(Shown(d, "bg/text_netPrompt"));
  Run(1.9);
  EXPECT_EQ(Count("UI_PromptDialog"), 1u);
  Run(0.3);
  EXPECT_EQ(Count("UI_PromptDialog"), 0u);
}

TEST_F(UIManagerTest, InputDialogStoresOnlyACommittedNonEmptyText) {
  Boot();
  save.strDialogGetString = "before";
  int sure = 0;
  ui->showMessage(
      "房间号", 1, [&] { ++sure; }, nullptr, 0, true);
  Node* d = Page("UI_PromptDialog");
  EXPECT_FALSE(Shown(d, "bg/text_prompt"));
  EXPECT_TRUE(Shown(d, "bg/InputField"));
  // Nothing was typed, so the button still calls its callback, but the stored text keeps its old
  // value.
  Press(d, "bg/btn_sure");
  EXPECT_EQ(sure, 1);
  EXPECT_EQ(save.strDialogGetString, "before");

  ui->showMessage(
      "房间号", 1, [&] { ++sure; }, nullptr, 0, true);
  d = Page("UI_PromptDialog");
  auto* field = d->FindAs<InputField>("bg/InputField");
  ASSERT_NE(field, nullptr);
  // Typed through the scene: a touch on the field focuses it, one elsewhere
  // ends the editing and commits.
  const Rect r = field->WorldRect();
  scene.PointerDown({r.x + 5, r.y + 5});
  scene.PointerUp({r.x + 5, r.y + 5});
  ASSERT_EQ(scene.Focused(), field);
  // TextEditing passes text still being composed, which must not end up in the result. TextInput
  // then enters "1234" and Backspace takes off the last character, leaving "123".
  scene.TextEditing("12");
  scene.TextInput("1234");
  scene.Backspace();
  auto* ok = d->FindAs<Button>("bg/btn_sure");
  const Rect b = ok->WorldRect();
  // This one touch does two jobs: it lands outside the field, which commits the text, and it
  // clicks the button, which raises sure to 2.
  scene.PointerDown({b.x + b.w / 2, b.y + b.h / 2});
  scene.PointerUp({b.x + b.w / 2, b.y + b.h / 2});
  EXPECT_EQ(sure, 2);
  EXPECT_EQ(save.strDialogGetString, "123");
}

TEST_F(UIManagerTest, DelayedMessagesShareOneSlotForTheirText) {
  Boot();
  // The two messages fall due at about 1.0 and 1.1 seconds. None is up at 0.9; by 1.4 both are,
  // and both read "second", because the later call overwrote the shared text before the first was
  // shown.
  ui->delayShowMessage("first", 1);
  Run(0.1);
  ui->delayShowMessage("second", 1);
  Run(0.8);
  EXPECT_TRUE(Messages().empty());
  Run(0.5);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"second", "second"}));
}

// The rule reads the canvas the page sees; the window's pixels never count.
TEST_F(UIManagerTest, WideCanvasesScaleTheDialogAndItsPanel) {
  // The columns are the canvas width, then the scales of the dialog and its bg panel for the long
  // form of showMessage, then the dialog's scale for the two-string form. A width of exactly 1000
  // is not enlarged, and a narrow canvas is not shrunk.
  struct Case {
    float width, dialog, panel, info;
  } cases[] = {{1080, 1.04f, 1.3f, 1.24f}, {1000, 1, 1, 1}, {540, 1, 1, 1}};
  Boot();
  for (const Case& c : cases) {
    // Set on the node directly, because SetScreenSize changes the window and not the width this
    // rule reads.
    ui->node().rect.w = c.width;
    ui->showMessage("x", 0, nullptr, nullptr, 0, true);
    Node* d = Page("UI_PromptDialog");
    EXPECT_NEAR(d->scale, c.dialog, 1e-4) << c.width;
    EXPECT_NEAR(d->Find("bg")->scale, c.panel, 1e-4) << c.width;
    // The two-string form has a scale of its own, 1.24 against 1.04 at width 1080, and puts its
    // second string where the other form shows the countdown.
    ui->showMessage("x", "y");
    d = Page("UI_PromptDialog");
    EXPECT_NEAR(d->scale, c.info, 1e-4) << c.width;
    EXPECT_EQ(TextAt(d, "bg/text_netPrompt"), "y");
    EXPECT_TRUE(Shown(d, "bg/btn_singleSure"));
    EXPECT_FALSE(Shown(d, "bg/btn_sure"));
  }
}

TEST_F(UIManagerTest, LargeWindowsLeaveTheDialogAtTheCanvasSize) {
  const Vec2 windows[] = {{720, 1280}, {1080, 1920}, {1920, 1080}, {3840, 2160}};
  Boot();
  for (const Vec2& w : windows) {
    // A window 1080 wide must leave the scale at exactly 1, while a canvas of that width gives
    // 1.04 in the test above.
    ui->SetScreenSize(w);
    ui->showMessage("x", 0, nullptr, nullptr, 0, true);
    Node* d = Page("UI_PromptDialog");
    EXPECT_EQ(d->scale, 1) << w.x;
    EXPECT_EQ(d->Find("bg")->scale, 1) << w.x;
    ui->showMessage("x", "y");
    EXPECT_EQ(Page("UI_PromptDialog")->scale, 1) << w.x;
  }
}

TEST_F(UIManagerTest, ExitAllPagesAndReloginKeepsPopupsAndOpensTheLoginPage) {
  Boot();
  ui->GetUI("SettingPage");
  // Opened as a popup, so it must survive; the home and setting pages, opened without the 1, must
  // go.
  ui->GetUI("ShopPage", 1);
  ui->ExitAllPageAndRelogin();
  Frame();
  EXPECT_EQ(Count("HomePage"), 0u);
  EXPECT_EQ(Count("SettingPage"), 0u);
  EXPECT_EQ(Count("ShopPage"), 1u);
  EXPECT_EQ(Count("LoginPage"), 1u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"您的登录已失效，系统将自动重新登陆"});
  // The notice closes by itself, with no button pressed.
  Run(2.2);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(UIManagerTest, StartResetsTheDailyCountersOnALaterDay) {
  Boot();
  save.m_nTodayPlayTime = 50;
  // Two whole days, so the local date has changed whatever the zone or hour. Logging in again goes
  // through the start, which resets the counter without a second Boot.
  clock.SetUnixMillis(clock.UnixMillis() + 2 * 86400 * 1000LL);
  ui->ExitAllPageAndRelogin();
  EXPECT_EQ(save.m_nTodayPlayTime.Get(), 0);
}

TEST_F(UIManagerTest, TouchesClickOnlyTheTopmostEnabledButton) {
  Boot();
  Node* home = Page("HomePage");
  auto* shop = home->FindAs<Button>("btn_shop");
  const Rect r = shop->WorldRect();
  const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};

  // A dialog's backdrop covers the home page: the touch reaches no button below.
  ui->showMessage("x", 0, nullptr, nullptr, 0, true);
  scene.PointerDown(at);
  scene.PointerUp(at);
  EXPECT_EQ(Count("ShopPage"), 0u);
  // The dialog has to be gone before the next touches, or its backdrop would stop them and the
  // disabled button would not be tested.
  Press(Page("UI_PromptDialog"), "bg/btn_singleSure");
  Frame();

  shop->enabled = false;
  scene.PointerDown(at);
  scene.PointerUp(at);
  EXPECT_EQ(Count("ShopPage"), 0u);

  shop->enabled = true;
  scene.PointerDown(at);
  scene.PointerMove({at.x + 500, at.y});  // slid off: no click
  scene.PointerUp({at.x + 500, at.y});
  EXPECT_EQ(Count("ShopPage"), 0u);

  // The plain tap comes last and opens the shop, which proves that the point does hit the button
  // and that the zeros above were not simply misses.
  scene.PointerDown(at);
  scene.PointerUp(at);
  EXPECT_EQ(Count("ShopPage"), 1u);
}

}  // namespace
}  // namespace gomoku::testing
