#include "persistence/event.h"

#include <gtest/gtest.h>

#include <string>

namespace gomoku {
namespace {

TEST(Event, HandlersMayUnsubscribeAndSubscribeWhileTheEventIsRaised) {
  Event event;
  std::string calls;
  Event::Token b = 0;
  Event::Token a = event.Subscribe([&] {
    calls += "a";
    event.Unsubscribe(a);                    // itself
    event.Unsubscribe(b);                    // one later in line: not called any more
    event.Subscribe([&] { calls += "d"; });  // waits for the next raise
  });
  b = event.Subscribe([&] { calls += "b"; });
  event.Subscribe([&] { calls += "c"; });

  event.Raise();
  EXPECT_EQ(calls, "ac");
  event.Raise();
  EXPECT_EQ(calls, "accd");
  EXPECT_EQ(event.size(), 2u);
}

TEST(Event, AnUnsubscribedHandlerIsNotCalled) {
  Event event;
  int calls = 0;
  const Event::Token token = event.Subscribe([&] { ++calls; });
  event.Raise();
  event.Unsubscribe(token);
  event.Unsubscribe(token);  // twice is harmless
  event.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gomoku
