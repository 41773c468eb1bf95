// Fuzz target: the answer file reader. Any text gives per stage either (x, y)
// pairs on the board or an empty list with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "match/challenge_stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gomoku::challenge;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const auto stages = ParseAnswers(text, &problems);
  size_t empty = 0;
  for (const auto& stage : stages) {
    if (stage.size() % 2 != 0) std::abort();
    for (int v : stage)
      if (v < 0 || v > 14) std::abort();
    empty += stage.empty();
  }
  if (empty != problems.size()) std::abort();
  // Well-formed answers survive writing and reading again.
  if (problems.empty()) {
    std::vector<std::string> again_problems;
    if (ParseAnswers(FormatAnswers(stages), &again_problems) != stages || !again_problems.empty())
      std::abort();
  }
  return 0;
}
