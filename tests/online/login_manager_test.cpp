/*
 * Checks the login client by what it sends, what it saves and which screen calls it causes. The
 * path runs from the opened link through a quick start or an account login to LOGIN_S2C, then to
 * the statistics exchange if the answer named a hall, and at the end to the hall connection or the
 * home page. Feed gives an answer to a client, TakeSent returns the outgoing texts and empties
 * them, and calls.list keeps the screen calls in order. Messages and calls left from an earlier
 * step would spoil an exact comparison, so tests drain them first. The final test runs the same
 * path against a real server instead of fed answers.
 */
#include "online/login_manager.h"

#include <gtest/gtest.h>

#include "persistence/store_keys.h"
#include "platform/app_settings.h"
#include "tests/online/clients_fixture.h"

namespace gomoku::online::testing {
namespace {

// Starts from account "dev1" with nothing saved for it. Values that decide what the opening does,
// such as g_bIsLogin, have to be set before StartAndOpen, because the link opens inside it.
class LoginTest : public ClientsTest {
 protected:
  void SetUp() override {
    // This id is also the suffix of the store keys that the tests read and write, as in
    // kSaveUidPrefix + "dev1".
    save.m_strAccountID = "dev1";
    save.g_bIsLogin = false;  // as after a link error: an opened link logs in
  }
  // Clears the recorded screen calls but leaves the sent messages. With g_bIsLogin false a quick
  // start is therefore still waiting, and a test that compares later messages must call TakeSent
  // first.
  void StartAndOpen() {
    MakeClients();
    OpenLogin();
    calls.list.clear();
  }
  // A LOGIN_S2C answer with code 0. Without gameHall the client goes home instead of sending its
  // statistics, so withHall picks between the two ways a success can continue.
  static Json Success(bool withHall = true) {
    Json body{{"code", 0},    {"uid", "1001"}, {"nickName", "棋手"},     {"token", "tok9"},
              {"pass", "p1"}, {"head", "h"},   {"numberOfRealNames", 1}, {"adult", 1}};
    if (withHall) body["gameHall"] = "ws://hall.test/hall/";
    return MakeEnvelope("LOGIN_S2C", body);
  }
};

TEST_F(LoginTest, ConnectsToTheLoginPathOfTheSetting) {
  // The path is appended to the configured server, which carries no trailing slash itself.
  EXPECT_EQ(LoginServiceUrl(AppSettings().loginServer), "ws://127.0.0.1:9100/gobangLogin/");
  EXPECT_EQ(LoginServiceUrl("wss://login.example.org"), "wss://login.example.org/gobangLogin/");
  MakeClients();
  EXPECT_EQ(login().GetConnection()->strUrl, context->loginServiceUrl);
}

// With no uid saved for dev1 the client sends QUICK_START_C2S instead of LOGIN_C2S, and with no
// head saved the index is -1.
TEST_F(LoginTest, AFirstStartSendsQuickStartWithHeadMinusOne) {
  StartAndOpen();
  EXPECT_TRUE(login().g_bIsLoginServiceConnect);
  EXPECT_EQ(TakeSent(),
            std::vector<std::string>{R"({"body":{"headIndex":-1},"msgType":"QUICK_START_C2S"})"});
}

TEST_F(LoginTest, TheFirstOpeningAfterStartUpSendsNothingWhileLoggedIn) {
  // Overrides the false from SetUp. It has to come before StartAndOpen, since the opening decides
  // whether to log in.
  save.g_bIsLogin = true;
  StartAndOpen();
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(LoginTest, ASecondLoginSendsTheUidAndPasswordSavedAtTheFirst) {
  StartAndOpen();
  TakeSent();
  Feed(login(), Success());
  Json later = Success();
  later["body"]["uid"] = "2002";
  later["body"]["pass"] = "p2";
  Feed(login(), later);  // a different uid later changes nothing saved
  // The first success stores 1001 and p1 under the account id. The second one, with 2002 and p2,
  // finds them there and leaves them, so the pair sent below is still the first.
  EXPECT_EQ(store->GetString(std::string(keys::kSaveUidPrefix) + "dev1"), "1001");
  EXPECT_EQ(store->GetString(std::string(keys::kSavePassPrefix) + "dev1"), "p1");
  // LoginByAccount takes the head index from this key, so the 2 turns up as headIndex in the
  // message below.
  store->SetInt(std::string(keys::kFirstHead) + "dev1", 2);
  // Both fed successes named a hall and so made the client send statistics. Those messages must go
  // before the exact comparison.
  TakeSent();
  login().LoginByAccount("dev1");
  EXPECT_EQ(TakeSent(),
            std::vector<std::string>{R"({"body":{"uid":"1001","pass":"p1","headIndex":2},)"
                                     R"("msgType":"LOGIN_C2S"})"});
}

TEST_F(LoginTest, ASuccessThatNamesAHallKeepsTheIdentityAndSynchronisesTheStatistics) {
  // Each call adds one game to the level given, so levels 0 and 2 stand at one round each, sent as
  // [1,0,1,0,0]. The single win at level 2 gives [0,0,1,0,0].
  save.setVSAiPlayCount(0);
  save.setVSAiPlayCount(2);
  save.setVSAiWinCount(2);
  save.m_nExperience = 40;
  StartAndOpen();
  TakeSent();
  Feed(login(), Success());
  EXPECT_TRUE(login().loggedIn);
  EXPECT_TRUE(save.g_bIsLogin);
  EXPECT_EQ(save.strMyID, "1001");
  EXPECT_EQ(save.strHallUrl, "ws://hall.test/hall/");
  EXPECT_EQ(save.strMyNick.Get(), "棋手");
  EXPECT_EQ(save.strMyToken, "tok9");
  EXPECT_EQ(save.strMyPass, "p1");
  EXPECT_EQ(save.strMyHead, "h");
  EXPECT_EQ(store->GetInt(keys::kRealNameCount, 0), 1);
  // The result comes from "adult", which counts here because numberOfRealNames is 1.
  EXPECT_EQ(store->GetInt(keys::kRealNameResult, -1), 1);
  // The two arrays travel as text inside a string, while experience stays a number.
  EXPECT_EQ(TakeSent(),
            std::vector<std::string>{R"({"body":{"numberOfSingleRounds":"[1,0,1,0,0]",)"
                                     R"("singleMachineWins":"[0,0,1,0,0]","experience":40},)"
                                     R"("msgType":"SYNCHRONIZE_DATA_C2S"})"});
  // With a hall named, going on waits for the SYNCHRONIZE_DATA_S2C answer, so the home page must
  // not open yet.
  EXPECT_FALSE(calls.Has("goToHome"));
}

TEST_F(LoginTest, ASuccessWithoutHallOrTokenGoesHomeWithTheDefaultToken) {
  StartAndOpen();
  TakeSent();
  Json answer = Success(false);
  // Both members are removed, not emptied: a missing token must fall back to kDefaultToken, and a
  // missing "adult" must not raise an error while the record count is 0.
  answer["body"].erase("token");
  answer["body"]["numberOfRealNames"] = 0;
  answer["body"].erase("adult");  // read only when there are real-name records
  Feed(login(), answer);
  EXPECT_TRUE(login().loggedIn);
  EXPECT_EQ(save.strHallUrl, "");
  EXPECT_EQ(save.strMyToken, LoginManager::kDefaultToken);
  EXPECT_TRUE(calls.Has("goToHome"));
  // No hall address means no statistics are sent either.
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(LoginTest, ASystemErrorPlaysOfflineAndSaysSoAfterAWhile) {
  StartAndOpen();
  // Code 1 is a case of its own: the client goes home at once, and the message follows with a
  // delay of 600 ms. The identity is not thrown away and no new login starts, unlike with the
  // other failure codes.
  Feed(login(), MakeEnvelope("LOGIN_S2C", Json{{"code", 1}}));
  EXPECT_EQ(calls.list,
            (std::vector<std::string>{
                "goToHome", "delayShowMessage(系统错误，只能进行单机游戏。联机请重开游戏,600ms)"}));
}

TEST_F(LoginTest, AnyOtherFailureForgetsThePlayerAndLogsInAgainWithANewHead) {
  StartAndOpen();
  save.strMyNick = "old";
  save.strMyPass = "x";
  TakeSent();
  // The code arrives as text and is still read as a number. 7 is neither 0 nor 1, so it takes the
  // branch that clears the player.
  Feed(login(), MakeEnvelope("LOGIN_S2C", Json{{"code", "7"}}));
  EXPECT_EQ(save.strMyNick.Get(), "");
  EXPECT_EQ(save.strMyPass, "");
  // The 0 is written under the bare key, without the account suffix used by the other tests, and
  // the quick start that follows still carries -1.
  EXPECT_EQ(store->GetInt(keys::kFirstHead, -1), 0);
  EXPECT_EQ(TakeSent(),
            std::vector<std::string>{R"({"body":{"headIndex":-1},"msgType":"QUICK_START_C2S"})"});
}

TEST_F(LoginTest, SynchronisationTakesTheServersLevelsOnlyWhereItPlayedMore) {
  // Level 0 has 3 local rounds against the server's 5, so the server's rounds and wins replace the
  // local ones. Level 1 has 4 against 0 and keeps its 4 rounds and 1 win.
  for (int i = 0; i < 3; ++i) save.setVSAiPlayCount(0);
  for (int i = 0; i < 4; ++i) save.setVSAiPlayCount(1);
  save.setVSAiWinCount(1);
  save.m_nLocalGameTotalCount = 2;
  save.m_nExperience = 10;
  StartAndOpen();
  Feed(login(), MakeEnvelope("SYNCHRONIZE_DATA_S2C",
                             Json{{"numberOfSingleRounds", Json::array({5, 0, 0, 0, 0})},
                                  {"singleMachineWins", Json::array({2, 0, 0, 0, 0})},
                                  {"integral", "120"},
                                  {"win", 4},
                                  {"total", 9},
                                  {"experience", 77}}));
  EXPECT_EQ(save.getVSAiPlayCount(0), 5);
  EXPECT_EQ(save.getVSAiWinCount(0), 2);
  EXPECT_EQ(save.getVSAiPlayCount(1), 4);  // the server's 0 is below the local 4
  EXPECT_EQ(save.getVSAiWinCount(1), 1);
  EXPECT_EQ(save.m_nIntegral.Get(), 120);
  EXPECT_EQ(save.m_nNetGameWinCount.Get(), 4);
  EXPECT_EQ(save.m_nNetGameTotalCount.Get(), 9);
  // The local total of 2 is below the server's 5 rounds, so it becomes 5, and the server's
  // experience of 77 is taken with it. It is not the sum of the merged levels, which would be 5 +
  // 4 = 9.
  EXPECT_EQ(save.m_nLocalGameTotalCount.Get(), 5);
  EXPECT_EQ(save.m_nExperience.Get(), 77);
}

TEST_F(LoginTest, SynchronisationKeepsTheLocalExperienceWhenTheLocalTotalIsNotBelow) {
  // Equal to the server's 5 rounds. The experience is replaced only when the local total is lower,
  // so the 10 must survive.
  save.m_nLocalGameTotalCount = 5;
  save.m_nExperience = 10;
  save.m_nNetGameWinCount = 3;
  StartAndOpen();
  Feed(login(), MakeEnvelope("SYNCHRONIZE_DATA_S2C",
                             Json{{"numberOfSingleRounds", Json::array({5, 0, 0, 0, 0})},
                                  {"singleMachineWins", "not an array"},
                                  {"integral", 0},
                                  {"experience", 77}}));
  EXPECT_EQ(save.m_nExperience.Get(), 10);
  EXPECT_EQ(save.m_nNetGameWinCount.Get(), 3);  // no "win": the online tallies stay
  EXPECT_EQ(save.getVSAiWinCount(0), 0);        // wins that are no array read as none
}

TEST_F(LoginTest, SynchronisedWithoutALoginPageTheHallConnects) {
  StartAndOpen();
  // Leaves the hall address and the token in save, from which the hall's URL is built once the
  // statistics are answered.
  Feed(login(), Success());
  save.g_bIsLogin = true;
  Feed(login(), MakeEnvelope("SYNCHRONIZE_DATA_S2C", Json{{"numberOfSingleRounds", Json::array()},
                                                          {"singleMachineWins", Json::array()},
                                                          {"integral", 0},
                                                          {"experience", 0}}));
  ASSERT_NE(hall().GetConnection(), nullptr);
  EXPECT_EQ(hall().GetConnection()->strUrl, "ws://hall.test/hall/tok9");
  // The token is part of the URL, so a log line that printed the address as it is would reveal it.
  for (const std::string& line : Log()) EXPECT_EQ(line.find("tok9"), std::string::npos) << line;

  loginScreen.exists = true;  // with the page open, the page goes home instead
  calls.list.clear();
  Feed(login(), MakeEnvelope("SYNCHRONIZE_DATA_S2C", Json{{"numberOfSingleRounds", Json::array()},
                                                          {"singleMachineWins", Json::array()},
                                                          {"integral", 0},
                                                          {"experience", 0}}));
  EXPECT_EQ(calls.list, std::vector<std::string>{"goToHome"});
}

TEST_F(LoginTest, TheHomePageMayEndTheLoginClientFromInsideItsOwnAnswer) {
  loginScreen.exists = true;
  // Runs while the login client is still handling its answer. The client must leave loginInstance
  // at once, yet its object has to live until the handler returns, so its removal is left to the
  // next frame.
  loginScreen.onGoHome = [this] { link->CloseLoginConnection(); };
  StartAndOpen();
  Feed(login(), Success(false));  // goes home, which ends the login client
  EXPECT_EQ(hall().loginInstance, nullptr);
  Frame();  // the ended client goes now, outside its dispatch
  EXPECT_EQ(hall().loginInstance, nullptr);
}

TEST_F(LoginTest, RegistrationAnswers) {
  StartAndOpen();
  TakeSent();
  login().RegeistByAccount("acc", "secret");
  EXPECT_EQ(TakeSent(), std::vector<std::string>{R"({"msgType":"QUICK_START_C2S"})"});
  // Code 0 reports success with an empty text; the 2 below stands for a failure and brings the
  // message with it.
  Feed(login(), MakeEnvelope("REGISTER_S2C", Json{{"code", 0}}));
  Feed(login(), MakeEnvelope("REGISTER_S2C", Json{{"code", 2}}));
  EXPECT_EQ(calls.list, (std::vector<std::string>{"showRegisterResult(true,)",
                                                  "showRegisterResult(false,注册失败)"}));
}

TEST_F(LoginTest, APlatformLoginNamesThePlatformAndDrawsAHeadWhenNoneIsSaved) {
  // Keeps the opening from sending a quick start, so the comparison below sees the two platform
  // logins alone.
  save.g_bIsLogin = true;
  save.m_strPlatformID = "3";
  StartAndOpen();
  context->random = [] { return 7u; };  // 7 % 3 = 1
  login().LoginByPlatform("qq-42");
  // A saved 0 counts as a saved head. A draw would have given 1, so the 0 in the second message
  // shows that the store was used.
  store->SetInt(std::string(keys::kFirstHead) + "wx-9", 0);
  login().LoginByPlatform("wx-9");
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{
                            R"({"body":{"channelId":"qq-42","channelType":"3","headIndex":1},)"
                            R"("msgType":"CHANNEL_LOGIN_S2C"})",
                            R"({"body":{"channelId":"wx-9","channelType":"3","headIndex":0},)"
                            R"("msgType":"CHANNEL_LOGIN_S2C"})"}));
}

TEST_F(LoginTest, WithoutNetworkTheLoginPlaysOffline) {
  context->hasNetwork = [] { return false; };
  save.g_bIsLogin = true;
  StartAndOpen();
  login().LoginByAccount("dev1");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_FALSE(save.g_bIsLogin);

  // StartAndOpen emptied the list, so both calls were made after the opening.
  EXPECT_EQ(calls.list, (std::vector<std::string>{"checkConnectAndLogin", "goToHome"}));
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "LoginByAccount check no net, g_bIsLogin set false"),
            log.end());
}

TEST_F(LoginTest, APendingPlatformLoginLogsInAgainOnOpeningAndTellsOfErrors) {
  save.m_bIsChannelLogin = true;
  // StartAndOpen is not used here because it would clear the loginAgain call that the opening
  // makes.
  MakeClients();
  OpenLogin();
  EXPECT_FALSE(save.m_bIsChannelLogin);
  EXPECT_EQ(calls.list, std::vector<std::string>{"loginAgain"});
  EXPECT_TRUE(TakeSent().empty());

  calls.list.clear();
  // The opening used up the flag, so it is set again to make the error meet a pending platform
  // login.
  save.m_bIsChannelLogin = true;
  save.g_bIsLogin = true;
  // An error drops both the connected flag and the saved login state, then puts the account back
  // into the login field with an empty password.
  login().GetConnection()->RaiseError("refused");
  EXPECT_FALSE(login().g_bIsLoginServiceConnect);
  EXPECT_FALSE(save.g_bIsLogin);
  EXPECT_EQ(calls.list,
            (std::vector<std::string>{"showMessage(登录服务器链接失败，即将尝试重新连接)",
                                      "setAccountField(dev1,)"}));
}

TEST_F(LoginTest, AFirstStartOverTheWireLogsInSynchronisesAndOpensTheHall) {
  const std::string hallUrl = wire.Url("/hall/");
  // Plays the server's part: either kind of login gets a success that names this server's own hall
  // path, the statistics get an answer, and other messages get none.
  wire.SetScript([hallUrl](const testing_support::ReceivedMessage& message) {
    const Json envelope = Json::parse(message.bytes);
    const std::string type = envelope["msgType"];
    if (type == "QUICK_START_C2S" || type == "LOGIN_C2S")
      return std::vector<std::string>{
          Compact(MakeEnvelope("LOGIN_S2C", Json{{"code", 0},
                                                 {"uid", "1001"},
                                                 {"gameHall", hallUrl},
                                                 {"nickName", "n"},
                                                 {"token", "tok9"},
                                                 {"pass", "p1"},
                                                 {"head", "0"},
                                                 {"numberOfRealNames", 0}}))};
    if (type == "SYNCHRONIZE_DATA_C2S")
      return std::vector<std::string>{Compact(MakeEnvelope(
          "SYNCHRONIZE_DATA_S2C", Json{{"numberOfSingleRounds", Json::array({0, 0, 0, 0, 0})},
                                       {"singleMachineWins", Json::array({0, 0, 0, 0, 0})},
                                       {"integral", 40},
                                       {"experience", 0}}))};
    return std::vector<std::string>{};
  });
  MakeClients();
  // Frames drive the whole chain, with no step called by the test: link open, quick start, login
  // answer, statistics, hall connection. By then the login client has been ended, as loginInstance
  // shows below.
  ASSERT_TRUE(testing_support::WaitUntil([&] { return link->HallLoggedIn(); }, [&] { Frame(); }));
  EXPECT_EQ(hall().GetConnection()->strUrl, hallUrl + "tok9");
  EXPECT_EQ(hall().loginInstance, nullptr);
  EXPECT_EQ(save.m_nIntegral.Get(), 40);
  EXPECT_EQ(store->GetString(std::string(keys::kSaveUidPrefix) + "dev1"), "1001");
  EXPECT_TRUE(calls.Has("showMessage(服务器已连接，可以使用联网对战功能)"));
  EXPECT_FALSE(log.Contains("tok9"));
  EXPECT_FALSE(log.Contains(R"("p1")"));
  EXPECT_TRUE(log.Contains(R"("pass":"***")"));
  // Logged in again later, the saved uid and password go out.
  TakeSent();
  link->Relogin();
  // Relogin builds a new login client, so the wait needs the instance first and its open link
  // second; login() may be used only after both hold.
  ASSERT_TRUE(testing_support::WaitUntil(
      [&] { return hall().loginInstance && hall().loginInstance->g_bIsLoginServiceConnect; },
      [&] { Frame(); }));
  login().LoginByAccount("dev1");
  ASSERT_TRUE(testing_support::WaitUntil([&] { return login().loggedIn; }, [&] { Frame(); }));
  const std::vector<std::string> sent = TakeSent();
  // Searches instead of comparing the whole list, since the success names a hall again and more
  // messages can follow the login.
  EXPECT_NE(
      std::find(sent.begin(), sent.end(),
                R"({"body":{"uid":"1001","pass":"p1","headIndex":-1},"msgType":"LOGIN_C2S"})"),
      sent.end());
}

}  // namespace
}  // namespace gomoku::online::testing
