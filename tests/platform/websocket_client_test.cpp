// The WebSocket client against a real server in this process (plain and TLS),
// its events taken on the test's thread as the frame thread takes them.
#include "platform/websocket_client.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <string>
#include <vector>

#include "tests/online/ws_test_server.h"

namespace gomoku {
namespace {

using testing_support::ServerTls;
using testing_support::TestCertificates;
using testing_support::WaitUntil;
using testing_support::WsTestServer;
using Kind = WebSocketEvent::Kind;

// A client and every event taken from it so far.
struct Link {
  // An address that cannot be used is accepted here too; it shows up as an error event after
  // Connect.
  explicit Link(const std::string& url, WebSocketClient::Options options = {})
      : client(url, std::move(options)) {}

  // TakeEvents hands over what has come in since the last call, so the events are gathered here,
  // in order, for the tests to look back on.
  void Pump() {
    for (WebSocketEvent& event : client.TakeEvents()) events.push_back(std::move(event));
  }
  int Count(Kind kind) const {
    int n = 0;
    for (const WebSocketEvent& event : events) n += event.kind == kind;
    return n;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const WebSocketEvent& event : events) {
      if (event.kind == Kind::kMessage) messages.push_back(event.data);
    }
    return messages;
  }
  // Pumps while it waits, since the events would otherwise stay in the client. One pump can bring
  // several events, hence "at least" count.
  bool WaitFor(Kind kind, int count = 1) {
    return WaitUntil([&] { return Count(kind) >= count; }, [&] { Pump(); });
  }
  // Tests read Last() straight after this, so they rely on the closing event having been taken by
  // the time the state says kClosed.
  bool WaitForEnd() {
    return WaitUntil([&] { return client.State() == WebSocketState::kClosed; }, [&] { Pump(); });
  }
  // Needs at least one event taken.
  const WebSocketEvent& Last() const { return events.back(); }

  WebSocketClient client;
  std::vector<WebSocketEvent> events;
};

// A loopback port where nothing listens.
uint16_t ClosedPort() {
  boost::asio::io_context context;
  // Port 0 makes the system choose a free port. The acceptor closes on return, which leaves a port
  // number with no listener behind it.
  boost::asio::ip::tcp::acceptor acceptor(context, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return acceptor.local_endpoint().port();
}

// An empty path stands for the system's own CAs.
WebSocketClient::Options WithCa(const std::string& caFile) {
  WebSocketClient::Options options;
  options.tlsCaFile = caFile;
  return options;
}

TEST(WebSocketClient, OpensSendsBinaryMessagesAndReceivesInOrder) {
  WsTestServer server;
  Link link(server.Url("/gameHall/abc"));
  // A new client already reports kConnecting, although nothing happens before Connect.
  EXPECT_EQ(link.client.State(), WebSocketState::kConnecting);
  EXPECT_FALSE(link.client.Send("too early")) << "nothing goes out before the open is seen";
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  EXPECT_EQ(link.client.State(), WebSocketState::kOpen);
  EXPECT_EQ(link.events.front().kind, Kind::kOpen);

  std::vector<std::string> sent;
  for (int i = 0; i < 50; ++i) sent.push_back("message " + std::to_string(i));
  // The length is given because a string made from the bare literal would end at the zero byte.
  // 0xFF never occurs in UTF-8, so this message could not travel as text.
  sent.push_back(std::string("\0\xFF", 2));
  for (const std::string& bytes : sent) EXPECT_TRUE(link.client.Send(bytes));
  // Once the last echo is back the server has had every message, so its record can be compared
  // without another wait.
  ASSERT_TRUE(
      WaitUntil([&] { return link.Messages().size() == sent.size(); }, [&] { link.Pump(); }));
  EXPECT_EQ(link.Messages(), sent) << "echoed back, in order";
  const auto received = server.Received();
  // An ASSERT, because the loop indexes both lists by the size of one.
  ASSERT_EQ(received.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(received[i].bytes, sent[i]);
    EXPECT_TRUE(received[i].binary) << "every message goes out as a binary message";
    EXPECT_EQ(received[i].path, "/gameHall/abc");
  }
}

TEST(WebSocketClient, AsksForTheLinkWithNoHeadersOfItsOwn) {
  WsTestServer server;
  Link link(server.Url("/gobangLogin/"));
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  const auto headers = server.RequestHeaders();
  ASSERT_EQ(headers.size(), 1u);
  // These are the headers of a plain WebSocket handshake and the user agent. Any other, such as
  // Origin or an extension offer, fails the test.
  for (const std::string& name : headers[0]) {
    EXPECT_TRUE(name == "Host" || name == "Upgrade" || name == "Connection" ||
                name == "Sec-WebSocket-Key" || name == "Sec-WebSocket-Version" ||
                name == "User-Agent")
        << name;
  }
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/gobangLogin/"});
}

TEST(WebSocketClient, ReceivesTextAndBinaryMessagesAlike) {
  WsTestServer server;
  Link link(server.Url());
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  // The flag chooses a text or a binary frame. The client reports both as kMessage, without saying
  // which it was.
  server.SendToAll("as text", false);
  server.SendToAll("as binary", true);
  ASSERT_TRUE(link.WaitFor(Kind::kMessage, 2));
  EXPECT_EQ(link.Messages(), (std::vector<std::string>{"as text", "as binary"}));
}

TEST(WebSocketClient, TheServersCloseCodeIsTheLastEvent) {
  WsTestServer server;
  Link link(server.Url());
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  server.SendToAll("before the close");
  // Codes from 4000 to 4999 are left to applications, so the client has to pass this one on
  // unchanged. The message sent just before must still arrive ahead of the close.
  server.CloseAll(4001);
  ASSERT_TRUE(link.WaitForEnd());
  EXPECT_EQ(link.Last().kind, Kind::kClose);
  EXPECT_EQ(link.Last().closeCode, 4001);
  EXPECT_EQ(link.Messages(), std::vector<std::string>{"before the close"});
  EXPECT_FALSE(link.client.Send("after"));
  link.client.Close();  // closing a closed link does nothing
  EXPECT_EQ(link.client.State(), WebSocketState::kClosed);
}

TEST(WebSocketClient, ALinkLostWithoutAClosingHandshakeEndsWith1006) {
  WsTestServer server;
  Link link(server.Url());
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  server.DropAll();
  ASSERT_TRUE(link.WaitForEnd());
  EXPECT_EQ(link.Last().kind, Kind::kClose);
  // 1006 is never sent over the network; the client reports it itself when the connection ends
  // without a close frame.
  EXPECT_EQ(link.Last().closeCode, 1006);
  EXPECT_EQ(link.Count(Kind::kClose) + link.Count(Kind::kError), 1) << "one last event";
}

TEST(WebSocketClient, ClosingAnOpenLinkClosesItOnTheServerToo) {
  WsTestServer server;
  Link link(server.Url());
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  // The client can see the link open before the server has counted it. Without this wait, the
  // check for no open links at the end could pass too early.
  ASSERT_TRUE(WaitUntil([&] { return server.OpenLinks() == 1; }));
  link.client.Close();
  // The state changes within Close(), while the closing event comes later, when the server has
  // answered. Sending is refused from here on.
  EXPECT_EQ(link.client.State(), WebSocketState::kClosing);
  EXPECT_FALSE(link.client.Send("while closing"));
  ASSERT_TRUE(link.WaitForEnd());
  EXPECT_EQ(link.Last().kind, Kind::kClose);
  // 1000 is the code of a normal closure.
  EXPECT_EQ(link.Last().closeCode, 1000);
  EXPECT_TRUE(WaitUntil([&] { return server.OpenLinks() == 0; }));
  EXPECT_TRUE(server.Received().empty());
}

TEST(WebSocketClient, ClosingIsSafeInEveryState) {
  WsTestServer server;
  {
    Link never(server.Url());
    never.client.Close();  // before Connect: nothing on the network
    EXPECT_EQ(never.client.State(), WebSocketState::kClosed);
    // Connect after Close must do no harm, though the link is already over.
    never.client.Connect();
  }
  // How far connecting has got when Close() arrives depends on timing, so it is tried twenty
  // times. The second Close() must not bring a second last event.
  for (int i = 0; i < 20; ++i) {
    Link link(server.Url());
    link.client.Connect();
    link.client.Close();  // while resolving or connecting
    link.client.Close();
    ASSERT_TRUE(link.WaitForEnd()) << i;
    EXPECT_EQ(link.Count(Kind::kClose) + link.Count(Kind::kError), 1) << i;
  }
  {
    // Destroyed while connecting and while open: nothing waits, the server sees the link go.
    WebSocketClient connecting(server.Url());
    connecting.Connect();
    // Destroyed in reverse order at the end of the block: the open link first, then the one that
    // may still be connecting.
    Link open(server.Url());
    open.client.Connect();
    ASSERT_TRUE(open.WaitFor(Kind::kOpen));
  }
  EXPECT_TRUE(WaitUntil([&] { return server.OpenLinks() == 0; }));
}

TEST(WebSocketClient, ClosingOrDroppingWhileMessagesAreBeingWrittenIsSafe) {
  struct Case {
    const char* name;
    // How the link is brought down while the messages are on their way.
    std::function<void(Link&, WsTestServer&)> end;
  };
  for (const Case& c : {
           Case{"closed", [](Link&l, WsTestServer&) { l.client.Close(); }},
           Case{"dropped by the server", [](Link&, WsTestServer&s) { s.DropAll(); }},
           Case{"closed by the server", [](Link&, WsTestServer&s) { s.CloseAll(4000); }},
       }) {
    WsTestServer server;
    // An echo of 256 KiB would be above the client's limit of 65536 bytes for a message and would
    // end the link by itself, before c.end could.
    server.SetScript(WsTestServer::Silent());
    Link link(server.Url());
    link.client.Connect();
    ASSERT_TRUE(link.WaitFor(Kind::kOpen)) << c.name;
    // 64 messages of 256 KiB make 16 MiB, more than a loopback connection usually buffers, so
    // writes are likely still under way when c.end runs.
    for (int i = 0; i < 64; ++i) link.client.Send(std::string(256 * 1024, 'x'));
    c.end(link, server);
    ASSERT_TRUE(link.WaitForEnd()) << c.name;
    // Whether it ends as a close or as an error is left open; there must be one such event, not
    // two.
    EXPECT_EQ(link.Count(Kind::kClose) + link.Count(Kind::kError), 1) << c.name;
  }
}

TEST(WebSocketClient, AddressesThatCannotBeReachedEndInAnError) {
  struct Case {
    std::string url;
    const char* says;
  };
  // The first two fail on the address alone, the third when the connection is refused.
  for (const Case& c : {
           Case{"http://127.0.0.1/", "not a ws:// or wss://"},
           Case{"ws://127.0.0.1/a b", "space"},
           Case{"ws://127.0.0.1:" + std::to_string(ClosedPort()) + "/token", "connecting"},
       }) {
    Link link(c.url);
    link.client.Connect();
    link.client.Connect();  // once only
    ASSERT_TRUE(link.WaitForEnd()) << c.url;
    // One event in all, although Connect was called twice.
    ASSERT_EQ(link.events.size(), 1u) << c.url;
    EXPECT_EQ(link.Last().kind, Kind::kError) << c.url;
    EXPECT_NE(link.Last().data.find(c.says), std::string::npos) << link.Last().data;
    // The path can carry a login token, so the message must not repeat it.
    EXPECT_EQ(link.Last().data.find("token"), std::string::npos) << link.Last().data;
  }
}

TEST(WebSocketClient, AMessageAboveTheLimitIsRefusedAndTheLinkClosed) {
  WsTestServer server;
  WebSocketClient::Options options;
  Link link(server.Url(), options);
  link.client.Connect();
  ASSERT_TRUE(link.WaitFor(Kind::kOpen));
  // The limit is that of the default options the link was made with: 65536 bytes, as the message
  // below says.
  server.SendToAll(std::string(options.maxMessageBytes, 'a'));  // the limit itself is taken
  ASSERT_TRUE(link.WaitFor(Kind::kMessage));
  // One byte more than the limit, and as a binary message this time; the one before was sent with
  // the default kind.
  server.SendToAll(std::string(options.maxMessageBytes + 1, 'b'), true);
  server.SendToAll("after");
  ASSERT_TRUE(link.WaitForEnd());
  EXPECT_EQ(link.Count(Kind::kMessage), 1) << "nothing of it, nor after it, is delivered";
  EXPECT_EQ(link.Last().kind, Kind::kError);
  EXPECT_NE(link.Last().data.find("above 65536 bytes"), std::string::npos) << link.Last().data;
  EXPECT_TRUE(WaitUntil([&] { return server.OpenLinks() == 0; }));
}

class WebSocketClientTls : public ::testing::Test {
 protected:
  const TestCertificates& certs = TestCertificates::Get();
};

TEST_F(WebSocketClientTls, OpensWhenTheCertificateVerifiesForTheHost) {
  WsTestServer server(ServerTls{certs.certFile, certs.keyFile});
  // The certificate is checked against the host written in the address, so it has to be valid for
  // the IP address as well as for the name.
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    Link link(server.Url("/gobangLogin/", host), WithCa(certs.caFile));
    link.client.Connect();
    ASSERT_TRUE(link.WaitFor(Kind::kOpen)) << host << ": " << link.Last().data;
    EXPECT_TRUE(link.client.Send("over TLS"));
    ASSERT_TRUE(link.WaitFor(Kind::kMessage)) << host;
    EXPECT_EQ(link.Messages(), std::vector<std::string>{"over TLS"});
    link.client.Close();
    ASSERT_TRUE(link.WaitForEnd());
    EXPECT_EQ(link.Last().closeCode, 1000);
  }
}

TEST_F(WebSocketClientTls, ACertificateThatDoesNotVerifyIsRefused) {
  WsTestServer server(ServerTls{certs.certFile, certs.keyFile});
  // The third case keeps the CA that succeeds in the test above and changes the server's
  // certificate.
  WsTestServer elsewhere(ServerTls{certs.wrongNameCertFile, certs.wrongNameKeyFile});
  struct Case {
    const char* name;
    std::string url;
    WebSocketClient::Options options;
    const char* says;
  };
  // A CA file that cannot be read ends the link with an error of its own; the client does not fall
  // back to the system's CAs.
  for (const Case& c : {
           Case{"another CA", server.Url(), WithCa(certs.otherCaFile), "certificate verify failed"},
           Case{"the system's CAs", server.Url(), WithCa(""), "certificate verify failed"},
           Case{"another host's certificate", elsewhere.Url(), WithCa(certs.caFile),
                "certificate verify failed"},
           Case{"no CA file", server.Url(), WithCa(certs.caFile + ".missing"), "could not be read"},
       }) {
    Link link(c.url, c.options);
    link.client.Connect();
    ASSERT_TRUE(link.WaitForEnd()) << c.name;
    EXPECT_EQ(link.Count(Kind::kOpen), 0) << c.name;
    // The error is the one event, so no open was reported before the certificate was refused.
    ASSERT_EQ(link.events.size(), 1u) << c.name;
    EXPECT_EQ(link.Last().kind, Kind::kError) << c.name;
    EXPECT_NE(link.Last().data.find(c.says), std::string::npos)
        << c.name << ": " << link.Last().data;
  }
  // The refusal comes before either server has completed a handshake.
  EXPECT_EQ(server.Handshakes() + elsewhere.Handshakes(), 0);
}

TEST_F(WebSocketClientTls, APlainClientIsNotTakenForATlsOne) {
  WsTestServer server(ServerTls{certs.certFile, certs.keyFile});
  Link link("ws://127.0.0.1:" + std::to_string(server.Port()) + "/", {});
  link.client.Connect();
  ASSERT_TRUE(link.WaitForEnd());
  // Only the missing open is checked, since the end may be reported as a close or as an error.
  EXPECT_EQ(link.Count(Kind::kOpen), 0);
}

}  // namespace
}  // namespace gomoku
