// Fuzz target: the Gomocup brain's command input. Any bytes are a session of
// command lines to a fresh brain; every answer must be a protocol line, the
// brain's record must stay a legal position and its settings within their
// ranges, and nothing may crash or overflow. A move request starts the
// brain's worker as usual; the next line stops its search at once, so a
// session takes no thinking time, and the harness ends each session with
// ABOUT, which joins the last worker, before reading the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "brain/gomocup_brain.h"
#include "engine/board.h"
#include "engine/engine_log.h"

namespace {

using namespace gomoku;

bool IsPointAnswer(const std::string& line) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == line.size() || comma > 2 ||
      line.size() - comma - 1 > 2)
    return false;
  for (size_t i = 0; i < line.size(); ++i)
    if (i != comma && (line[i] < '0' || line[i] > '9')) return false;
  const int x = std::atoi(line.c_str());
  const int y = std::atoi(line.c_str() + comma + 1);
  return x < BW && y < BW;
}

bool IsProtocolLine(const std::string& line) {
  for (const char* start : {"ERROR ", "UNKNOWN ", "MESSAGE ", "FORBID ", "name=\""})
    if (line.rfind(start, 0) == 0) return true;
  return line == "OK" || IsPointAnswer(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetEngineLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;

  std::ostringstream out;
  {
    GomocupBrain brain(out);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LineReader reader(in);
    std::string line;
    while (reader.Next(line) && brain.HandleLine(line)) {
    }
    // Joins a worker still thinking (its move is answered first).
    brain.HandleLine("ABOUT");

    // The record: points on the board, none twice.
    const POSFORMAT& r = brain.Record();
    if (r.num > kBoardPoints) std::abort();
    bool seen[kPackedPoints] = {};
    for (int i = 0; i < r.num; ++i) {
      if (!PosInBoard(r.pos[i]) || seen[r.pos[i]]) std::abort();
      seen[r.pos[i]] = true;
    }
    // The settings: every time within range, so the budget is too.
    const BrainSettings& s = brain.Settings();
    if (s.timeoutTurn < 0 || s.timeoutTurn > kMaxTimeMs || s.timeoutMatch < 0 ||
        s.timeoutMatch > kMaxTimeMs || s.timeLeft < -kMaxTimeMs || s.timeLeft > kMaxTimeMs ||
        s.maxMemory < 0 || s.rule < 0 || s.rule > 15 || s.gameType < 0 || s.gameType > 3 ||
        s.level < -1 || s.level > 4)
      std::abort();
    for (int stones : {0, int{r.num}, kBoardPoints}) {
      const int64_t budget = MoveBudgetMs(s, stones);
      if (budget < 0 || budget > kMaxTimeMs) std::abort();
    }
  }

  // Every answer is a protocol line.
  std::istringstream answers(out.str());
  std::string answer;
  while (std::getline(answers, answer))
    if (!IsProtocolLine(answer)) std::abort();
  return 0;
}
