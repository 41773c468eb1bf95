// Fuzz target: the stage file reader. Any bytes give either stones that obey
// the file's rules or a message, never a crash or a read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "match/challenge_stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gomoku::challenge;
  StageStones stones;
  std::string why;
  if (!ParseStage(data, size, &stones, &why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (stones.black.empty() || stones.black.size() != stones.white.size() ||
      stones.black.size() % 2 != 0)
    std::abort();
  for (const auto* list : {&stones.black, &stones.white})
    for (int v : *list)
      if (v < 0 || v > 14) std::abort();
  // What the reader accepts, the writer reproduces.
  const auto bytes = EncodeStage(stones);
  StageStones again;
  if (!ParseStage(bytes.data(), bytes.size(), &again, &why) || again.black != stones.black ||
      again.white != stones.white)
    std::abort();
  const auto moves = InitialMoves(stones);
  if (moves.size() != stones.black.size()) std::abort();
  return 0;
}
