// gomoku-stagegen: makes the challenge puzzles (data/Challenge) with the
// game's engine. Deterministic for a seed; see data/Challenge/README.md.
//
//   gomoku-stagegen --out DATA_DIR [--seed N] [--jobs N]
//
// writes DATA_DIR/Challenge: the stage and answer files and a README.
//
// Each stage is built backwards from its winning shape (stage_builder.h) to
// the length its place in the level asks for, checked by the engine
// (stage_check.h) and graded by the fours solver; a level's stages are then
// ordered by the length of their shortest win and, within a length, by their
// tempting fours and the cost of their proof.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_info.h"
#include "match/challenge_stage.h"
#include "tools/stagegen/stage_builder.h"

namespace gomoku::stagegen {
namespace {

struct Level {
  int shortest, longest;  // lengths of the shortest wins, spread evenly over the stages
  uint64_t nodeBudget;    // the most nodes a stage's proof may take
};

// Per level: easy, normal, hard, extra, nightmare.
constexpr Level kLevels[challenge::kLevelCount] = {
    {2, 3, 100}, {3, 4, 150}, {4, 6, 200}, {6, 9, 300}, {10, 12, 400}};

// One stage to make. index counts from 0 within its level, and length is the number of fours to
// reach. stage stays empty until a worker succeeds.
struct Job {
  int level = 0, index = 0, length = 0;
  std::optional<Stage> stage;
};

// Derives the builder's seed from these four numbers alone, so a stage does not depend on which
// thread makes it or when. The casts come before the products, so they wrap as unsigned numbers
// instead of overflowing int.
uint64_t JobSeed(uint64_t seed, int level, int index, int attempt) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(level) * 1000003ull +
               static_cast<uint64_t>(index) * 7919ull + static_cast<uint64_t>(attempt) * 104729ull;
  z ^= z >> 31;
  z *= 0xBF58476D1CE4E5B9ull;
  return z ^ (z >> 29);
}

// Fills in stage for each job that succeeds. The workers share the counter next and the vector,
// which must not be resized meanwhile; an element is written only by the worker that drew its
// index, so no lock is needed.
void Run(std::vector<Job>& jobs, uint64_t seed, int threads) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    // One engine per worker, reused for its jobs: checking a stage resets the engine and plays
    // stones on it, so two threads cannot share one.
    auto engine = std::make_unique<GameInfo>();
    engine->XlInitialize();
    // next++ hands back the old value in one atomic step, so no two workers get the same index. A
    // worker stops at the first index past the end.
    for (size_t j = next++; j < jobs.size(); j = next++) {
      Job& job = jobs[j];
      // Every attempt has a new seed, and Build itself makes up to 50 starts, so a job ends as
      // FAILED after at most 40 * 50 = 2000 of them.
      for (int attempt = 0; attempt < 40 && !job.stage; ++attempt) {
        StageBuilder builder(*engine, JobSeed(seed, job.level, job.index, attempt));
        job.stage = builder.Build(job.length, kLevels[job.level].nodeBudget);
      }
      std::fprintf(stderr, "%s %d: %s\n", std::string(challenge::LevelWord(job.level)).c_str(),
                   job.index + 1, job.stage ? "made" : "FAILED");
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  // The workers hold next and jobs by reference, so they must end before Run returns; joining also
  // makes their results visible to the caller.
  for (auto& t : pool) t.join();
}

// Puts the points into one list, x before y: (3,4), (7,8) becomes 3, 4, 7, 8. Coordinates still
// count from 0 here.
std::vector<int> Flat(const std::vector<Pt>& points) {
  std::vector<int> out;
  for (Pt p : points) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

// Replaces the whole file, with bytes and newlines kept as given. The folder must exist already,
// since opening a stream does not create it.
bool WriteFile(const std::filesystem::path& file, const void* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// The table rows come from kLevels and StageCount and follow a change there; the prose is fixed
// text and has to be edited by hand when the method changes.
std::string Readme(uint64_t seed) {
  std::string s =
      "# Challenge stages\n"
      "\n"
      "Made by `gomoku-stagegen` (tools/stagegen), not by hand. To make the set again:\n"
      "\n"
      "    cmake --build <build> --target gomoku-stagegen\n"
      "    <build>/tools/stagegen/gomoku-stagegen --out data --seed " +
      std::to_string(seed) +
      "\n"
      "\n"
      "The output depends only on the seed and the parameters below (not on the\n"
      "number of threads).\n"
      "\n"
      "## Files\n"
      "\n"
      "The game names its resources `Challenge/<word>/<n>` (stage n, from 1) and\n"
      "`Challenge/<word>` (the level's answers). A file and a folder cannot share a\n"
      "name, so they are stored as:\n"
      "\n"
      "| resource | file |\n"
      "|---|---|\n"
      "| `Challenge/<word>/<n>` | `Challenge/<word>/<n>.bytes` |\n"
      "| `Challenge/<word>` | `Challenge/<word>.txt` |\n"
      "\n"
      "A stage file is 233 bytes: a 7-byte tag, a 0, then byte 7 + k for cell k = 1..225\n"
      "at x = (k - 1) / 15, y = 14 - (k - 1) % 15: 2 Black, 1 White, 0 empty (cell 225,\n"
      "point (14, 0), is never read and never holds a stone). An answer file holds the\n"
      "level's stages separated by `|`; each is Black's moves of the shortest win as\n"
      "comma-separated coordinates plus 1, in (x, y) pairs: every four, then the five.\n"
      "\n"
      "## How a stage is made\n"
      "\n"
      "Backwards from the winning shape: a short natural game, a Black three that an\n"
      "open four finishes, then one four at a time in front of the win (a stone the\n"
      "first four needs is lifted and becomes a four of its own along another line,\n"
      "its White block left empty, White stones beside the new ones). Each step is\n"
      "kept only when the fours solver proves the shortest win grew by exactly one\n"
      "and the engine confirms the rules: equal counts, White never has a five point\n"
      "in the position or along the answer, no answer move is forbidden to Black,\n"
      "every four but the last has a single block, the last leaves two five points,\n"
      "and the engine's four-threat search finds the win with the forbidden rule on\n"
      "and off. A proof (no win in one four fewer, a win in the length) may take at\n"
      "most the level's node budget, which keeps the brute-force check of the tests\n"
      "quick.\n"
      "\n"
      "## Parameters\n"
      "\n"
      "| level | word | stages | shortest wins (fours) | node budget |\n"
      "|---|---|---|---|---|\n";
  for (int l = 0; l < challenge::kLevelCount; ++l) {
    s += "| " + std::to_string(l) + " | " + std::string(challenge::LevelWord(l)) + " | " +
         std::to_string(challenge::StageCount(l)) + " | " + std::to_string(kLevels[l].shortest) +
         "-" + std::to_string(kLevels[l].longest) + " | " + std::to_string(kLevels[l].nodeBudget) +
         " |\n";
  }
  s += "\nWithin a level the stages are ordered by the length of the shortest win, then by\n"
       "the tempting fours (Black fours of the position that start no win), then by\n"
       "the proof's cost.\n";
  return s;
}

// Returns 0 when done, 1 when a stage or file could not be made and 2 for bad arguments. All
// stages are built before the first old folder is removed, so a run that fails to build leaves
// earlier output as it was.
int Main(int argc, char** argv) {
  std::string out;
  uint64_t seed = 1;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--jobs" && i + 1 < argc) {
      threads = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: gomoku-stagegen --out DATA_DIR [--seed N] [--jobs N]\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: gomoku-stagegen --out DATA_DIR [--seed N] [--jobs N]\n");
    return 2;
  }

  std::vector<Job> jobs;
  for (int l = 0; l < challenge::kLevelCount; ++l) {
    const int n = challenge::StageCount(l);
    const int span = kLevels[l].longest - kLevels[l].shortest + 1;
    // Integer division spreads the lengths in near-even runs, and i < n keeps them at or below
    // longest. For 4 to 6 fours span is 3; ten such stages would get 4 for i = 0 to 3, 5 for 4 to
    // 6 and 6 for 7 to 9.
    for (int i = 0; i < n; ++i) jobs.push_back({l, i, kLevels[l].shortest + i * span / n, {}});
  }
  Run(jobs, seed, threads);
  for (const Job& job : jobs) {
    if (!job.stage) {
      std::fprintf(stderr, "no stage for %s %d (length %d)\n",
                   std::string(challenge::LevelWord(job.level)).c_str(), job.index + 1, job.length);
      return 1;
    }
  }

  namespace fs = std::filesystem;
  std::error_code ec;
  for (int l = 0; l < challenge::kLevelCount; ++l) {
    std::vector<const Stage*> stages;
    for (const Job& job : jobs)
      if (job.level == l) stages.push_back(&*job.stage);
    // Stages equal in all three keys stay in job order, so ties cannot change the numbering
    // between runs.
    std::stable_sort(stages.begin(), stages.end(), [](const Stage* a, const Stage* b) {
      if (a->length != b->length) return a->length < b->length;
      if (a->tempting != b->tempting) return a->tempting < b->tempting;
      return a->proofNodes < b->proofNodes;
    });
    const fs::path dir = challenge::StageFile(out, l, 1).parent_path();
    // Clearing the folder drops files of an earlier, larger set. With ec these calls report no
    // error by exception; if the folder cannot be made, the first write into it fails and is
    // reported.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::vector<std::vector<int>> answers;
    for (size_t i = 0; i < stages.size(); ++i) {
      const Stage& s = *stages[i];
      challenge::StageStones stones;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const int c = s.board.At({x, y});
          if (c == kEmpty) continue;
          auto& list = c == kBlack ? stones.black : stones.white;
          list.push_back(x);
          list.push_back(y);
        }
      const std::vector<uint8_t> bytes = challenge::EncodeStage(stones);
      // Numbers follow the sorted order, so a file's number can differ from the one in Run's
      // progress output.
      if (!WriteFile(challenge::StageFile(out, l, static_cast<int>(i) + 1), bytes.data(),
                     bytes.size())) {
        std::fprintf(stderr, "cannot write into %s\n", dir.string().c_str());
        return 1;
      }
      std::vector<Pt> moves;
      // Black's fours sit at the even places and the closing five is last: b1, w1, b2, f gives b1,
      // b2, f.
      for (size_t k = 0; k < s.line.size(); k += 2) moves.push_back(s.line[k]);
      moves.push_back(s.line.back());
      answers.push_back(Flat(moves));
      // CheckStage requires equal counts, so twice Black's is the total.
      std::printf("%-9s %2zu  fours %2d  tempting %d  stones %2d  proof nodes %4llu\n",
                  std::string(challenge::LevelWord(l)).c_str(), i + 1, s.length, s.tempting,
                  s.board.Count(kBlack) * 2, static_cast<unsigned long long>(s.proofNodes));
    }
    const std::string text = challenge::FormatAnswers(answers) + "\n";
    if (!WriteFile(challenge::AnswerFile(out, l), text.data(), text.size())) return 1;
  }
  const std::string readme = Readme(seed);
  if (!WriteFile(fs::path(out) / "Challenge" / "README.md", readme.data(), readme.size())) return 1;
  return 0;
}

}  // namespace
}  // namespace gomoku::stagegen

int main(int argc, char** argv) { return gomoku::stagegen::Main(argc, argv); }
