/*
 * Runs client connections against an in-process server and turns its ever-growing receive log into
 * the messages new since the last read. Open and Drop pump the connection's dispatch on the
 * calling thread until its ready state flips. TakeReceived sends numbered marks, waits for them in
 * the log, then moves `taken_` past all it has read.
 */
#include "tests/online/test_wire.h"

#include <gtest/gtest.h>

#include "online/message.h"

namespace gomoku::online::testing {

namespace {
constexpr const char* kMarkType = "TEST_MARK_C2S";
// Matches exact text, so a space after the colon would already make a heartbeat count as an
// ordinary message.
bool IsHeartbeat(const std::string& text) {
  return text.find("\"msgType\":\"HEART_C2S\"") != std::string::npos;
}
}  // namespace

TestWire::TestWire() { server_.SetScript(testing_support::WsTestServer::AnswerHeartbeatsOnly()); }

void TestWire::SetScript(testing_support::WsTestServer::Script script) {
  // The heartbeat test comes first, so `script` never sees one. The wrapper runs on the server's
  // network thread, so state that a script shares with the test needs its own locking.
  server_.SetScript([script = std::move(script)](const testing_support::ReceivedMessage& message) {
    if (IsHeartbeat(message.bytes))
      return std::vector<std::string>{R"({"body":"","msgType":"HEART_S2C"})"};
    return script(message);
  });
}

std::vector<testing_support::ReceivedMessage> TestWire::Heartbeats() const {
  std::vector<testing_support::ReceivedMessage> beats;
  for (const testing_support::ReceivedMessage& message : server_.Received())
    if (IsHeartbeat(message.bytes)) beats.push_back(message);
  return beats;
}

void TestWire::Open(Connection& connection) {
  const bool open = testing_support::WaitUntil([&] { return connection.IsReady(); },
                                               [&] { connection.DispatchReceived(); });
  ASSERT_TRUE(open) << "the test server never accepted " << connection.strUrl;
}

void TestWire::Drop(Connection& connection) {
  server_.DropAll();
  const bool closed = testing_support::WaitUntil([&] { return !connection.IsReady(); },
                                                 [&] { connection.DispatchReceived(); });
  ASSERT_TRUE(closed) << "the link never closed";
}

std::vector<std::string> TestWire::TakeReceived(const std::vector<Connection*>& connections) {
  int expected = 0;
  for (Connection* connection : connections) {
    // Null or unready links get no mark and are not waited for; with none ready, `expected` stays
    // 0 and the wait ends on its first check.
    if (!connection || !connection->IsReady()) continue;
    connection->Send(Compact(MakeEnvelope(kMarkType, Json{{"n", ++marks_}})));
    ++expected;
  }
  std::vector<testing_support::ReceivedMessage> received;
  const auto marksArrived = [&] {
    received = server_.Received();
    int seen = 0;
    // Counting starts at `taken_`, so marks from earlier calls don't count.
    for (size_t i = taken_; i < received.size(); ++i)
      if (received[i].bytes.find(kMarkType) != std::string::npos) ++seen;
    return seen >= expected;
  };
  EXPECT_TRUE(testing_support::WaitUntil(marksArrived)) << "the marks never arrived";
  std::vector<std::string> texts;
  for (size_t i = taken_; i < received.size(); ++i) {
    const std::string& bytes = received[i].bytes;
    if (bytes.find(kMarkType) == std::string::npos && !IsHeartbeat(bytes)) texts.push_back(bytes);
  }
  taken_ = received.size();
  return texts;
}

}  // namespace gomoku::online::testing
