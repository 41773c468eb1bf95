// The settings file: documented defaults, and a bad file or value reported
// with the defaults kept for what it got wrong.
#include "platform/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

TEST(AppSettings, AMissingFileGivesTheDefaults) {
  std::vector<std::string> problems;
  const AppSettings s = AppSettings::Load("/nonexistent/settings.json", &problems);
  // A missing file is a normal state and adds no problem, unlike a file that exists but cannot be
  // read.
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
  // One problem each for infoHost (a number where a text belongs), debugMenuTapsAfter (0 is not
  // accepted) and colour (an unknown key). The good values beside them are still taken.
  ASSERT_EQ(problems.size(), 3u);
  // rfind with position 0 can match only at the start, so this is a prefix test: each message
  // begins with the source name handed to Parse.
  for (const std::string& p : problems) EXPECT_EQ(p.rfind("settings.json: ", 0), 0u) << p;
}

TEST(AppSettings, ATextThatIsNotAnObjectKeepsEveryDefault) {
  // An object cut short, valid JSON of the wrong kind, and no text at all: each gives a single
  // problem, not one for each setting.
  for (const char* text : {"{\"loginServer\": ", "[1]", ""}) {
    std::vector<std::string> problems;
    const AppSettings s = AppSettings::Parse(text, "settings.json", &problems);
    EXPECT_EQ(problems.size(), 1u) << text;
    EXPECT_EQ(s.loginServer, AppSettings{}.loginServer);
  }
}

// Each text holds one bad number, and the loop expects exactly one problem for it and untouched
// defaults. Some values are picked because a careless narrowing would make them look valid:
// 18446744073709551617 is 2^64 + 1 and would wrap to 1, and 4294967299 is 2^32 + 3 and would wrap
// to 3 in 32 bits. That 3 is also the default of debugMenuTapsAfter, so there only the reported
// problem shows that the value was refused. 1e300 fits a double, so it gets past the parser and
// fails on its type instead.
TEST(AppSettings, NumbersBeyondEveryRangeAreReportedAndTheDefaultsKept) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      // Beyond a double: the parser itself refuses the file.
      {R"({"x": 1e400})", "not valid JSON"},
      {R"({"loginServer": -1e400})", "not valid JSON"},
      {R"({"debugMenuTapsBefore": 1e400})", "not valid JSON"},
      // Beyond 64 bits, as a whole number or as a fraction.
      {R"({"debugMenuTapsBefore": 18446744073709551615})", "\"debugMenuTapsBefore\" must be"},
      {R"({"debugMenuTapsBefore": 18446744073709551617})", "\"debugMenuTapsBefore\" must be"},
      {R"({"debugMenuTapsAfter": -9223372036854775808})", "\"debugMenuTapsAfter\" must be"},
      {R"({"debugMenuTapsAfter": 4294967299})", "\"debugMenuTapsAfter\" must be"},
      {R"({"debugMenuTapsAfter": 3.5})", "\"debugMenuTapsAfter\" must be"},
      {R"({"appKey": 1e300})", "\"appKey\" must be a text"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const AppSettings s = AppSettings::Parse(c.text, "settings.json", &problems);
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << c.text << " -> " << problems[0];
    EXPECT_NE(problems[0].find("default"), std::string::npos) << problems[0];
    EXPECT_EQ(s.debugMenuTapsBefore, 5) << c.text;
    EXPECT_EQ(s.debugMenuTapsAfter, 3) << c.text;
    EXPECT_EQ(s.loginServer, AppSettings{}.loginServer) << c.text;
    EXPECT_EQ(s.appKey, AppSettings{}.appKey) << c.text;
  }
}

TEST(AppSettings, TextsLongerThanTheirLimitAreReportedAndTheDefaultKept) {
  auto repeat = [](const std::string& part, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += part;
    return out;
  };
  // This character takes three bytes in UTF-8, so the text is three times kMaxContactChars in
  // bytes. It is accepted only if the limit counts characters.
  const std::string longest_contact = repeat("客", AppSettings::kMaxContactChars);
  const std::string longest_url = "https://" + repeat("a", AppSettings::kMaxAddressChars - 8);
  std::vector<std::string> problems;
  AppSettings s = AppSettings::Parse(
      R"({"serviceContact": ")" + longest_contact + R"(", "infoHost": ")" + longest_url + "\"}",
      "settings.json", &problems);
  EXPECT_EQ(problems, std::vector<std::string>{}) << "the limits themselves are taken";
  EXPECT_EQ(s.serviceContact, longest_contact);
  EXPECT_EQ(s.infoHost, longest_url);

  // The same two texts with one character more, plus a version far beyond any sensible length.
  // Together with the call above this fixes the limits as inclusive.
  s = AppSettings::Parse(R"({"serviceContact": ")" + longest_contact + R"(客", "infoHost": ")" +
                             longest_url + R"(a", "appVersion": ")" + repeat("9", 400000) + "\"}",
                         "settings.json", &problems);
  EXPECT_EQ(s.serviceContact, AppSettings{}.serviceContact);
  EXPECT_EQ(s.infoHost, AppSettings{}.infoHost);
  EXPECT_EQ(s.appVersion, "");
  // The first call left the list empty, so these three all come from the second.
  ASSERT_EQ(problems.size(), 3u);
  for (const std::string& p : problems) {
    EXPECT_NE(p.find(" is longer than "), std::string::npos) << p;
    EXPECT_LT(p.size(), 200u) << "the text itself is not repeated";
  }
}

// Each file that is not a readable settings file, and what it is called.
TEST(AppSettings, AFileThatCannotBeReadIsReportedAsWhatItIsAndTheDefaultsUsed) {
  namespace fs = std::filesystem;
  // The cases only name paths inside the folder; the nodes themselves are made below, in the same
  // order, so a new row needs its own step there.
  testing_support::TempDir dir;
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {dir.File("folder.json"), "it is a folder, not a regular file"},
      {dir.File("pipe.json"), "it is a named pipe (FIFO), not a regular file"},
      {dir.File("zero.json"), "it is a device, not a regular file"},
      {dir.File("huge.json"), "it is larger than 1048576 bytes"},
      {dir.File("mem.json"), "reading it failed"},
  };
  fs::create_directory(cases[0].path);
  // Opening a FIFO for reading normally waits until a writer appears. Load has to recognise the
  // pipe without such a wait, or this test would hang.
  ASSERT_EQ(mkfifo(cases[1].path.c_str(), 0600), 0);
  // The link leads to a device that never reaches an end, so the kind of the target has to be
  // checked, not that of the link.
  fs::create_symlink("/dev/zero", cases[2].path);
  // The value alone fills kMaxFileBytes and the JSON around it adds 14 bytes. The content is
  // valid, so size is the only ground for refusal.
  testing_support::WriteBytes(
      cases[3].path, "{\"appKey\": \"" + std::string(AppSettings::kMaxFileBytes, 'k') + "\"}");
  // This one opens like a regular file, but a read at offset 0 fails because no memory is mapped
  // at that address. It reaches the read error that the other cases never get to.
  fs::create_symlink("/proc/self/mem", cases[4].path);
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const AppSettings s = AppSettings::Load(c.path, &problems);
    ASSERT_EQ(problems.size(), 1u) << c.path;
    // A prefix test again: the message must open with the path and then the reason. The bracket is
    // left open because more detail may follow the reason.
    EXPECT_EQ(problems[0].rfind(c.path + " could not be read (" + c.says, 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find("; the defaults are used"), std::string::npos) << problems[0];
    EXPECT_EQ(s.appKey, AppSettings{}.appKey);
  }
}

TEST(AppSettings, TheCaFileOfWssServersIsAPathOrTheSystemsCas) {
  std::vector<std::string> problems;
  EXPECT_EQ(AppSettings{}.tlsCaFile, "");
  AppSettings s =
      AppSettings::Parse(R"({"tlsCaFile": "certs/private-ca.pem"})", "settings.json", &problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(s.tlsCaFile, "certs/private-ca.pem");
  // A list is the wrong type for this setting. The result starts from the defaults, so the path
  // read by the previous call does not carry over.
  s = AppSettings::Parse(R"({"tlsCaFile": ["a.pem"]})", "settings.json", &problems);
  EXPECT_EQ(s.tlsCaFile, "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("\"tlsCaFile\""), std::string::npos) << problems[0];
}

TEST(AppSettings, AFileOnDiskIsReadWhole) {
  testing_support::TempDir dir;
  testing_support::WriteBytes(dir.File("settings.json"),
                              R"({"storeId": "shop-7", "debugMenuTapsAfter": 9})");
  std::vector<std::string> problems;
  const AppSettings s = AppSettings::Load(dir.File("settings.json"), &problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(s.storeId, "shop-7");
  EXPECT_EQ(s.debugMenuTapsAfter, 9);
}

TEST(AppSettings, TheFileLivesInTheUsersConfigFolder) {
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because setenv may invalidate the pointer getenv returned. From here on
  // old_xdg is only tested for null, which tells an unset variable from an empty one when
  // restoring.
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(AppSettings::DefaultPath(), "/cfg/gomoku/settings.json");
  // The XDG rules accept only absolute paths in this variable, so a relative one is passed over in
  // favour of .config.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_NE(AppSettings::DefaultPath().find("/.config/gomoku/settings.json"), std::string::npos);
  if (old_xdg)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace gomoku
