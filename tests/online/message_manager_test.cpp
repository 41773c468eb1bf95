// MessageManager: the handler map, sending and receiving with masked log
// lines, and the heartbeat, over a real server with the frame time pumped by
// hand (the network is waited for with a zero frame time, which moves no
// heartbeat clock).
#include "online/message_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/online/log_capture.h"
#include "tests/online/ws_test_server.h"

namespace gomoku::online {
namespace {

using testing::LogCapture;
using testing_support::SilentListener;
using testing_support::WaitUntil;
using testing_support::WsTestServer;

// The complete log line of one heartbeat. Since sending writes a line, counting this text counts
// the beats without asking the server.
const std::string kHeartbeatLine = R"(SendMessage:{"body":"","msgType":"HEART_C2S"})";

// A client as the login, hall and room clients are: a MessageManager owning its connection.
class TestClient : public MessageManager {
 public:
  // Null until StartConnect has run, which is the state the base class meets when something is
  // sent without a connection.
  Connection* GetConnection() override { return connection.get(); }

  // Replaces the link but not the client, so the handlers and the heartbeat clock in the base
  // class carry over to the new connection.
  void StartConnect(const std::string& url) {
    if (connection) connection->Disconnect();
    connection = std::make_unique<Connection>(*this);
    connection->Connect(url);
  }
  // Waits for the next opening, not for a first one, so it also works after a second StartConnect.
  // Call it before pumping anything else: an opening delivered earlier is already in the count,
  // and the wait would then fail.
  bool WaitOpen() {
    const int before = opens;
    return WaitUntil([&] { return opens > before; }, [&] { Pump(0); });
  }
  // Pumps seconds of frame time in steps of 0.5 s; when answered is set, after each heartbeat
  // it waits (at no frame time) for the answer, as a server answering at once would.
  void PumpFor(float seconds, bool answered) {
    // A step of 0.5 is exact in a float, so the sums do not drift: 5.5 s is 11 pumps. A length
    // that is no multiple of 0.5 would be rounded up to the next step.
    for (float t = 0; t < seconds; t += 0.5f) {
      Pump(0.5f);
      // The flag stays set from the sending of a beat until its answer is handled. Waiting here
      // with Pump(0) lets the answer arrive without any frame time counting towards the time-out.
      if (answered && HeartbeatSended()) {
        WaitUntil([&] { return !HeartbeatSended(); }, [&] { Pump(0); });
      }
    }
  }

  void OnConnectionOpen(Connection&) override { ++opens; }
  void OnConnectionClose(Connection&, int32_t code) override { closes.push_back(code); }
  void OnConnectionError(Connection&, const std::string& error) override {
    errors.push_back(error);
  }

  // As a member of the derived class it is destroyed before the MessageManager base it reports to.
  std::unique_ptr<Connection> connection;
  int opens = 0;
  std::vector<int32_t> closes;
  std::vector<std::string> errors;
};

TEST(MessageManager, HoldsOneHandlerPerTypeAndHeartbeatAnswersFromTheStart) {
  TestClient client;
  EXPECT_TRUE(client.HasHandler("HEART_S2C"));
  // The clock begins at 5 and not at 0, which brings the first beat forward to about 5 s after the
  // opening.
  EXPECT_FLOAT_EQ(client.HeartbeatTimer(), 5.0f);
  EXPECT_FALSE(client.HeartbeatSended());
  int first = 0;
  client.RegisterMyMessageType(
      "MATCH_S2C", [&](const Json&) { ++first; }, false);
  // A second registration throws whatever its last argument is, and the first handler stays in
  // place. A type has to be unregistered before it can get a new one.
  EXPECT_THROW(client.RegisterMyMessageType(
                   "MATCH_S2C", [](const Json&) {}, true),
               std::invalid_argument);
  EXPECT_THROW(client.RegisterMyMessageType(
                   "HEART_S2C", [](const Json&) {}, true),
               std::invalid_argument);
  // It is never connected and serves only as the argument, so messages can be handed in without a
  // network.
  Connection none(client);
  client.OnConnectionMessage(none, R"({"body":"","msgType":"MATCH_S2C"})");
  EXPECT_EQ(first, 1) << "the first handler stays";
  client.UnregisterMessageType("MATCH_S2C");
  // Removing a type that has no handler does nothing and must not throw.
  client.UnregisterMessageType("NEVER_REGISTERED_S2C");
  EXPECT_FALSE(client.HasHandler("MATCH_S2C"));
  client.OnConnectionMessage(none, R"({"body":"","msgType":"MATCH_S2C"})");
  EXPECT_EQ(first, 1);
  client.RegisterMyMessageType(
      "MATCH_S2C", [&](const Json&) { first += 10; }, false);
  client.OnConnectionMessage(none, R"({"body":"","msgType":"MATCH_S2C"})");
  // 1 from the first handler plus 10 from the one registered after the removal.
  EXPECT_EQ(first, 11);
}

TEST(MessageManager, DeliversEveryEnvelopeOfAFrameAndSkipsWhatIsNone) {
  LogCapture log;
  TestClient client;
  std::vector<Json> got;
  client.RegisterMyMessageType(
      "A_S2C", [&](const Json& e) { got.push_back(e); }, false);
  client.RegisterMyMessageType(
      "THROWS_S2C", [](const Json&) { throw std::runtime_error("boom"); }, false);
  client.RegisterMyMessageType(
      "ONCE_S2C",
      [&](const Json& e) {
        // The entry goes while its own function is running, and the next line still uses what the
        // lambda captured. The manager must therefore keep the function alive until it returns.
        // The second ONCE_S2C then finds no handler.
        client.UnregisterMessageType("ONCE_S2C");  // a handler may remove itself
        got.push_back(e);
      },
      false);
  Connection none(client);
  for (const char* text : {
           R"({"body":{"n":1},"msgType":"A_S2C"})",
           "not JSON at all",
           R"({"body":{"n":2}})",
           R"({"body":"","msgType":"UNKNOWN_S2C"})",
           R"({"body":"","msgType":"THROWS_S2C"})",
           R"({"body":"","msgType":"HEART_S2C"})",
           R"({"body":{"n":3},"msgType":"ONCE_S2C"})",
           R"({"body":{"n":4},"msgType":"ONCE_S2C"})",
           R"({"msgType":"A_S2C","body":{"token":"t0ken","pass":"pw9","n":5}})",
       }) {
    client.OnConnectionMessage(none, text);
  }
  // Of the nine texts, those with n = 1, 3 and 5 reach a collecting handler. The one with n = 2
  // has no msgType, and n = 4 comes after ONCE_S2C has removed itself.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(ReadInt(BodyOf(got[0]), "n"), 1);
  EXPECT_EQ(MessageType(got[0]), "A_S2C") << "the handler gets the whole envelope";
  EXPECT_EQ(ReadInt(BodyOf(got[1]), "n"), 3);
  EXPECT_EQ(ReadText(BodyOf(got[2]), "token"), "t0ken");
  // Incoming text is logged before it is parsed, so unreadable messages count too.
  EXPECT_EQ(log.Count("MessageManager get msgBuffer:"), 9);
  // The two skipped are the text that is not JSON and the envelope without msgType. An unknown
  // type and a throwing handler are not counted as skipped.
  EXPECT_EQ(log.Count("MessageManager skips a message: "), 2);
  EXPECT_TRUE(log.Has("now message is:A_S2C"));
  EXPECT_TRUE(log.Has("now message is:THROWS_S2C"));
  EXPECT_FALSE(log.Has("now message is:HEART_S2C"));
  EXPECT_FALSE(log.Has("now message is:UNKNOWN_S2C"));
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(log.Has(R"(MessageManager get msgBuffer:{"msgType":"A_S2C","body":)"
                      R"({"token":"***","pass":"***","n":5}})"));
  EXPECT_FALSE(log.Contains("t0ken"));
  EXPECT_FALSE(log.Contains("pw9"));
}

TEST(MessageManager, SendsOverAnOpenLinkOnlyAndLogsWithoutSecrets) {
  LogCapture log;
  WsTestServer server;
  TestClient client;
  // ChangedInfo turns the envelope into the compact text for the wire, still with the real
  // password; masking belongs to the log alone.
  const std::string login = client.ChangedInfo(
      MakeEnvelope("LOGIN_C2S", Json{{"uid", "10023"}, {"pass", "s3cret"}, {"headIndex", -1}}));
  EXPECT_EQ(login,
            R"({"body":{"uid":"10023","pass":"s3cret","headIndex":-1},"msgType":"LOGIN_C2S"})");
  client.SendMessage(login);  // no connection: logged, dropped
  client.StartConnect(server.Url("/gobangLogin/"));
  client.SendMessage(login);  // not open yet: dropped
  ASSERT_TRUE(client.WaitOpen());
  client.SendMessage(login);
  client.SendMessage(R"({"body":{"oldPass":"old1","newPass":"new2"},"msgType":"UPDATE_PASS_C2S"})");
  // Exactly two arrive: a message dropped before the link opened is not kept and sent later.
  ASSERT_TRUE(WaitUntil([&] { return server.Received().size() == 2; }, [&] { client.Pump(0); }));
  EXPECT_EQ(server.Received()[0].bytes, login) << "the wire carries the password itself";
  // Four calls give four lines although two were dropped, because the line is written whether or
  // not the link can carry the message.
  EXPECT_EQ(log.Count("SendMessage:"), 4);
  EXPECT_TRUE(log.Has(
      R"(SendMessage:{"body":{"uid":"10023","pass":"***","headIndex":-1},"msgType":"LOGIN_C2S"})"));
  for (const char* secret : {"s3cret", "old1", "new2"}) EXPECT_FALSE(log.Contains(secret));
  // The echo comes back through the pump, masked in the log too.
  ASSERT_TRUE(WaitUntil([&] { return log.Count("MessageManager get msgBuffer:") == 2; },
                        [&] { client.Pump(0); }));
  for (const char* secret : {"s3cret", "old1", "new2"}) EXPECT_FALSE(log.Contains(secret));
}

TEST(MessageManager, AFrameFromTheServerIsDeliveredAroundItsBadMessages) {
  LogCapture log;
  WsTestServer server;
  TestClient client;
  std::vector<int> got;
  client.RegisterMyMessageType(
      "N_S2C", [&](const Json& e) { got.push_back(ReadInt(BodyOf(e), "n")); }, false);
  client.StartConnect(server.Url());
  ASSERT_TRUE(client.WaitOpen());
  server.SendToAll(R"({"body":{"n":1},"msgType":"N_S2C"})");
  server.SendToAll("{broken");
  server.SendToAll(R"({"body":{"n":2}})");
  server.SendToAll(R"({"body":{"n":"3"},"msgType":"N_S2C"})", true);
  // Messages are handled in order, so once the last one has arrived the two bad ones before it
  // have been dealt with. The "3" sent as text is read as the number 3.
  ASSERT_TRUE(WaitUntil([&] { return got.size() == 2; }, [&] { client.Pump(0); }));
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
  EXPECT_EQ(log.Count("MessageManager skips a message: "), 2);
  EXPECT_TRUE(client.connection->IsReady());
}

TEST(MessageManager, AnAnsweredLinkLivesOnAndBeatsEveryTenSeconds) {
  LogCapture log;
  WsTestServer server;
  server.SetScript(WsTestServer::AnswerHeartbeatsOnly());
  TestClient client;
  client.StartConnect(server.Url());
  ASSERT_TRUE(client.WaitOpen());
  // The clock goes from 5 to exactly 10 here, and a beat needs more than 10. The next half second
  // makes it 10.5 and sends the first one.
  client.PumpFor(5.0f, true);
  EXPECT_EQ(log.Count(kHeartbeatLine), 0) << "not at 5 s yet: the timer must pass 10";
  client.PumpFor(0.5f, true);
  EXPECT_EQ(log.Count(kHeartbeatLine), 1) << "the first after 5 s of open link";
  client.PumpFor(10.0f, true);
  EXPECT_EQ(log.Count(kHeartbeatLine), 1);
  client.PumpFor(0.5f, true);
  EXPECT_EQ(log.Count(kHeartbeatLine), 2) << "then every 10 s";
  client.PumpFor(600.0f, true);  // ten minutes of frames
  // From one beat to the next take 21 steps of 0.5 s, since 20 steps reach only 10.0. 600 s are
  // 1200 steps, and 1200 / 21 gives 57 beats with 3 steps left over.
  EXPECT_EQ(log.Count(kHeartbeatLine), 2 + 57);
  EXPECT_TRUE(client.errors.empty());
  EXPECT_TRUE(client.closes.empty());
  EXPECT_TRUE(client.connection->IsReady());
  int heartbeats = 0;
  for (const auto& message : server.Received()) {
    EXPECT_EQ(message.bytes, R"({"body":"","msgType":"HEART_C2S"})");
    EXPECT_TRUE(message.binary);
    ++heartbeats;
  }
  EXPECT_EQ(heartbeats, 59);
}

TEST(MessageManager, AnUnansweredHeartbeatDeclaresTheLinkDeadAfterTenSeconds) {
  LogCapture log;
  WsTestServer server;
  server.SetScript(WsTestServer::Silent());
  TestClient client;
  client.StartConnect(server.Url());
  ASSERT_TRUE(client.WaitOpen());
  // Sends the first beat and puts the clock back to 0. From here the same clock measures how long
  // the answer is missing.
  client.PumpFor(5.5f, false);
  ASSERT_EQ(log.Count(kHeartbeatLine), 1);
  EXPECT_TRUE(client.HeartbeatSended());
  client.PumpFor(10.0f, false);
  EXPECT_TRUE(client.errors.empty()) << "10 s unanswered is still alive";
  client.PumpFor(0.5f, false);
  EXPECT_EQ(client.errors, std::vector<std::string>{"Heartbeating timeout"});
  EXPECT_FALSE(client.connection->HasSocket());
  EXPECT_TRUE(log.Has("Disconnect _ws != null"));
  // The time-out also resets the flag and the clock, so a later connection does not inherit an
  // unanswered beat.
  EXPECT_FALSE(client.HeartbeatSended());
  EXPECT_FLOAT_EQ(client.HeartbeatTimer(), 0.0f);
  EXPECT_TRUE(WaitUntil([&] { return server.OpenLinks() == 0; }));
  client.PumpFor(60.0f, false);
  EXPECT_EQ(log.Count(kHeartbeatLine), 1) << "no link, no heartbeat";
  // A dead link is reported through OnConnectionError alone; no close follows for the same link.
  EXPECT_TRUE(client.closes.empty());
}

TEST(MessageManager, ALinkThatNeverOpensSendsNoHeartbeatAndNeverTimesOut) {
  LogCapture log;
  SilentListener listener;
  TestClient client;
  client.StartConnect(listener.Url());
  client.PumpFor(600.0f, false);
  EXPECT_EQ(log.Count("SendMessage:"), 0);
  EXPECT_TRUE(client.errors.empty());
  EXPECT_FLOAT_EQ(client.HeartbeatTimer(), 5.0f) << "the clock stands while the link is not open";
  // A socket exists as soon as connecting starts, so HasSocket says nothing about the link being
  // open.
  EXPECT_TRUE(client.connection->HasSocket());
}

TEST(MessageManager, TheHeartbeatClockIsTheClientsAndGoesOnOverANewConnection) {
  LogCapture log;
  WsTestServer server;
  server.SetScript(WsTestServer::Silent());
  TestClient client;
  client.StartConnect(server.Url("/one"));
  ASSERT_TRUE(client.WaitOpen());
  // Takes the clock from 5 to 8. The second link adds 2 s and reaches 10, which is not enough, and
  // 0.5 s more sends the beat. A clock started anew at 5 would stand at only 7.5 there.
  client.PumpFor(3.0f, false);
  client.StartConnect(server.Url("/two"));
  ASSERT_TRUE(client.WaitOpen());
  client.PumpFor(2.0f, false);
  EXPECT_EQ(log.Count(kHeartbeatLine), 0);
  client.PumpFor(0.5f, false);
  EXPECT_EQ(log.Count(kHeartbeatLine), 1) << "3 s on the first link and 2.5 s on the second";
  ASSERT_TRUE(WaitUntil([&] { return server.Received().size() == 1; }, [&] { client.Pump(0); }));
  EXPECT_EQ(server.Received()[0].path, "/two");

  // Restarted by the client (as on a reconnection notice): the next beat goes out instead of
  // the time-out.
  client.reconnectSetHeartBeatRestart();
  EXPECT_FALSE(client.HeartbeatSended());
  // Without the restart, the unanswered beat would turn these 10.5 s into a time-out. With it they
  // count as a normal interval and end in the second beat.
  client.PumpFor(10.5f, false);
  EXPECT_EQ(log.Count(kHeartbeatLine), 2);
  EXPECT_TRUE(client.errors.empty());
  // That second beat is not answered either, and this time nothing restarts the clock, so the
  // time-out comes.
  client.PumpFor(10.5f, false);
  EXPECT_EQ(client.errors, std::vector<std::string>{"Heartbeating timeout"});
}

}  // namespace
}  // namespace gomoku::online
