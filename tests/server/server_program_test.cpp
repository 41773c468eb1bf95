// The built gomoku-server program: its line saying where it listens (with the
// real port for port 0), serving on it, its settings file and its options.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "tests/persistence/temp_dir.h"
#include "tests/server/ws_test_client.h"

namespace gomoku::testing_support {
namespace {

// The program started with args, its standard output read through a pipe.
class Program {
 public:
  // The child sends its standard output into the pipe and drops its error output, then becomes the
  // server. The parent keeps the reading end.
  explicit Program(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(GOMOKU_SERVER_PATH)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the arguments by this null pointer.
      argv.push_back(nullptr);
      execv(GOMOKU_SERVER_PATH, argv.data());
      // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process.
      _exit(127);
    }
    // While the parent held a writing end, reading would not see the end of the output after the
    // child had gone.
    close(out[1]);
    out_ = fdopen(out[0], "r");
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      Wait();
    }
    if (out_) fclose(out_);
  }
  // Blocks until a line or the end of the output arrives; the latter gives an empty string.
  std::string Line() {
    char buffer[512];
    return out_ && fgets(buffer, sizeof buffer, out_) ? buffer : "";
  }
  // Gives the exit code, or -1 for a death by signal. Setting exited_ keeps the destructor from
  // signalling a process already reaped.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  bool exited_ = false;
};

TEST(ServerProgramTest, SaysWhereItListensAndServesThere) {
  TempDir dir;
  std::ofstream(dir.File("settings.json")) << R"({"publicAddress":"ws://games.example:9100"})";
  // Port 0 lets the system pick a free port, so the printed line is the one place to learn it.
  Program server({"--listen", "127.0.0.1:0", "--db", dir.File("s.db"), "--settings",
                  dir.File("settings.json")});
  const std::string line = server.Line();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(line, m, std::regex("listening on ws://127\\.0\\.0\\.1:([0-9]+)")))
      << line;
  const int port = std::stoi(m[1]);
  ASSERT_GT(port, 0);
  WsTestClient client;
  ASSERT_TRUE(client.Open(static_cast<uint16_t>(port), "/gobangLogin/"));
  client.Send(online::MakeEnvelope("QUICK_START_C2S", online::Json{{"headIndex", 1}}));
  const auto answer = client.NextOf("LOGIN_S2C");
  ASSERT_TRUE(answer);
  // Clients are sent to the publicAddress of the settings file, not to the loopback address the
  // server listens on.
  EXPECT_EQ((*answer)["body"]["gameHall"], "ws://games.example:9100/gameHall/");
}

TEST(ServerProgramTest, BadOptionsAndSettingsStopItWithAReason) {
  TempDir dir;
  std::ofstream(dir.File("bad.json")) << R"({"threads":"many"})";
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},
      {"--listen"},
      {"--listen", "localhost"},
      {"--settings", dir.File("missing.json")},
      {"--settings", dir.File("bad.json")},
  };
  for (const auto& args : cases) {
    Program server(args);
    // Wait blocks until the program ends, so a server that accepted these arguments and kept
    // running would hang the test here.
    EXPECT_NE(server.Wait(), 0) << args[0];
  }
  Program help({"--help"});
  // Error output is discarded, so the usage text has to come on standard output.
  EXPECT_NE(help.Line().find("Usage: gomoku-server"), std::string::npos);
  EXPECT_EQ(help.Wait(), 0);
}

}  // namespace
}  // namespace gomoku::testing_support
