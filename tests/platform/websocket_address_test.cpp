/*
 * Runs ParseWebSocketAddress over two tables, one of addresses it must take apart and one of
 * addresses it must refuse. A good address yields the TLS flag, the host and port to connect to,
 * and the Host header and target for the request. A refused one yields an empty result and a
 * reason through the second argument. That reason must not repeat the address, whose path can
 * carry a token.
 */
#include "platform/websocket_address.h"

#include <gtest/gtest.h>

#include <string>

namespace gomoku {
namespace {

TEST(WebSocketAddress, TakesWsAndWssAddressesApart) {
  struct Case {
    const char* url;
    bool tls;
    const char* host;
    const char* port;
    const char* hostHeader;
    // Starts with '/' even when the address goes straight to its query, so "?x=1" becomes "/?x=1".
    // A fragment is left out.
    const char* target;
  };
  for (const Case& c : {
           Case{"ws://127.0.0.1:9100/", false, "127.0.0.1", "9100", "127.0.0.1:9100", "/"},
           Case{"ws://example.org", false, "example.org", "80", "example.org", "/"},
           Case{"wss://example.org", true, "example.org", "443", "example.org", "/"},
           Case{"WSS://Example.org:8443/gobangLogin/", true, "Example.org", "8443",
                "Example.org:8443", "/gobangLogin/"},
           Case{"ws://h/gameHall/0123abcd", false, "h", "80", "h", "/gameHall/0123abcd"},
           Case{"ws://h:1/room/tok/123456?x=1", false, "h", "1", "h:1", "/room/tok/123456?x=1"},
           Case{"ws://h?x=1", false, "h", "80", "h", "/?x=1"},
           Case{"ws://h/a#frag", false, "h", "80", "h", "/a"},
           Case{"ws://[::1]:9100/p", false, "::1", "9100", "[::1]:9100", "/p"},
           Case{"wss://[::1]/", true, "::1", "443", "[::1]", "/"},
           Case{"ws://h:65535/", false, "h", "65535", "h:65535", "/"},
       }) {
    std::string why;
    const auto address = ParseWebSocketAddress(c.url, &why);
    // An ASSERT, because the lines below read through the result.
    ASSERT_TRUE(address) << c.url << ": " << why;
    EXPECT_EQ(address->tls, c.tls) << c.url;
    EXPECT_EQ(address->host, c.host) << c.url;
    EXPECT_EQ(address->port, c.port) << c.url;
    EXPECT_EQ(address->hostHeader, c.hostHeader) << c.url;
    EXPECT_EQ(address->target, c.target) << c.url;
  }
}

TEST(WebSocketAddress, RefusesWhatCannotBeConnectedToWithoutRepeatingIt) {
  struct Case {
    const char* url;
    const char* why;
  };
  // Ports run from 1 to 65535, so 0 and 65536 fall just outside. A line break in the target would
  // end the request line and begin a header of its own.
  for (const Case& c : {
           Case{"", "not a ws:// or wss://"},
           Case{"http://h/", "not a ws:// or wss://"},
           Case{"ws:/h/", "not a ws:// or wss://"},
           Case{"ws:///secret", "no host"},
           Case{"ws://:80/secret", "no host"},
           Case{"ws://h:0/secret", "bad port"},
           Case{"ws://h:65536/secret", "bad port"},
           Case{"ws://h:/secret", "bad port"},
           Case{"ws://h:8x/secret", "bad port"},
           Case{"ws://user:pw@h/secret", "user"},
           Case{"ws://[::1/secret", "unclosed ["},
           Case{"ws://[::1]x/secret", "after its ]"},
           Case{"ws://h/secret two", "space"},
           Case{"ws://h/secret\r\nX-Injected: 1", "control character"},
           Case{"ws://h/secret\x7F", "control character"},
       }) {
    std::string why;
    EXPECT_FALSE(ParseWebSocketAddress(c.url, &why)) << c.url;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.url << ": " << why;
    EXPECT_EQ(why.find("secret"), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace gomoku
