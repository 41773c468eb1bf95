// The native host boundary: the answers' effects, and the desktop host.
#include "bridges/call_android.h"

#include <gtest/gtest.h>

#include "bridges/desktop_host.h"
#include "platform/kv_store.h"

namespace gomoku {
namespace {

class Recorder final : public NativeHost {
 public:
  // The throw comes before the push, so a failed call leaves no entry in calls.
  void CallStatic(const std::string& klass, const std::string& method) override {
    if (fail) throw HostCallError("no host method " + method);
    calls.push_back(klass + "." + method);
  }
  std::vector<std::string> calls;
  bool fail = false;
};

// Declaration order matters: save is built from clock, and bridge from host and save, so each must
// already exist. The static CallAndroid functions name no host, yet their calls land in this
// Recorder.
struct BridgeTest : ::testing::Test {
  ManualClock clock;
  GameSave save{KvStore::InMemory(), clock};
  Recorder host;
  CallAndroid bridge{host, save};
};

TEST_F(BridgeTest, AWatchedVideoGrantsItsPropThenContinues) {
  // Type 0 earns one undo and type 1 one hint; 7 shows that a type beyond those two also earns a
  // hint.
  struct Case {
    int type;
    int undo, hints;
  } cases[] = {{0, 1, 0}, {1, 0, 1}, {7, 0, 1}};
  for (const Case& c : cases) {
    // Both counts restart at zero for each case, so the sum read in the callback is exactly the
    // one prop just granted.
    save.myMoveBack = 0;
    save.myGetAnswer = 0;
    std::vector<std::string> order;
    // The callback waits for the watchVideoComplete answer. Had it run before the grant, it would
    // record "continue with 0"; a second run would add another entry.
    CallAndroid::showVideoForAndroid(
        [&] {
          order.push_back("continue with " + std::to_string(save.myMoveBack + save.myGetAnswer));
        },
        c.type);
    EXPECT_EQ(host.calls.back(), "com.lindgrove.player.unityToAndroid.showVideo");
    EXPECT_TRUE(bridge.Answer("watchVideoComplete"));
    EXPECT_EQ(save.myMoveBack.Get(), c.undo) << c.type;
    EXPECT_EQ(save.myGetAnswer.Get(), c.hints) << c.type;
    EXPECT_EQ(order, std::vector<std::string>{"continue with 1"}) << "granted first";
  }
}

TEST_F(BridgeTest, AnswersSetTheSessionAndBadOnesChangeNothing) {
  int relogins = 0;
  bridge.onPlayerAccount = [&] { ++relogins; };
  EXPECT_TRUE(bridge.Answer("getPlatformID", "2"));
  EXPECT_EQ(save.m_strPlatformID, "2");
  EXPECT_TRUE(bridge.Answer("getPlayerAccount", "abc"));
  EXPECT_EQ(save.m_strAccountID, "abc");
  EXPECT_TRUE(save.m_bIsChannelLogin);
  EXPECT_EQ(relogins, 1);
  EXPECT_TRUE(bridge.Answer("getHighGradeAccount"));
  EXPECT_TRUE(save.g_bIsHighLevel);
  EXPECT_TRUE(bridge.Answer("setMyAge", "17"));
  EXPECT_EQ(bridge.m_nMyAge, 17);
  // Answer still returns true here because the name is known; the unusable value is just dropped,
  // and 17 stays from the call before.
  EXPECT_TRUE(bridge.Answer("setMyAge", "seventeen"));
  EXPECT_EQ(bridge.m_nMyAge, 17) << "a non-number leaves the age";
  EXPECT_TRUE(bridge.Answer("closeGameEndFrame"));
  EXPECT_FALSE(bridge.Answer("noSuchAnswer"));
}

TEST_F(BridgeTest, CaughtCallsGoOnAndUncaughtOnesPropagate) {
  // With every host call throwing, the first three wrappers swallow the error, while quitting and
  // the QQ login let it reach their caller.
  host.fail = true;
  EXPECT_NO_THROW(CallAndroid::callAndroidLogin());
  EXPECT_NO_THROW(CallAndroid::callAndroidOppoMoreGame());
  EXPECT_NO_THROW(CallAndroid::showInterstitialForAndroid());
  EXPECT_THROW(CallAndroid::Call_AppQuit(), HostCallError);
  EXPECT_THROW(CallAndroid::loginByQQ(), HostCallError);
}

TEST(DesktopHost, QuittingAsksFirstAndVideosPlayTheirInterlude) {
  DesktopHost host;
  std::string asked;
  std::function<void()> yes;
  bool quit = false;
  // Keeping the yes callback instead of running it lets the case check that nothing quits until
  // the player agrees.
  host.confirm = [&](const std::string& q, std::function<void()> y) {
    asked = q;
    yes = std::move(y);
  };
  host.quit = [&] { quit = true; };
  host.CallStatic(CallAndroid::kHostClass, "exitGame");
  EXPECT_EQ(asked, "退出游戏？");
  EXPECT_FALSE(quit);
  yes();
  EXPECT_TRUE(quit);

  std::function<void()> watched;
  host.playVideo = [&](std::function<void()> w) { watched = std::move(w); };
  host.CallStatic(CallAndroid::kHostClass, "showVideo");
  EXPECT_TRUE(watched);
  EXPECT_NO_THROW(host.CallStatic(CallAndroid::kHostClass, "showInterstitial"));
  EXPECT_THROW(host.CallStatic(CallAndroid::kHostClass, "noSuchMethod"), HostCallError);
  // exitGame is valid under kHostClass, so this throw comes from the class name alone.
  EXPECT_THROW(host.CallStatic("com.other.Host", "exitGame"), HostCallError);
}

}  // namespace
}  // namespace gomoku
