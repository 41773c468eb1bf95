// gomoku: the game. Until the desktop window arrives it plays a two-player
// match in the terminal.
//
//   gomoku [--prefs FILE] [--ai LEVEL] [--white]
//     --prefs FILE   the settings and progress store (default: the user's
//                    data directory, $XDG_DATA_HOME/gomoku/prefs.sqlite3)
//     --ai LEVEL     play against the AI at level 0..4 (default: two players)
//     --white        against the AI, play White
#include <cstring>
#include <iostream>
#include <string>

#include "apps/gomoku/terminal_match.h"
#include "persistence/player_prefs.h"
#include "platform/kv_store.h"

int main(int argc, char** argv) {
  std::string prefs = gomoku::KvStore::DefaultPath();
  gomoku::TerminalOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--prefs") == 0 && i + 1 < argc) {
      prefs = argv[++i];
    } else if (std::strcmp(argv[i], "--ai") == 0 && i + 1 < argc) {
      const std::string level = argv[++i];
      if (level.size() != 1 || level[0] < '0' || level[0] > '4') {
        std::cerr << "gomoku: --ai takes a level from 0 to 4, not " << level << "\n";
        return 2;
      }
      options.aiLevel = level[0] - '0';
    } else if (std::strcmp(argv[i], "--white") == 0) {
      options.playerIsBlack = false;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << "usage: gomoku [--prefs FILE] [--ai LEVEL] [--white]\n";
      return 0;
    } else {
      std::cerr << "gomoku: unknown option " << argv[i] << "\n";
      return 2;
    }
  }
  auto store = gomoku::KvStore::Open(prefs.empty() ? ":memory:" : prefs);
  if (!store->LastProblem().empty()) std::cerr << store->LastProblem() << "\n";
  gomoku::PlayerPrefs::Use(store);
  return gomoku::RunTerminalMatch(std::cin, std::cout, options);
}
