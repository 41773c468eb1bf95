// The desktop's browser: the address reaches xdg-open as one argument, and
// every way it can fail is said, once, through onOpenFailed.
#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gomoku {
namespace {

namespace fs = std::filesystem;

// A folder that stands for PATH, with a fake xdg-open in it on request.
class Browser : public ::testing::Test {
 protected:
  Browser() {
    std::string pattern = (fs::temp_directory_path() / "gomoku-browser-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
    setenv("PATH", dir_.c_str(), 1);
    system_.onOpenFailed = [this](const std::string& url, const std::string& why) {
      failures_.emplace_back(url, why);
    };
  }
  ~Browser() override {
    setenv("PATH", path_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // An xdg-open that writes its arguments, one a line, then exits with code.
  void FakeXdgOpen(int code) {
    const fs::path script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir_ / "args").string()
                          << ".tmp'\n/bin/mv '" << (dir_ / "args").string() << ".tmp' '"
                          << (dir_ / "args").string() << "'\nexit " << code << "\n";
    chmod(script.c_str(), 0755);
  }

  // Polls until a failure arrives or the fake has written its arguments and
  // a moment has passed for its exit to be seen.
  void PollUntilSettled() {
    for (int i = 0; i < 500 && failures_.empty(); ++i) {
      system_.Poll();
      if (fs::exists(dir_ / "args") && i > 50) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::string Args() const {
    std::ifstream in(dir_ / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  std::string path_;
  DesktopSystem system_;
  std::vector<std::pair<std::string, std::string>> failures_;
};

TEST_F(Browser, WithoutXdgOpenTheFailureIsSaidAtOnce) {
  std::string why;
  EXPECT_FALSE(system_.OpenUrl("https://example.org/info/", &why));
  EXPECT_NE(why.find("xdg-open could not be started"), std::string::npos) << why;
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0].first, "https://example.org/info/");
  EXPECT_EQ(failures_[0].second, why);
}

TEST_F(Browser, AnAddressOfAnotherKindIsRefusedAndSaid) {
  FakeXdgOpen(0);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a.org/\nx"}) {
    failures_.clear();
    std::string why;
    EXPECT_FALSE(system_.OpenUrl(url, &why)) << url;
    EXPECT_NE(why.find("not a web address"), std::string::npos) << why;
    EXPECT_EQ(failures_.size(), 1u) << url;
  }
  EXPECT_FALSE(fs::exists(dir_ / "args")) << "xdg-open never ran";
}

TEST_F(Browser, AnXdgOpenThatFindsNoBrowserIsSaidOnTheNextPoll) {
  FakeXdgOpen(3);
  const std::string url = "https://example.org/a?b=1;echo $(id)&c='d'";
  EXPECT_TRUE(system_.OpenUrl(url));
  EXPECT_TRUE(failures_.empty()) << "said on the frame thread, from Poll";
  PollUntilSettled();
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0].first, url);
  EXPECT_NE(failures_[0].second.find("no browser found"), std::string::npos) << failures_[0].second;
  EXPECT_EQ(Args(), url + "\n") << "one argument, no shell";
}

TEST_F(Browser, AnXdgOpenThatSucceedsSaysNothing) {
  FakeXdgOpen(0);
  EXPECT_TRUE(system_.OpenUrl("https://example.org/"));
  PollUntilSettled();
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(Args(), "https://example.org/\n");
}

}  // namespace
}  // namespace gomoku
