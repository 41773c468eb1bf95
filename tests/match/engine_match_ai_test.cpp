// The session against the engine's own AI: the quick AI on the frame thread,
// the search levels on the driver's worker with the 33 ms watch on the frame
// clock. The worker runs in real time; frames are stepped by hand.
#include "match/engine_match_ai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_log.h"
#include "match/match_session.h"
#include "platform/kv_store.h"
#include "tests/engine/captured_log.h"
#include "tests/shell/frame_driver.h"

namespace gomoku {
namespace {

class EngineAiMatch : public ::testing::Test {
 protected:
  EngineAiMatch() { save.ISMakeSure = 0; }

  void Start(int level, bool playerFirst) {
    data.nGameMode = kModeAI;
    data.m_nGameState = data.m_nLastState = kStatePlayingAI;
    data.m_nAILevel = level;
    session.initForGameType();
    session.initForGameStart(true);
    if (!playerFirst) session.selectWhiteCallBack();
  }
  // Steps 33 ms frames until done() or the frame limit. While the worker
  // runs the frame clock waits for it, so a slow machine never reaches the
  // thinking-time limit.
  template <class Done>
  bool StepUntil(Done done, int frames = 300) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      while (ai.Driver().WorkerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      this->frames.Step(0.033);
    }
    return done();
  }

  test::CapturedLog log;
  testing::FrameDriver frames;
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, frames.clock};
  GameData data;
  GameInfo engine;
  MatchView view;
  MatchSession* current = nullptr;
  EngineMatchAi ai{engine, [this] { return QuickAiSettingsOf(*current, data, save); }, 7,
                   &save.g_bIsPlayerExit};
  MatchSession session{engine, data, save, view, &ai};
  void SetUp() override { current = &session; }
};

TEST_F(EngineAiMatch, QuickAiOpensInTheCentreAndAnswersMoves) {
  Start(2, false);
  ASSERT_EQ(engine.Record().num, 1);
  EXPECT_EQ(engine.Record().pos[0], MAKEPOS(7, 7));
  session.OnBoardTap(8, 8);
  for (int i = 0; i < 40; ++i) frames.Step(1.0 / 64);
  ASSERT_EQ(engine.Record().num, 3);
  EXPECT_EQ(engine.MapCell(engine.Record().pos[2]), Black);
  EXPECT_TRUE(session.m_bIsMyTurn);
}

TEST_F(EngineAiMatch, SearchLevelAnswersThroughTheWatch) {
  Start(3, true);
  session.OnBoardTap(7, 7);
  ASSERT_EQ(engine.Record().num, 1);
  ASSERT_TRUE(StepUntil([&] { return engine.Record().num == 2; }));
  EXPECT_TRUE(session.m_bIsMyTurn);
  EXPECT_FALSE(ai.Watching()) << "the AI timer stops once the move is placed";
  // The reply to the centre is one of its neighbours.
  const int p = engine.Record().pos[1];
  EXPECT_LE(std::abs(POSX(p) - 7), 2);
  EXPECT_LE(std::abs(POSY(p) - 7), 2);
  // A second move is answered by the search proper.
  session.OnBoardTap(POSX(p) == 8 ? 6 : 8, 8);
  ASSERT_TRUE(StepUntil([&] { return engine.Record().num == 4; }));
  EXPECT_TRUE(log.Has("Searching... start"));
}

TEST_F(EngineAiMatch, LeavingDuringTheSearchAppliesNothingAndStopsTheTimer) {
  ai.Driver().SetTableAllocator([](size_t bytes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a slow set-up
    return std::calloc(bytes, 1);
  });
  Start(4, true);
  session.OnBoardTap(7, 7);
  frames.Step(0.2);  // the request goes out after 0.1 s
  ASSERT_TRUE(session.IsAiThinking());
  EXPECT_TRUE(ai.Watching());
  session.goHomeCallBack();
  EXPECT_FALSE(ai.Watching());
  EXPECT_FALSE(ai.Driver().WorkerRunning()) << "leaving waits for the worker";
  for (int i = 0; i < 100; ++i) frames.Step(0.033);
  EXPECT_EQ(engine.Record().num, 1) << "no move lands after leaving";
}

TEST_F(EngineAiMatch, RestartDuringTheSearchDropsItsAnswer) {
  Start(4, true);
  session.OnBoardTap(7, 7);
  frames.Step(0.2);
  ASSERT_TRUE(session.IsAiThinking());
  session.restartCallBack();
  EXPECT_FALSE(ai.Driver().WorkerRunning());
  for (int i = 0; i < 100; ++i) frames.Step(0.033);
  EXPECT_EQ(engine.Record().num, 0);
  EXPECT_FALSE(ai.Watching());
}

TEST_F(EngineAiMatch, SearchLevelWithoutMemoryStillAnswers) {
  ai.Driver().SetTableAllocator([](size_t) -> void* { return nullptr; });
  Start(4, true);
  session.OnBoardTap(7, 7);
  ASSERT_TRUE(StepUntil([&] { return engine.Record().num == 2; }, 200));
  EXPECT_TRUE(log.Has("Not enough memory."));
  EXPECT_EQ(ai.Driver().SearchEngine().Initialized(), 0);
}

}  // namespace
}  // namespace gomoku
