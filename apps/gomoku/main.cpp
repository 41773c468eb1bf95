// gomoku: the game. It opens in a desktop window on its home page; on a
// machine without a display it says so and plays a match in the terminal.
// --help lists the options, each with what it does.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "apps/gomoku/game_app.h"
#include "apps/gomoku/terminal_match.h"
#include "engine/engine_log.h"
#include "persistence/player_prefs.h"
#include "platform/app_settings.h"
#include "platform/game_window.h"
#include "platform/kv_store.h"
#include "platform/log_file.h"

namespace {

// Turns the command line into GameOptions and TerminalOptions, then starts one of two front ends:
// the window through RunGame, or the text match through RunTerminal. main puts the default paths
// in first and reads the arguments from left to right, so an option overwrites its default and a
// repeat overwrites the earlier value, except --click, which adds to a list. No front end starts
// until the whole line has been read. A bad option or value ends the program with exit code 2.
int Usage(std::ostream& out, int code) {
  // The caller picks both stream and code: --help writes to stdout and returns 0, a bad option
  // writes to stderr and returns 2.
  out << "usage: gomoku [OPTION]...\n"
         "The game of Gomoku in a window; without a display, a match in the terminal.\n"
         "\n"
         "  --prefs FILE       the settings and progress store (default:\n"
         "                     $XDG_DATA_HOME/gomoku/prefs.sqlite3)\n"
         "  --settings FILE    the deployment settings (default:\n"
         "                     $XDG_CONFIG_HOME/gomoku/settings.json)\n"
         "  --data DIR         the game's data folder (default: found beside the program)\n"
         "  --log FILE         the log file (default: $XDG_STATE_HOME/gomoku/gomoku.log)\n"
         "  --verbose          the log's lines on the terminal too\n"
         "  --window WxH       the window's size (default: the largest that fits the screen,\n"
         "                     at most 540x960)\n"
         "  --offscreen        draw without a display (for tests and screenshots)\n"
         "  --screenshot FILE  save a PNG of the window after the first frames, then quit\n"
         "  --wait SECONDS     play that long before the screenshot\n"
         "  --page NAME        open that page after start-up (SettingPage, ShopPage, ...)\n"
         "  --click PATH       then press that button, on a page or a dialog "
         "(ShopPage/bg/btn_show_board); repeatable\n"
         "  --moves \"X,Y ...\"  then play those points on the open board\n"
         "  --frames N         quit after N frames\n"
         "  --self-test-quit   press Escape, then confirm the quit with the mouse\n"
         "  --terminal         play a match in the terminal instead of the window\n"
         "  --ai LEVEL         in the terminal, against the AI at level 0 to 4\n"
         "                     (default: two players)\n"
         "  --white            in the terminal against the AI, play White\n"
         "  -h, --help         this text\n";
  return code;
}

int RunTerminal(const std::string& prefs, const gomoku::TerminalOptions& options) {
  auto store = gomoku::KvStore::Open(prefs);
  // A problem with the store is only reported; the match still goes on with it.
  if (!store->LastProblem().empty()) std::cerr << store->LastProblem() << "\n";
  // Has to come before the match, which takes its store from PlayerPrefs::Store() and hooks a
  // write-failure handler to it.
  gomoku::PlayerPrefs::Use(store);
  return gomoku::RunTerminalMatch(std::cin, std::cout, options);
}

}  // namespace

int main(int argc, char** argv) {
  gomoku::GameOptions game;
  game.exe = argv[0];
  game.prefs = gomoku::KvStore::DefaultPath();
  game.settings = gomoku::AppSettings::DefaultPath();
  game.log = gomoku::LogFile::DefaultPath();
  gomoku::TerminalOptions terminal;
  bool use_terminal = false;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option.
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "gomoku: " << arg << " needs " << what << "\n";
        // The lambda must return a string, so it cannot make main return; it ends the process
        // here.
        std::exit(Usage(std::cerr, 2));
      }
      return argv[++i];
    };
    if (arg == "--prefs") {
      game.prefs = value("a file");
    } else if (arg == "--settings") {
      game.settings = value("a file");
    } else if (arg == "--log") {
      game.log = value("a file");
    } else if (arg == "--verbose") {
      game.verbose = true;
    } else if (arg == "--data") {
      game.dataDir = value("a folder");
    } else if (arg == "--window") {
      const std::string size = value("WIDTHxHEIGHT");
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The fourth conversion catches trailing text: "540x960" converts exactly 3 items,
      // "540x960p" 4 and "540" only 1, so the last two are refused.
      if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 100 ||
          h < 100 || w > 8000 || h > 8000) {
        std::cerr << "gomoku: --window takes a size such as 540x960, not " << size << "\n";
        return 2;
      }
      game.width = w;
      game.height = h;
    } else if (arg == "--offscreen") {
      game.offscreen = true;
    } else if (arg == "--screenshot") {
      game.screenshot = value("a file");
    } else if (arg == "--page") {
      game.page = value("a page name");
    } else if (arg == "--click") {
      game.clicks.push_back(value("a button path"));
    } else if (arg == "--wait") {
      const std::string seconds = value("seconds");
      game.wait = std::atof(seconds.c_str());
      // atof gives 0 for text that is not a number, so "abc" is refused by the same test as 0 or a
      // negative value.
      if (game.wait <= 0 || game.wait > 600) {
        std::cerr << "gomoku: --wait takes seconds from 0 to 600, not " << seconds << "\n";
        return 2;
      }
    } else if (arg == "--moves") {
      game.moves = value("points such as \"7,7 8,8\"");
    } else if (arg == "--frames") {
      const std::string n = value("a number");
      game.frames = std::atoi(n.c_str());
      // atoi gives 0 for "abc", which is refused here. Running without a frame limit is asked for
      // by leaving the option out.
      if (game.frames <= 0) {
        std::cerr << "gomoku: --frames takes a positive number, not " << n << "\n";
        return 2;
      }
    } else if (arg == "--self-test-quit") {
      game.selfTestQuit = true;
    } else if (arg == "--terminal") {
      use_terminal = true;
    } else if (arg == "--ai") {
      const std::string level = value("a level");
      // Exactly one digit is accepted, so "04" and "-1" are refused and two players can only be
      // had by leaving --ai out.
      if (level.size() != 1 || level[0] < '0' || level[0] > '4') {
        std::cerr << "gomoku: --ai takes a level from 0 to 4, not " << level << "\n";
        return 2;
      }
      terminal.aiLevel = level[0] - '0';
    } else if (arg == "--white") {
      terminal.playerIsBlack = false;
    } else if (arg == "--help" || arg == "-h") {
      return Usage(std::cout, 0);
    } else {
      std::cerr << "gomoku: unknown option " << arg << "\n";
      return Usage(std::cerr, 2);
    }
  }

  // The terminal match shows the engine's lines only when asked.
  if (!game.verbose) gomoku::SetEngineLogSink([](const std::string&) {});
  if (use_terminal) return RunTerminal(game.prefs, terminal);
  std::string why;
  // With --offscreen the display check is skipped, so a machine without a display still reaches
  // RunGame.
  if (!game.offscreen && !gomoku::GameWindow::DisplayAvailable(&why)) {
    std::cerr << "gomoku: no window can open here (" << why
              << "); playing in the terminal instead\n";
    // --ai and --white count in this fallback too; without --ai it is a match for two.
    return RunTerminal(game.prefs, terminal);
  }
  return gomoku::RunGame(game);
}
