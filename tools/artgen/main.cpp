// gomoku-artgen: draws every picture and synthesises every sound of the game.
//
//   gomoku-artgen --out DIR   writes DIR/art/*.png and DIR/sound/*.wav
//   gomoku-artgen --list      prints the files it would write
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/artgen/assets.h"

namespace {

constexpr const char* kUsage =
    "usage: gomoku-artgen --out DIR   write DIR/art/*.png and DIR/sound/*.wav\n"
    "       gomoku-artgen --list      print the files it would write\n";

// Reads only the catalogue's descriptions, so nothing is drawn or written.
void PrintList() {
  for (const gomoku::Asset& a : gomoku::ListAssets()) {
    if (a.kind == gomoku::Asset::Kind::kPicture) {
      std::printf("%-30s %4d x %-4d           %s\n", a.path.c_str(), a.width, a.height,
                  a.what.c_str());
    } else {
      std::printf("%-30s %5d Hz mono %6.2f s  %s\n", a.path.c_str(), a.sample_rate, a.seconds,
                  a.what.c_str());
    }
  }
}

}  // namespace

// Exits with 0 on success, 1 when writing fails and 2 for a wrong command line.
int main(int argc, char** argv) {
  std::string out_dir;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A trailing --out fails this test and falls through to the last branch, which reports the
    // missing folder. If --out is repeated, the last one counts.
    if (arg == "--out" && i + 1 < argc) {
      out_dir = argv[++i];
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      if (arg == "--out") {
        std::fprintf(stderr, "gomoku-artgen: --out needs a folder\n%s", kUsage);
      } else {
        std::fprintf(stderr, "gomoku-artgen: unknown option '%s'\n%s", argv[i], kUsage);
      }
      return 2;
    }
  }
  // --list wins over --out: with both given, the list is printed and no file is written.
  if (list) {
    PrintList();
    return 0;
  }
  // Reached without arguments, or with an empty folder name.
  if (out_dir.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string why;
  if (!gomoku::WriteAssets(out_dir, why)) {
    std::fprintf(stderr, "gomoku-artgen: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
