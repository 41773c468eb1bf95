// The real game program: pages rendered offscreen to PNG files, a window
// under a virtual X display quit by the back key, bad options and bad files.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/kv_store.h"

namespace {

namespace fs = std::filesystem;

// What one run of the game left behind. The code stays -1 when the shell did not exit normally,
// and output holds standard output and errors in the order they were written to one file.
struct Result {
  int code = -1;
  std::string output;
};

// Each test gets its own fixture object and so its own temporary directory. Stores, logs and
// pictures are all named through File, so nothing a test writes is seen by the next one.
class GameProgram : public ::testing::Test {
 protected:
  GameProgram() {
    std::string pattern = (fs::temp_directory_path() / "gomoku-app-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer itself, so dir_ may be set only after the call.
    // ADD_FAILURE is used because the ASSERT macros return from the function, which a constructor
    // does not allow.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
  }
  ~GameProgram() override {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  // Runs the game with args (the environment first, as in a shell), output
  // and errors together; input is the text typed (none by default).
  Result Run(const std::string& args, const std::string& env = "",
             const std::string& input = "") const {
    const std::string out = File("output.txt");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the shell opens it. With no input the file is empty and the game reads the end of
    // input at once.
    std::ofstream(File("input.txt")) << input;
    // The shell splits args at spaces and reads env first, so env may hold assignments, a wrapper
    // command such as xvfb-run, or both. Run("--help") becomes the program path, --help, then the
    // three redirections.
    const std::string command =
        env + " " + GOMOKU_PATH + " " + args + " <" + File("input.txt") + " >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    Result r;
    // A game killed by a signal shows up either as -1 or as the shell's own non-zero code, so a
    // test that expects 0 fails in both cases.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
  }

  // Distinct colours in a PNG, sampled on a grid; 0 when it cannot be read.
  static size_t Colours(const std::string& png, int* width = nullptr) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    // The conversion gives four bytes a pixel whatever format the PNG had, which the 32-bit reads
    // below depend on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (width) *width = s->w;
    std::set<uint32_t> colours;
    // A 375x667 picture gives 54 columns (0 to 371) and 96 rows (0 to 665), 5184 samples. The
    // pitch is in bytes and may include padding, so it is divided by 4 to step between rows.
    for (int y = 0; y < s->h; y += 7)
      for (int x = 0; x < s->w; x += 7)
        colours.insert(static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    return colours.size();
  }

  // A missing file reads as an empty string. The callers look for text that must be present, so a
  // log that was never written fails them.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The string ends in a space so that a test can append its own options directly. The store is at
  // File("prefs.sqlite3"), where a test can open it after the run.
  std::string Offscreen() const {
    return "--offscreen --log " + File("gomoku.log") + " --prefs " + File("prefs.sqlite3") + " ";
  }

 private:
  fs::path dir_;
};

TEST_F(GameProgram, PagesRenderOffscreenToPictures) {
  struct Case {
    const char* name;
    const char* args;
  } cases[] = {
      {"home", ""},
      {"settings", "--page SettingPage"},
      {"shop", "--page ShopPage --click ShopPage/bg/btn_show_board"},
  };
  for (const Case& c : cases) {
    const std::string png = File(std::string(c.name) + ".png");
    const Result r = Run(Offscreen() + "--window 375x667 --screenshot " + png + " " + c.args);
    ASSERT_EQ(r.code, 0) << c.name << ": " << r.output;
    EXPECT_EQ(r.output.find("cannot press"), std::string::npos) << r.output;
    int width = 0;
    // A drawn page has art and text: hundreds of colours, not a flat fill.
    EXPECT_GT(Colours(png, &width), 200u) << c.name;
    // The width stays 0 if the picture could not be read. Otherwise it must equal the window's
    // width, one picture pixel for each pixel asked for.
    EXPECT_EQ(width, 375) << c.name;
  }
}

// The xvfb-run option -a picks a free display number, and the inner single quotes keep the screen
// description together as the one argument of -s.
TEST_F(GameProgram, AWindowUnderAVirtualDisplayQuitsByTheBackKey) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  // The X and GL libraries keep a few blocks at exit that are not ours. No
  // sound device, so the game says it once.
  const Result r =
      Run("--self-test-quit --prefs " + File("prefs.sqlite3") + " --log " + File("gomoku.log"),
          "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=none-here xvfb-run -a -s "
          "'-screen 0 1280x1024x24'");
  EXPECT_EQ(r.code, 0) << r.output;
  // The host's debug lines are in the log, not on the player's terminal.
  const std::string log = Read("gomoku.log");
  EXPECT_NE(log.find("host: exitGame"), std::string::npos) << log;
  EXPECT_EQ(r.output.find("host:"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("gomoku: no sound: "), std::string::npos) << r.output;
  // The reason printed after the prefix must not carry the same prefix again.
  EXPECT_EQ(r.output.find("no sound: no sound"), std::string::npos) << r.output;
}

// The 540x960 window fits a screen 1200 high but not one 900 high, where it shrinks to 470x836 in
// the same 9:16 shape (836 * 9 / 16 is 470.25). A size given with --window is not shrunk, even at
// 1000 on a screen of 900.
TEST_F(GameProgram, TheWindowOpensAtASizeThatFitsTheScreen) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  struct Case {
    const char* screen;
    const char* args;
    const char* window;
  } cases[] = {
      {"1280x900", "", "window: 470x836 pixels"},
      {"1920x1200", "", "window: 540x960 pixels"},
      {"1280x900", "--window 600x1000", "window: 600x1000 pixels"},  // asked for: kept
  };
  for (const Case& c : cases) {
    // A window line from the case before must not be found in this case's log. Removing a file
    // that does not exist, as on the first pass, is no error.
    std::filesystem::remove(File("gomoku.log"));
    const Result r = Run(std::string("--frames 3 --prefs ") + File("prefs.sqlite3") + " --log " +
                             File("gomoku.log") + " " + c.args,
                         std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=none-here "
                                     "xvfb-run -a -s '-screen 0 ") +
                             c.screen + "x24'");
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string log = Read("gomoku.log");
    EXPECT_NE(log.find(c.window), std::string::npos) << c.screen << " " << c.args << ": " << log;
  }
}

// env -u takes the display variables away even when the tests are started from a desktop. No input
// is given, so the terminal match meets the end of input at once and must still exit with 0.
TEST_F(GameProgram, WithoutADisplayItSaysSoAndPlaysInTheTerminal) {
  const Result r =
      Run("--prefs " + File("prefs.sqlite3"), "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("gomoku: no window can open here (no display"), std::string::npos)
      << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n') > 0, true);
}

// This needs display 99 to have no X server. The typed move and quit are read by the terminal
// match, whose prompt shows that it really began.
TEST_F(GameProgram, ADisplayThatDoesNotOpenFallsBackToTheTerminal) {
  // SDL would otherwise settle on its offscreen driver and run unseen. The
  // session bus library SDL tried on the way keeps a block at exit.
  const Result r = Run("--prefs " + File("prefs.sqlite3"),
                       "env -u WAYLAND_DISPLAY DISPLAY=:99 SDL_VIDEODRIVER= "
                       "ASAN_OPTIONS=detect_leaks=0",
                       "h8\nquit\n");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("gomoku: no window can open here (no display opened at DISPLAY=:99"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Black (X)>"), std::string::npos) << r.output;
}

TEST_F(GameProgram, HelpGivesEveryOptionALine) {
  const Result r = Run("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* option :
       {"--prefs FILE", "--settings FILE", "--data DIR", "--log FILE", "--verbose", "--window WxH",
        "--offscreen", "--screenshot FILE", "--wait SECONDS", "--page NAME", "--click PATH",
        "--moves", "--frames N", "--self-test-quit", "--terminal", "--ai LEVEL", "--white"}) {
    const size_t at = r.output.find(std::string("  ") + option);
    // An ASSERT, because substr would throw if it were given npos as its start.
    ASSERT_NE(at, std::string::npos) << option << ": " << r.output;
    // The option, then words saying what it does on the same line.
    const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    // The line includes the two leading spaces, so at least 11 characters must follow the option:
    // --moves has 7, and its line needs 20 or more.
    EXPECT_GT(line.size(), std::string(option).size() + 12) << line;
  }
}

// The broken page is well-formed JSON with an unexpected key, so the refusal comes from the
// template's content and not from its syntax.
TEST_F(GameProgram, AMissingOrBrokenHomePageIsNamedAndTheGameQuits) {
  struct Case {
    const char* name;
    const char* contents;  // null: the file is missing
    const char* says;
  } cases[] = {
      {"missing", nullptr, "its template UI/HomePage.json is missing"},
      {"broken", "{ \"size\": [750, 1334], \"colr\": 1 }", "HomePage.json"},
  };
  for (const Case& c : cases) {
    const fs::path data = File(std::string("data-") + c.name);
    // Each case changes its own copy, so the data directory the other tests use stays whole.
    fs::copy(GOMOKU_DATA_DIR, data, fs::copy_options::recursive);
    if (c.contents)
      std::ofstream(data / "UI" / "HomePage.json") << c.contents;
    else
      fs::remove(data / "UI" / "HomePage.json");
    const Result r = Run(Offscreen() + "--frames 3 --data " + data.string());
    // A failed start exits with 1, while refused options exit with 2.
    EXPECT_EQ(r.code, 1) << c.name << ": " << r.output;
    EXPECT_NE(r.output.find("gomoku: the first page HomePage could not be opened"),
              std::string::npos)
        << c.name << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
  }
}

TEST_F(GameProgram, TheTerminalMatchSaysWhenTheStoreCannotBeWritten) {
  // A store that is ours but cannot be written (root writes any file, so the
  // match runs as another user when the test is root).
  {
    // The inner block ends the store's life before the permissions change, and leaves a store file
    // for the game to find.
    auto store = gomoku::KvStore::Open(File("prefs.sqlite3"));
    ASSERT_TRUE(store->SetInt("qx_wzq_make_sure", 0));
  }
  // mkdtemp makes the directory for its owner alone. Another user must be able to enter it to
  // reach the store, but gets no right to write there.
  fs::permissions(File(""), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(File("prefs.sqlite3"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string as_player;
  // The shell opens the input and output files before setpriv changes the user, so the game needs
  // no access of its own to them. The wrapper comes last in env, directly before the program.
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
    as_player = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  const Result r = Run("--terminal --prefs " + File("prefs.sqlite3"),
                       "ASAN_OPTIONS=detect_leaks=0 " + as_player, "confirm on\nquit\n");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("保存设置失败，刚才的更改可能不会保留"), std::string::npos) << r.output;
  // The player is told that saving failed and that the setting is as before; a claim that it is
  // now on would be false.
  EXPECT_NE(r.output.find("Confirm step unchanged"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Confirm step on."), std::string::npos) << r.output;
}

TEST_F(GameProgram, TheEngineWritesToTheLogFileAndTheTerminalOnlyWhenAsked) {
  // A level-3 match: the AI's search logs its lines.
  const std::string args = Offscreen() +
                           "--frames 40 --page LevelChoose --click LevelChoose/btn_level_3 " +
                           "--click GamePage/bg/selectColorFrame/btn_select_white";
  Result r = Run(args);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("AIPlay"), std::string::npos) << "quiet on the terminal";
  // The log is read before the second run, so its lines can only come from the run that kept the
  // terminal quiet.
  std::ifstream in(File("gomoku.log"));
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find("AIPlay"), std::string::npos) << log.str();
  r = Run(args + " --verbose");
  EXPECT_NE(r.output.find("AIPlay"), std::string::npos) << r.output;
}

// The redirections are taken out by the shell, so --prefs in the last case really is the final
// argument and has no value.
TEST_F(GameProgram, BadOptionsAreRefusedWithAReason) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--window 12", "--window takes a size"},
      {"--frames x", "--frames takes a positive number"},
      {"--bogus", "unknown option --bogus"},
      {"--prefs", "--prefs needs a file"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
  }
}

TEST_F(GameProgram, BadSettingsAndStorePathsAreReportedAndTheGameStillStarts) {
  std::ofstream(File("settings.json")) << "{ \"loginServer\": ";
  // Opening a FIFO for reading waits until someone writes to it, and nobody does here, so a game
  // that simply opened the path could hang.
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  const Result r = Run("--offscreen --frames 3 --settings " + File("settings.json") + " --prefs " +
                       File("fifo"));
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("is not valid JSON"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("fifo"), std::string::npos) << r.output;
  // The store must not have been put in place of the FIFO, nor the FIFO deleted.
  struct stat st {};
  ASSERT_EQ(stat(File("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left where it was";
}

TEST_F(GameProgram, ASwitchPressedInTheWindowIsKeptInTheStore) {
  const Result r =
      Run(Offscreen() + "--frames 2 --page SettingPage --click SettingPage/bg/btn_switch_bgm");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("cannot press"), std::string::npos) << r.output;
  auto store = gomoku::KvStore::Open(File("prefs.sqlite3"));
  // An empty problem text shows that the store opened properly, so the value read next comes from
  // the file.
  EXPECT_EQ(store->LastProblem(), "");
  // The 1 is the answer for a key that is not stored, so a 0 shows that the press was written.
  EXPECT_EQ(store->GetInt("qx_wzq_bgm", 1), 0);
}

}  // namespace
