// fake_brain: a Gomocup brain for the referee's tests. It keeps the board it
// is told about and plays the first empty point (row by row), or scripted
// moves first, or misbehaves as asked from its N-th move on.
//
//   fake_brain [--moves "x,y x,y ..."] [--misbehave KIND] [--from N]
//              [--late-ms MS] [--sleep-ms MS] [--log FILE]
//
//   KIND: silent (never answers), occupied (a point already taken), offboard,
//         garbage, crash (aborts), late (answers after --late-ms), refuse-start
//         (ERROR to START)
//
// It checks what it is told: a BOARD whose counts do not make it the side to
// move, or a TURN on a taken point, is answered BADBOARD / BADTURN (not a
// move), so a referee that numbers the colours wrongly loses at once. --log
// appends every line received to FILE.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSize = 15;

struct Options {
  std::vector<std::pair<int, int>> moves;
  std::string misbehave;
  int from = 1;
  int lateMs = 0;
  int sleepMs = 0;
  std::string log;
};

bool ReadPoint(const std::string& text, int* x, int* y) {
  char rest = 0;
  return std::sscanf(text.c_str(), "%d,%d%c", x, y, &rest) == 2;
}

class Fake {
 public:
  explicit Fake(const Options& o) : o_(o) { Clear(); }

  void Run() {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Log(line);
      std::istringstream words(line);
      std::string command, arg;
      words >> command >> arg;
      if (command == "START") {
        Clear();
        Say(o_.misbehave == "refuse-start" ? "ERROR this brain does not start" : "OK");
      } else if (command == "RESTART") {
        Clear();
        Say("OK");
      } else if (command == "BEGIN") {
        Move();
      } else if (command == "TURN") {
        int x = -1, y = -1;
        if (!ReadPoint(arg, &x, &y) || !Inside(x, y) || cell_[y][x] != 0) {
          Say("BADTURN " + arg);
          continue;
        }
        cell_[y][x] = 2;
        Move();
      } else if (command == "BOARD") {
        ReadBoard();
      } else if (command == "END") {
        return;
      }
    }
  }

 private:
  static bool Inside(int x, int y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }
  void Clear() {
    for (auto& row : cell_)
      for (int& c : row) c = 0;
  }
  void Log(const std::string& line) {
    if (o_.log.empty()) return;
    std::ofstream(o_.log, std::ios::app) << line << "\n";
  }
  void Say(const std::string& line) { std::cout << line << std::endl; }

  void ReadBoard() {
    Clear();
    int own = 0, opp = 0;
    bool bad = false;
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Log(line);
      if (line == "DONE") break;
      int x = -1, y = -1, f = 0;
      char rest = 0;
      if (std::sscanf(line.c_str(), "%d,%d,%d%c", &x, &y, &f, &rest) != 3 || !Inside(x, y) ||
          cell_[y][x] != 0 || (f != 1 && f != 2)) {
        bad = true;
        continue;
      }
      cell_[y][x] = f;
      (f == 1 ? own : opp)++;
    }
    // The side to move: Black with equal counts, White one stone behind.
    if (bad || (own != opp && own + 1 != opp)) {
      Say("BADBOARD own=" + std::to_string(own) + " opponent=" + std::to_string(opp));
      return;
    }
    Move();
  }

  void Move() {
    ++moves_;
    if (o_.sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o_.sleepMs));
    if (!o_.misbehave.empty() && moves_ >= o_.from) {
      const std::string& k = o_.misbehave;
      if (k == "silent") return;
      if (k == "crash") std::abort();
      if (k == "offboard") return Say("15,3");
      if (k == "garbage") return Say("hello there");
      if (k == "occupied") {
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x)
            if (cell_[y][x] != 0) return Say(std::to_string(x) + "," + std::to_string(y));
      }
      if (k == "late") std::this_thread::sleep_for(std::chrono::milliseconds(o_.lateMs));
    }
    int x = -1, y = -1;
    if (script_ < o_.moves.size()) {
      x = o_.moves[script_].first;
      y = o_.moves[script_].second;
      ++script_;
    } else {
      for (int i = 0; i < kSize * kSize && x < 0; ++i)
        if (cell_[i / kSize][i % kSize] == 0) x = i % kSize, y = i / kSize;
    }
    if (Inside(x, y)) cell_[y][x] = 1;
    Say(std::to_string(x) + "," + std::to_string(y));
  }

  const Options& o_;
  int cell_[kSize][kSize];
  int moves_ = 0;
  size_t script_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--moves") {
      std::istringstream words(value);
      std::string w;
      int x = -1, y = -1;
      while (words >> w)
        if (ReadPoint(w, &x, &y)) o.moves.emplace_back(x, y);
    } else if (flag == "--misbehave") {
      o.misbehave = value;
    } else if (flag == "--from") {
      o.from = std::atoi(value.c_str());
    } else if (flag == "--late-ms") {
      o.lateMs = std::atoi(value.c_str());
    } else if (flag == "--sleep-ms") {
      o.sleepMs = std::atoi(value.c_str());
    } else if (flag == "--log") {
      o.log = value;
    } else {
      std::fprintf(stderr, "fake_brain: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  Fake(o).Run();
  return 0;
}
