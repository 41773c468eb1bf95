// wss: the server with a certificate made at test time by the openssl
// program, signed by a test CA; a client trusting that CA is served, a client
// trusting another CA refuses the server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/server/server_harness.h"

namespace gomoku::testing_support {
namespace {

using online::Json;
using online::MakeEnvelope;

// Runs one openssl command in dir; true on success.
bool Openssl(const TempDir& dir, const std::string& args) {
  const std::string command =
      "cd '" + dir.path().string() + "' && openssl " + args + " > openssl.log 2>&1";
  return std::system(command.c_str()) == 0;
}

// A CA (name.ca.pem, name.ca.key) and, signed by it, a server certificate for localhost.
bool MakeCertificates(const TempDir& dir, const std::string& name) {
  std::ofstream(dir.File(name + ".ext")) << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
  return Openssl(dir, "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + name +
                          "-ca -keyout " + name + ".ca.key -out " + name + ".ca.pem") &&
         Openssl(dir, "req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + name +
                          ".key -out " + name + ".csr") &&
         Openssl(dir, "x509 -req -in " + name + ".csr -CA " + name + ".ca.pem -CAkey " + name +
                          ".ca.key -CAcreateserial -days 2 -extfile " + name + ".ext -out " + name +
                          ".pem");
}

TEST(ServerTlsTest, WssServesClientsTrustingItsCaAndOnlyThose) {
  ServerHarness server;
  ASSERT_TRUE(MakeCertificates(server.dir, "test")) << ReadBytes(server.dir.File("openssl.log"));
  ASSERT_TRUE(MakeCertificates(server.dir, "other"));
  server.settings.certificate = server.dir.File("test.pem");
  server.settings.privateKey = server.dir.File("test.key");
  server.Start();
  EXPECT_TRUE(server.server->Tls());
  EXPECT_EQ(server.server->PublicAddress(), "wss://127.0.0.1:" + std::to_string(server.Port()));

  WsTestClient client(server.dir.File("test.ca.pem"));
  ASSERT_TRUE(client.Open(server.Port(), "/gobangLogin/"));
  client.Send(MakeEnvelope("QUICK_START_C2S", Json{{"headIndex", 0}}));
  const auto answer = client.NextOf("LOGIN_S2C");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["body"]["code"], 0);
  EXPECT_EQ((*answer)["body"]["gameHall"],
            "wss://127.0.0.1:" + std::to_string(server.Port()) + "/gameHall/");

  WsTestClient stranger(server.dir.File("other.ca.pem"));
  EXPECT_FALSE(stranger.Open(server.Port(), "/gobangLogin/"));
  // A plain ws client gets no upgrade from a wss server.
  WsTestClient plain;
  EXPECT_FALSE(plain.Open(server.Port(), "/gobangLogin/"));
  // And the server goes on serving.
  EXPECT_TRUE(client.Heartbeat());
}

TEST(ServerTlsTest, AMissingCertificateStopsTheStart) {
  ServerHarness server;
  server.settings.certificate = server.dir.File("none.pem");
  server.settings.privateKey = server.dir.File("none.key");
  EXPECT_THROW(server.Start(), std::runtime_error);
}

}  // namespace
}  // namespace gomoku::testing_support
