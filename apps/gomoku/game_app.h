// The game in its window: puts the platform, the saved state, the bridges
// and the shell together and runs the frame loop until the player quits.
//
//   GameOptions options;            // filled from the command line
//   return RunGame(options);        // the process's exit code
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gomoku {

struct GameOptions {
  std::string exe;       // argv[0], to find the data next to the binary
  std::string dataDir;   // empty: found next to the binary or under the prefix
  std::string prefs;     // the settings store; empty: none (kept in memory, said so)
  std::string settings;  // the settings file
  std::string log;       // the log file; empty: none
  bool verbose = false;  // the engine's log lines also on the terminal
  bool offscreen = false;
  int width = 0, height = 0;        // the window's size; 0: fitted to the display
  std::string screenshot;           // save a PNG after the first frames, then quit
  double wait = 0;                  // seconds of play before the screenshot
  std::string page;                 // open this page after start-up
  std::vector<std::string> clicks;  // then press these buttons ("ShopPage/bg/btn_show_board")
  std::string moves;                // then play these points on the open board ("7,7 8,8 ...")
  int frames = 0;                   // quit after this many frames (0: run until quit)
  // Drives a quit through the real input path: Escape, then the confirm
  // button of "退出游戏？", pressed with the mouse.
  bool selfTestQuit = false;
};

// The data folder: options.dataDir, else the first of <exe dir>/data,
// <exe dir>/../data, <exe dir>/../../data and <exe dir>/../share/gomoku that
// holds the page templates. Empty when none does.
std::string FindDataDir(const GameOptions& options);

class GameWindow;
class Scene;
class UIManager;

// The running game. Start() builds everything and opens the home page;
// Frame() is one frame without presenting it; Run() is the whole session.
class GameApp {
 public:
  explicit GameApp(GameOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Data, settings, store, window, sound, pages. False, with why, when the
  // game cannot start.
  bool Start(std::string* why);
  // Events, delayed calls, every page, drawing; the frame is not yet shown.
  void Frame();
  void Present();
  bool Running() const;
  // Frames until the player quits (or the screenshot is saved); the exit code.
  int Run();

  GameWindow& window();
  Scene& scene();
  UIManager& ui();

 private:
  struct Parts;
  // A line in the log file (when there is one).
  void Log(const std::string& line);
  void Step(float dt);
  void PlayMoves(const std::string& moves);

  GameOptions options_;
  std::unique_ptr<Parts> parts_;
};

int RunGame(const GameOptions& options);

}  // namespace gomoku
