// The settings file: documented defaults, and a bad file or value reported
// with the defaults kept for what it got wrong.
#include "platform/app_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace gomoku {
namespace {

TEST(AppSettings, AMissingFileGivesTheDefaults) {
  std::vector<std::string> problems;
  const AppSettings s = AppSettings::Load("/nonexistent/settings.json", &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.loginServer, AppSettings{}.loginServer);
  EXPECT_EQ(s.debugMenuTapsBefore, 5);
}

TEST(AppSettings, GoodValuesAreTakenAndBadOnesReportedOneByOne) {
  std::vector<std::string> problems;
  const AppSettings s = AppSettings::Parse(R"({
      "loginServer": "wss://login.example.org/",
      "infoHost": 42,
      "debugMenuTapsBefore": 7,
      "debugMenuTapsAfter": 0,
      "colour": "red"})",
                                           "settings.json", &problems);
  EXPECT_EQ(s.loginServer, "wss://login.example.org/");
  EXPECT_EQ(s.debugMenuTapsBefore, 7);
  EXPECT_EQ(s.infoHost, AppSettings{}.infoHost);
  EXPECT_EQ(s.debugMenuTapsAfter, AppSettings{}.debugMenuTapsAfter);
  ASSERT_EQ(problems.size(), 3u);
  for (const std::string& p : problems) EXPECT_EQ(p.rfind("settings.json: ", 0), 0u) << p;
}

TEST(AppSettings, ATextThatIsNotAnObjectKeepsEveryDefault) {
  for (const char* text : {"{\"loginServer\": ", "[1]", ""}) {
    std::vector<std::string> problems;
    const AppSettings s = AppSettings::Parse(text, "settings.json", &problems);
    EXPECT_EQ(problems.size(), 1u) << text;
    EXPECT_EQ(s.loginServer, AppSettings{}.loginServer);
  }
}

TEST(AppSettings, TheFileLivesInTheUsersConfigFolder) {
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(AppSettings::DefaultPath(), "/cfg/gomoku/settings.json");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_NE(AppSettings::DefaultPath().find("/.config/gomoku/settings.json"), std::string::npos);
  if (old_xdg)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace gomoku
