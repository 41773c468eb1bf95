// Connection over a real WebSocket server in the test process: what reaches
// the owner, when, and what each way of ending a link tells it.
#include "online/connection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/message.h"
#include "tests/online/log_capture.h"
#include "tests/online/ws_test_server.h"

namespace gomoku::online {
namespace {

using testing::LogCapture;
using testing_support::SilentListener;
using testing_support::WaitUntil;
using testing_support::WsTestServer;

// The owner: records every callback, with whether it came on the test's (the
// frame's) thread inside DispatchReceived; a reaction may run inside one.
class Owner : public IConnectionEvent {
 public:
  // data is filled for a message and an error, code only for a close; otherwise they stay empty
  // and 0.
  struct Call {
    std::string what;  // open, message, error, close
    std::string data;
    int32_t code = 0;
  };

  void OnConnectionOpen(Connection& c) override { Record(c, {"open"}); }
  void OnConnectionClose(Connection& c, int32_t code) override { Record(c, {"close", "", code}); }
  void OnConnectionMessage(Connection& c, std::string_view bytes) override {
    // The bytes are copied, because the record outlives the callback that lent the view.
    Record(c, {"message", std::string(bytes)});
  }
  void OnConnectionError(Connection& c, const std::string& error) override {
    Record(c, {"error", error});
  }

  // Tests dispatch through here, not directly on the connection, or each callback would be marked
  // offFrame. Only the owner's own member is touched after the dispatch, so a reaction may destroy
  // the connection meanwhile.
  void Dispatch(Connection& connection) {
    dispatching_ = true;
    connection.DispatchReceived();
    dispatching_ = false;
  }
  // Counts over the owner's whole life, since calls is never cleared.
  int Count(const std::string& what) const {
    int n = 0;
    for (const Call& call : calls) n += call.what == what;
    return n;
  }
  // Dispatches while it waits, since nothing reaches the owner otherwise. count is a total and not
  // a number of new calls: a second open is awaited with 2, because the first is still in the
  // list.
  bool WaitFor(Connection& connection, const std::string& what, int count = 1) {
    return WaitUntil([&] { return Count(what) >= count; }, [&] { Dispatch(connection); });
  }

  std::vector<Call> calls;
  std::function<void(Connection&, const Call&)> react;
  bool offFrame = false;  // a callback outside DispatchReceived or on another thread

 private:
  // An error from RaiseError comes straight from the test's call, outside any dispatch. It is
  // recognised by its text and exempted, while every other callback has to be inside Dispatch on
  // the frame's thread.
  void Record(Connection& connection, Call call) {
    const bool raised = call.what == "error" && call.data == raisedText;
    if (!raised && (!dispatching_ || std::this_thread::get_id() != frame_)) offFrame = true;
    // Stored before the reaction runs, so the reaction can already count this call. The reaction
    // comes last because it may destroy the connection.
    calls.push_back(call);
    if (react) react(connection, call);
  }

 public:
  std::string raisedText = "raised by the test";

 private:
  bool dispatching_ = false;
  // The thread that makes the owner counts as the frame's thread, so the owner has to be made
  // where the test dispatches.
  std::thread::id frame_ = std::this_thread::get_id();
};

TEST(Connection, ConnectingTwiceMakesOneLinkAndSendsOnlyWhenOpen) {
  LogCapture log;
  WsTestServer server;
  Owner owner;
  Connection connection(owner);
  EXPECT_EQ(connection.strUrl, "");
  EXPECT_FALSE(connection.HasSocket());
  connection.Send("before any link");
  connection.Connect(server.Url("/first"));
  // A connection that holds a socket ignores a further Connect, and strUrl keeps the first
  // address.
  connection.Connect(server.Url("/second"));
  EXPECT_EQ(connection.strUrl, server.Url("/first"));
  EXPECT_TRUE(connection.HasSocket());
  EXPECT_FALSE(connection.IsReady());
  connection.Send("while connecting");  // dropped without a report
  ASSERT_TRUE(owner.WaitFor(connection, "open"));
  EXPECT_TRUE(connection.IsReady());
  connection.Send(R"({"body":"","msgType":"X"})");
  // The server answers what it gets, so a message coming back proves that the text arrived there.
  ASSERT_TRUE(owner.WaitFor(connection, "message"));
  EXPECT_EQ(server.Handshakes(), 1);
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/first"});
  const auto received = server.Received();
  // Exactly one text arrived: the two sent before the open were dropped, not held back for later.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].bytes, R"({"body":"","msgType":"X"})");
  // The JSON text travels in a binary frame.
  EXPECT_TRUE(received[0].binary);
  EXPECT_FALSE(owner.offFrame);
}

TEST(Connection, ReceivedMessagesReachTheOwnerOnlyInDispatchInArrivalOrder) {
  WsTestServer server;
  Owner owner;
  Connection connection(owner);
  connection.Connect(server.Url());
  ASSERT_TRUE(owner.WaitFor(connection, "open"));
  for (int i = 0; i < 20; ++i) server.SendToAll("m" + std::to_string(i), i % 2 == 0);
  // No dispatch has run since the open, so the count must be 0 however many messages have already
  // come in.
  EXPECT_EQ(owner.Count("message"), 0);
  ASSERT_TRUE(owner.WaitFor(connection, "message", 20));
  // calls[0] is the open, so message i stands at 1 + i.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(owner.calls[1 + i].data, "m" + std::to_string(i));
  EXPECT_FALSE(owner.offFrame) << "every callback inside DispatchReceived, on the frame thread";
}

// 4002 is a code the server chose itself. 1006 is WebSocket's code for a link that ended without a
// close frame, so a dropped link is told as a close and not as an error.
TEST(Connection, TheServersCloseReachesTheOwnerWithItsCode) {
  struct Case {
    const char* name;
    std::function<void(WsTestServer&)> end;
    int32_t code;
  };
  for (const Case& c : {
           Case{"closed with a code", [](WsTestServer& s) { s.CloseAll(4002); }, 4002},
           Case{"dropped", [](WsTestServer& s) { s.DropAll(); }, 1006},
       }) {
    WsTestServer server;
    Owner owner;
    Connection connection(owner);
    connection.Connect(server.Url());
    ASSERT_TRUE(owner.WaitFor(connection, "open")) << c.name;
    c.end(server);
    ASSERT_TRUE(owner.WaitFor(connection, "close")) << c.name;
    EXPECT_EQ(owner.calls.back().code, c.code) << c.name;
    EXPECT_EQ(owner.Count("error"), 0) << c.name;
    // The socket is already released when the close has been told. Otherwise the Connect below
    // would be ignored as a second one.
    EXPECT_FALSE(connection.HasSocket()) << c.name;
    EXPECT_FALSE(connection.IsReady()) << c.name;

    // Ended, it connects again: a new link.
    connection.Connect(server.Url("/again"));
    ASSERT_TRUE(owner.WaitFor(connection, "open", 2)) << c.name;
    EXPECT_TRUE(WaitUntil([&] { return server.Handshakes() == 2; })) << c.name;
  }
}

// Ending the link oneself is silent: the owner hears neither a close nor an error, and messages
// not yet dispatched are lost.
TEST(Connection, DisconnectClosesTheLinkAndNoCloseNoticeFollows) {
  LogCapture log;
  WsTestServer server;
  Owner owner;
  Connection connection(owner);
  // Without a link this is allowed and logs only its first line; the second line appears only when
  // there was a socket to end.
  connection.Disconnect();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Disconnect is go"});
  connection.Connect(server.Url());
  ASSERT_TRUE(owner.WaitFor(connection, "open"));
  server.SendToAll("queued before the disconnect");
  // Waits without dispatching, because a dispatch here could deliver the queued message before the
  // disconnect.
  ASSERT_TRUE(WaitUntil([&] { return server.OpenLinks() == 1; }));
  log.lines.clear();
  connection.Disconnect();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Disconnect is go", "Disconnect _ws != null"}));
  EXPECT_FALSE(connection.HasSocket());
  // Dispatching goes on while the server sees the link end, so a late close notice would be
  // recorded and fail the checks below.
  EXPECT_TRUE(
      WaitUntil([&] { return server.OpenLinks() == 0; }, [&] { owner.Dispatch(connection); }));
  owner.Dispatch(connection);
  EXPECT_EQ(owner.Count("close"), 0);
  EXPECT_EQ(owner.Count("error"), 0);
  EXPECT_EQ(owner.calls.size(), 1u) << "only the open";
}

// Nothing is expected to listen on port 1 of the loopback address, so connecting fails.
TEST(Connection, AnErrorReachesTheOwnerAndDisconnects) {
  LogCapture log;
  Owner owner;
  Connection connection(owner);
  connection.Connect("ws://127.0.0.1:1/token-in-path");
  ASSERT_TRUE(owner.WaitFor(connection, "error"));
  EXPECT_NE(owner.calls.back().data.find("connecting"), std::string::npos)
      << owner.calls.back().data;
  EXPECT_FALSE(connection.HasSocket());
  EXPECT_TRUE(log.Has("Disconnect _ws != null"));
  // The room's address carries the player's token in its path, so a failed connect must not write
  // the path to the log.
  EXPECT_FALSE(log.Contains("token-in-path"));
  EXPECT_EQ(owner.Count("close"), 0);
}

// Unlike the other errors, this one reaches the owner inside the call itself, without a dispatch.
TEST(Connection, RaiseErrorTellsTheOwnerThenDisconnects) {
  LogCapture log;
  WsTestServer server;
  Owner owner;
  Connection connection(owner);
  connection.Connect(server.Url());
  ASSERT_TRUE(owner.WaitFor(connection, "open"));
  bool hadSocketInCallback = false;
  owner.react = [&](Connection& c, const Owner::Call& call) {
    // Read during the callback, as the socket is gone by the time RaiseError returns.
    if (call.what == "error") hadSocketInCallback = c.HasSocket();
  };
  connection.RaiseError(owner.raisedText);
  EXPECT_TRUE(hadSocketInCallback) << "the owner hears first, then the link goes";
  EXPECT_EQ(owner.calls.back().what, "error");
  EXPECT_EQ(owner.calls.back().data, owner.raisedText);
  EXPECT_FALSE(connection.HasSocket());
  EXPECT_TRUE(log.Has("Disconnect _ws != null"));
  EXPECT_TRUE(
      WaitUntil([&] { return server.OpenLinks() == 0; }, [&] { owner.Dispatch(connection); }));
  EXPECT_EQ(owner.Count("close"), 0);
}

TEST(Connection, AMessageAboveTheLimitIsRefusedLoggedAndTheLinkClosed) {
  LogCapture log;
  WsTestServer server;
  Owner owner;
  Connection connection(owner);
  connection.Connect(server.Url());
  ASSERT_TRUE(owner.WaitFor(connection, "open"));
  // One byte over the limit: 65537 spaces against 65536.
  server.SendToAll(std::string(kMaxMessageBytes + 1, ' '));
  ASSERT_TRUE(owner.WaitFor(connection, "error"));
  // The message is refused whole; no shortened part of it reaches the owner.
  EXPECT_EQ(owner.Count("message"), 0);
  EXPECT_NE(owner.calls.back().data.find("above 65536 bytes"), std::string::npos);
  EXPECT_TRUE(log.Contains("above 65536 bytes"));
  EXPECT_FALSE(connection.HasSocket());
  EXPECT_TRUE(WaitUntil([&] { return server.OpenLinks() == 0; }));
}

// The dispatch that is running must survive each of these: a callback that ends the link, replaces
// it or destroys the connection object itself.
TEST(Connection, TheOwnerMayEndTheConnectionInsideACallback) {
  struct Case {
    const char* name;
    std::function<void(std::unique_ptr<Connection>&, const std::string&)> end;
  };
  for (const Case& c : {
           Case{"disconnects", [](auto&conn, const std::string&) { conn->Disconnect(); }},
           Case{"reconnects",
                [](auto&conn, const std::string&url) {
                  conn->Disconnect();
                  conn->Connect(url);
                }},
           Case{"destroys it", [](auto&conn, const std::string&) { conn.reset(); }},
       }) {
    WsTestServer server;
    Owner owner;
    // Held by pointer so that a case can destroy it from within its own callback.
    auto connection = std::make_unique<Connection>(owner);
    connection->Connect(server.Url());
    ASSERT_TRUE(owner.WaitFor(*connection, "open")) << c.name;
    owner.react = [&](Connection&, const Owner::Call& call) {
      if (call.data == "end") c.end(connection, server.Url("/next"));
    };
    server.SendToAll("first");
    server.SendToAll("end");
    server.SendToAll("after the end");
    ASSERT_TRUE(WaitUntil([&] { return owner.Count("message") >= 2; },
                          [&] {
                            // After the destroying case the pointer is null, and the wait goes on
                            // without dispatching.
                            if (connection) owner.Dispatch(*connection);
                          }))
        << c.name;
    // Further dispatches give the third message a chance to appear if it had been kept. For the
    // reconnecting case they also run the new link, to which the server has sent nothing.
    for (int i = 0; i < 50 && connection; ++i) owner.Dispatch(*connection);
    EXPECT_EQ(owner.Count("message"), 2) << c.name << ": the old link's rest is dropped";
    EXPECT_EQ(owner.Count("close"), 0) << c.name;
  }
}

// The same server is tried with two CA files. Only the one that vouches for its certificate lets
// the link open; the other fails in the handshake and is reported as an error.
TEST(Connection, OverTlsTheServerIsTrustedOnlyWithItsCa) {
  const auto& certs = testing_support::TestCertificates::Get();
  WsTestServer server(testing_support::ServerTls{certs.certFile, certs.keyFile});
  struct Case {
    const char* name;
    std::string caFile;
    bool opens;
  };
  for (const Case& c : {
           Case{"its CA", certs.caFile, true},
           Case{"another CA", certs.otherCaFile, false},
       }) {
    Owner owner;
    WebSocketClient::Options options;
    options.tlsCaFile = c.caFile;
    options.maxMessageBytes = 1;  // the envelope's limit is the connection's, whatever is given
    Connection connection(owner, options);
    connection.Connect(server.Url("/gameHall/tok", "localhost"));
    // Waits for any first callback, since the two cases end differently and the checks then look
    // at which one came.
    ASSERT_TRUE(
        WaitUntil([&] { return !owner.calls.empty(); }, [&] { owner.Dispatch(connection); }))
        << c.name;
    if (c.opens) {
      EXPECT_EQ(owner.calls[0].what, "open") << c.name;
      // The answer is as long as this text, 1000 bytes, and would be refused if the limit of 1
      // given above were in force.
      connection.Send(std::string(1000, 'x'));
      ASSERT_TRUE(owner.WaitFor(connection, "message")) << c.name;
    } else {
      // The error is the first thing the owner hears, so no open was told before the certificate
      // was refused.
      EXPECT_EQ(owner.calls[0].what, "error") << c.name;
      EXPECT_NE(owner.calls[0].data.find("certificate verify failed"), std::string::npos)
          << owner.calls[0].data;
      EXPECT_FALSE(connection.HasSocket()) << c.name;
    }
  }
}

TEST(Connection, ALinkThatNeverOpensReportsNothingUntilItEnds) {
  SilentListener listener;
  Owner owner;
  Connection connection(owner);
  connection.Connect(listener.Url());
  // Many dispatches with nothing to deliver must neither call the owner nor end the attempt.
  for (int i = 0; i < 100; ++i) owner.Dispatch(connection);
  EXPECT_TRUE(owner.calls.empty());
  EXPECT_TRUE(connection.HasSocket());
  // Having a socket is not being ready: HasSocket is true from Connect on, IsReady only once the
  // link is open.
  EXPECT_FALSE(connection.IsReady());
  connection.Connect(listener.Url("/other"));  // still connecting: nothing new
  EXPECT_EQ(connection.strUrl, listener.Url());
}

}  // namespace
}  // namespace gomoku::online
