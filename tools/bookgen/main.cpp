// gomoku-bookgen: writes the time mode's opening book (as the source file
// brain/opening_book_data.cpp) from a brain's long searches.
//
//   gomoku-bookgen --brain "CMD ARGS" [--first-ms T | --keep-first]
//                  [--second-ms T] [--jobs N]
//
// The brain (a Gomocup brain, normally pbrain-gomoku in its time mode) is
// asked, freestyle, for White's reply in every position of
// FirstReplyPositions at --first-ms a move, then for White's next reply in
// every position of SecondReplyPositions at --second-ms, with its own
// opening book off (INFO opening_book 0, which other brains ignore). With
// --keep-first the first replies are the built-in book's, and only the second
// ones are searched again. Each
// class of symmetric positions is asked once. The source goes to stdout, progress
// and errors to stderr; exit status 0, 1 when a brain fails, 2 for a bad
// command line.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "brain/protocol.h"
#include "referee/brain_process.h"
#include "tools/bookgen/book_positions.h"

namespace gomoku::bookgen {
namespace {

using referee::BrainProcess;
using referee::Clock;

const char kUsage[] =
    "usage: gomoku-bookgen --brain \"CMD ARGS\" [--first-ms T | --keep-first] [--second-ms T]\n"
    "                      [--jobs N]\n"
    "  writes the opening book's source from the brain's answers to stdout\n"
    "  --first-ms T   time of White's first reply, ms (default 60000)\n"
    "  --keep-first   keep the built-in book's first replies, search only the second\n"
    "  --second-ms T  time of White's second reply, ms (default 8000)\n"
    "  --jobs N       brains asked at once, 1..64 (default 4)\n";

struct Options {
  std::string brain;
  int64_t firstMs = 60000;
  int64_t secondMs = 8000;
  bool keepFirst = false;
  int jobs = 4;
};

bool ReadOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--keep-first") {
      o->keepFirst = true;
      continue;
    }
    if (i + 1 >= argc) {
      *error = flag + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    int64_t n = 0;
    const bool number = ParseInt(value, n) == Parsed::kNumber;
    if (flag == "--brain") {
      o->brain = value;
    } else if ((flag == "--first-ms" || flag == "--second-ms") && number && n >= 1 &&
               n <= 600'000) {
      (flag == "--first-ms" ? o->firstMs : o->secondMs) = n;
    } else if (flag == "--jobs" && number && n >= 1 && n <= 64) {
      o->jobs = static_cast<int>(n);
    } else {
      *error = "bad option " + flag + " " + value;
      return false;
    }
  }
  if (o->brain.empty()) *error = "--brain is needed";
  return error->empty();
}

// One brain, asked one position after another.
class Asker {
 public:
  bool Start(const std::string& command, std::string* error) {
    std::vector<std::string> words;
    if (!referee::SplitCommand(command, &words, error) || !brain_.Start(words, false, error))
      return false;
    return Say("START 15", 10'000, error) && Expect("OK", 10'000, error) &&
           Say("INFO rule 0", 1'000, error) && Say("INFO timeout_match 0", 1'000, error) &&
           Say("INFO opening_book 0", 1'000, error);
  }

  // White's answer in stones (White to move), with the search's last report.
  bool Ask(const Stones& stones, int64_t ms, Answered* out, std::string* error) {
    if (!Say("INFO timeout_turn " + std::to_string(ms), 1'000, error) ||
        !Say("BOARD", 1'000, error))
      return false;
    const size_t n = stones.size();
    for (size_t i = 0; i < n; ++i) {
      // 1: the brain's own stone; the brain plays the side to move.
      const int who = (i % 2) == (n % 2) ? 1 : 2;
      if (!Say(PointText(stones[i]) + "," + std::to_string(who), 1'000, error)) return false;
    }
    if (!Say("DONE", 1'000, error)) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(2 * ms + 10'000);
    std::string line;
    out->position = stones;
    out->note.clear();
    for (;;) {
      if (brain_.ReadLine(&line, deadline) != BrainProcess::Read::kLine) {
        *error = "the brain gave no move";
        return false;
      }
      std::string word, rest;
      SplitWord(Trim(line), word, rest);
      // "depth 9-22 value -16 nodes ...": the note keeps the depth and value.
      if (Upper(word) == "MESSAGE" && rest.rfind("depth", 0) == 0)
        out->note = rest.substr(0, rest.find(" nodes"));
      if (Upper(word) == "MESSAGE" || Upper(word) == "DEBUG") continue;
      int p = PASS;
      if (!ParsePoint(Trim(line), p, *error)) return false;
      out->answer = p;
      return Say("RESTART", 1'000, error) && Expect("OK", 10'000, error);
    }
  }

  void Stop() { brain_.Stop(std::chrono::milliseconds(1000)); }

 private:
  bool Say(const std::string& line, int ms, std::string* error) {
    if (brain_.Send(line, Clock::now() + std::chrono::milliseconds(ms))) return true;
    *error = "the brain did not take \"" + line + "\"";
    return false;
  }
  bool Expect(const std::string& want, int ms, std::string* error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::string line;
    while (brain_.ReadLine(&line, deadline) == BrainProcess::Read::kLine) {
      if (Upper(Trim(line)) == want) return true;
    }
    *error = "the brain did not answer " + want;
    return false;
  }

  BrainProcess brain_;
};

// Every position asked, jobs at once; false with the first error.
bool AskAll(const Options& o, const std::vector<Stones>& positions, int64_t ms,
            std::vector<Answered>* out, std::string* error) {
  out->assign(positions.size(), Answered{});
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::vector<std::string> errors(o.jobs);
  std::vector<std::thread> threads;
  for (int j = 0; j < o.jobs; ++j)
    threads.emplace_back([&, j] {
      Asker asker;
      if (!asker.Start(o.brain, &errors[j])) return;
      for (size_t i; (i = next++) < positions.size();) {
        if (!asker.Ask(positions[i], ms, &(*out)[i], &errors[j])) break;
        const size_t n = ++done;
        if (n % 50 == 0 || n == positions.size())
          std::fprintf(stderr, "%zu/%zu positions\n", n, positions.size());
      }
      asker.Stop();
    });
  for (auto& t : threads) t.join();
  for (const std::string& e : errors)
    if (!e.empty()) {
      *error = e;
      return false;
    }
  return true;
}

int Run(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ReadOptions(argc, argv, &o, &error)) {
    std::fprintf(stderr, "gomoku-bookgen: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  std::vector<Answered> first, second;
  const std::vector<Stones> firstPositions = FirstReplyPositions();
  if (o.keepFirst ? !BookReplies(firstPositions, &first, &error)
                  : !AskAll(o, firstPositions, o.firstMs, &first, &error)) {
    std::fprintf(stderr, "gomoku-bookgen: %s\n", error.c_str());
    return 1;
  }
  std::vector<Stones> answered;
  for (const Answered& a : first) {
    answered.push_back(a.position);
    answered.back().push_back(static_cast<uint8_t>(a.answer));
  }
  if (!AskAll(o, SecondReplyPositions(answered), o.secondMs, &second, &error)) {
    std::fprintf(stderr, "gomoku-bookgen: %s\n", error.c_str());
    return 1;
  }
  first.insert(first.end(), second.begin(), second.end());
  const std::string firstFrom =
      o.keepFirst ? "--keep-first" : "--first-ms " + std::to_string(o.firstMs);
  std::cout << BookSource(first, "gomoku-bookgen " + firstFrom + " --second-ms " +
                                     std::to_string(o.secondMs) +
                                     " (freestyle, the brain's own book off)");
  return 0;
}

}  // namespace
}  // namespace gomoku::bookgen

int main(int argc, char** argv) { return gomoku::bookgen::Run(argc, argv); }
