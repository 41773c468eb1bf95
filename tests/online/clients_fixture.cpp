/*
 * Wires recording screens, a save, match settings and a manual clock into one OnlineContext, then
 * drives the clients built on it by frames, by direct message delivery or through the test server.
 * MakeClients must run before Frame, TakeSent or an Open helper, because link is null until then.
 */
#include "tests/online/clients_fixture.h"

namespace gomoku::online::testing {

ClientsTest::ClientsTest() {
  context = std::make_unique<OnlineContext>(save, clock, match);
  OnlineScreens& s = context->screens;
  s.login = &loginScreen;
  s.home = &homeScreen;
  s.match = &matchScreen;
  s.friendRoom = &friendRoom;
  s.result = &resultPanel;
  s.dialog = &dialog;
  // A counter from 0 replaces chance, so draws come as 0, 1, 2 in each test.
  context->random = [n = 0u]() mutable { return n++; };
  context->loginServiceUrl = LoginServiceUrl(wire.Url("/"));
}

ClientsTest::~ClientsTest() = default;

void ClientsTest::MakeClients() { link = std::make_unique<HallLink>(*context); }

void ClientsTest::Frame(double dt) {
  clock.Advance(dt);
  link->FrameStep();
}

void ClientsTest::Feed(MessageManager& client, const std::string& text) {
  Connection* connection = client.GetConnection();
  ASSERT_NE(connection, nullptr) << "the client has no connection to receive on";
  client.OnConnectionMessage(*connection, text);
}

void ClientsTest::OpenLogin() { wire.Open(*login().GetConnection()); }
void ClientsTest::OpenHall() { wire.Open(*hall().GetConnection()); }
void ClientsTest::OpenRoom() { wire.Open(*room().GetConnection()); }

std::vector<std::string> ClientsTest::TakeSent() {
  std::vector<Connection*> connections{hall().GetConnection(), room().GetConnection()};
  // The hall may hold no login client, and login() would then dereference null.
  if (hall().loginInstance) connections.push_back(login().GetConnection());
  return wire.TakeReceived(connections);
}

std::vector<std::string> ClientsTest::Log() const { return log.lines; }

}  // namespace gomoku::online::testing
