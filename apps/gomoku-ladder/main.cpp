// gomoku-ladder: plays each AI level against the one below it from seeded
// openings, both colours, and prints the scores.
//
//   gomoku-ladder [--from K] [--to K] [--openings N] [--stones N] [--seed S]
//                 [--forbid] [--verbose]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine_log.h"
#include "engine/referee.h"

namespace {

// The whole text must be a decimal number in low..high: "12x" stops strtol at the x and is
// refused, and empty text needs its own test because strtol then stops at the terminator as if all
// were read. A number too long for a long is clamped by strtol and so fails the range test. *out
// is written only on success.
bool ReadInt(const char* text, int low, int high, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: gomoku-ladder [--from K] [--to K] [--openings N] [--stones N] "
               "[--seed S] [--forbid] [--verbose]\n"
               "  plays level k+1 against level k for k = from..to (0..3)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int from = 0, to = 3, openings = 20, stones = 2, seed = 1;
  bool forbid = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Captures i by reference, so ++i also makes the loop skip the value. An option at the end of
    // the line fails the first test, leaves i alone and ends in the usage text.
    auto value = [&](int low, int high, int* out) {
      return i + 1 < argc && ReadInt(argv[++i], low, high, out);
    };
    bool ok = true;
    if (a == "--from")
      ok = value(0, 3, &from);
    else if (a == "--to")
      ok = value(0, 3, &to);
    else if (a == "--openings")
      ok = value(1, 10000, &openings);
    else if (a == "--stones")
      ok = value(0, 8, &stones);
    else if (a == "--seed")
      ok = value(0, 1 << 30, &seed);
    else if (a == "--forbid")
      forbid = true;
    else if (a == "--verbose")
      verbose = true;
    else
      ok = false;
    if (!ok) return Usage();
  }
  // Refused here because the loop below would otherwise play nothing and still exit with 0.
  if (from > to) return Usage();
  // The engine's own lines only with --verbose, and never among the results.
  if (!verbose) gomoku::SetEngineLogSink([](const std::string&) {});
  // The range includes both ends, and k names the weaker side: --from 1 --to 2 plays level 2
  // against 1, then 3 against 2. Each pair gets the same seed.
  for (int k = from; k <= to; ++k) {
    gomoku::LadderOptions o;
    o.weakerLevel = k;
    o.openings = openings;
    o.openingStones = stones;
    o.seed = static_cast<uint32_t>(seed);
    o.forbid = forbid;
    if (verbose) {
      // k is captured by value; index counts from 0, so it is printed plus one.
      o.onGame = [k](int index, const gomoku::RefereedGame& g, bool strongerIsBlack) {
        const char* result = g.outcome == gomoku::GameOutcome::kDraw          ? "draw"
                             : (g.outcome == gomoku::GameOutcome::kBlackWins) ? "black"
                                                                              : "white";
        std::printf("  game %d: level %d as %s, %s wins in %d moves%s\n", index + 1, k + 1,
                    strongerIsBlack ? "black" : "white", result, g.record.num,
                    g.forbiddenLoss ? " (forbidden move)" : "");
        std::fflush(stdout);
      };
    }
    std::printf("%s\n", gomoku::FormatLadderScore(k, gomoku::PlayLadder(o)).c_str());
    std::fflush(stdout);
  }
  return 0;
}
