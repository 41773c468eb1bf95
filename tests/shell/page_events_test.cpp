/*
 * Checks the typed event bus that pages listen to, first on its own and then inside a booted
 * shell. A handler is called while its Subscription is held, and resetting or destroying that
 * holder ends the calls. The bus tests cover delivery order, changes made during a publish and a
 * bus that dies first. The page tests follow an event into an open home page, and check that typed
 * arguments reach the page being opened.
 */
#include "shell/page_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "shell/home_page.h"
#include "shell_fixture.h"

namespace gomoku::testing {
namespace {

TEST(PageEvents, HandlersHearTheirOwnEventInOrderWhileSubscribed) {
  PageEvents events;
  std::vector<std::string> heard;
  Subscription a = events.Subscribe<StagePassed>(
      [&](const StagePassed& e) { heard.push_back("a" + std::to_string(e.stage)); });
  Subscription b = events.Subscribe<StagePassed>(
      [&](const StagePassed& e) { heard.push_back("b" + std::to_string(e.stage)); });
  Subscription other =
      events.Subscribe<LevelChanged>([&](const LevelChanged&) { heard.push_back("level"); });
  events.Publish(StagePassed{1, 3});
  EXPECT_EQ(heard, (std::vector<std::string>{"a3", "b3"}));

  heard.clear();
  a.Reset();
  events.Publish(StagePassed{1, 4});
  {
    Subscription moved = std::move(b);  // the subscription goes with its holder
  }
  events.Publish(StagePassed{1, 5});
  // Stage 4 reaches b alone because a was reset, and stage 5 reaches nobody because the moved
  // holder went out of scope first.
  EXPECT_EQ(heard, (std::vector<std::string>{"b4"}));
  EXPECT_EQ(events.Count<StagePassed>(), 0u);
  EXPECT_EQ(events.Count<LevelChanged>(), 1u);
}

TEST(PageEvents, AHandlerMayChangeTheSubscribersWhileAnEventIsDelivered) {
  PageEvents events;
  int first = 0, second = 0, late = 0;
  // Declared ahead of the first handler, which captures it by reference, but filled after that
  // handler is subscribed. The first handler therefore runs before the second and can drop it in
  // time.
  Subscription s2;
  std::optional<Subscription> added;
  Subscription s1 = events.Subscribe<LevelChanged>([&](const LevelChanged&) {
    ++first;
    s2.Reset();  // dropped before its turn: not called
    // The guard keeps the second publish from subscribing another handler.
    if (!added) added = events.Subscribe<LevelChanged>([&](const LevelChanged&) { ++late; });
  });
  s2 = events.Subscribe<LevelChanged>([&](const LevelChanged&) { ++second; });
  events.Publish(LevelChanged{});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0) << "one added during a publish waits for the next";
  events.Publish(LevelChanged{});
  EXPECT_EQ(late, 1);
}

TEST(PageEvents, ASubscriptionMayOutliveItsBus) {
  Subscription s;
  {
    PageEvents events;
    s = events.Subscribe<LevelChanged>([](const LevelChanged&) {});
    EXPECT_TRUE(s.Active());
  }
  // The holder learns that its bus has gone, so Active() turns false without a Reset().
  EXPECT_FALSE(s.Active());
  s.Reset();  // nothing to do, and no harm
}

class PageEventsPages : public ShellTest {};

TEST_F(PageEventsPages, AnOpenPageHearsNewsAndAClosedOneStopsListening) {
  Boot();
  Node* home = Page("HomePage");
  ASSERT_NE(home, nullptr);
  // After Boot() the home page is the one listener for this event, which makes the count a direct
  // sign of whether it is subscribed.
  EXPECT_EQ(ui->events().Count<LevelChanged>(), 1u);
  save.m_nIntegral = 180;
  // The level label is refreshed by the event; 180 points read as level six.
  ui->events().Publish(LevelChanged{});
  EXPECT_EQ(TextAt(home, "textBg/text_level"), "六级");

  home->GetBehaviour<HomePage>()->Close();
  Frame();  // the page goes at the end of the frame
  EXPECT_EQ(Page("HomePage"), nullptr);
  EXPECT_EQ(ui->events().Count<LevelChanged>(), 0u);
  ui->events().Publish(LevelChanged{});  // nobody left to hear it
}

TEST_F(PageEventsPages, PagesOpenedWithArgumentsReceiveThemTyped) {
  Boot();
  Node* home = Page("HomePage");
  home->Find("obj_players")->visible = true;
  Press(home, "obj_players/bg/btn_local");
  ASSERT_EQ(matchSetups.size(), 1u);
  EXPECT_EQ(matchSetups[0].nGameMode, kModeTwoPlayers);
  // Opened by name alone, a page gets no arguments.
  ui->GetUI("GamePage");
  ASSERT_EQ(matchSetups.size(), 2u);
  EXPECT_EQ(matchSetups[1].nGameMode, -1);
}

}  // namespace
}  // namespace gomoku::testing
