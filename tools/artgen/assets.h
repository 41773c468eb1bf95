// The generator's whole output: the list of files it writes under an output
// folder (art/*.png and sound/*.wav) and the writing of them.
//
//   Asset .......... one file: its path under the output folder and what it
//                    should be (a picture's size, a sound's rate and length)
//   ListAssets ..... every file, pictures first
//   WriteAssets .... draws and synthesises everything into a folder
//
// Each file is written beside its final name and renamed into place, so a run
// that fails part-way leaves every earlier file whole, old or new.
#pragma once

#include <string>
#include <vector>

namespace gomoku {

struct Asset {
  enum class Kind { kPicture, kSound };

  std::string path;  // under the output folder, e.g. "art/panel.png"
  Kind kind = Kind::kPicture;
  int width = 0;  // pictures
  int height = 0;
  int sample_rate = 0;  // sounds
  float seconds = 0.0f;
  bool loops = false;
  std::string what;
};

std::vector<Asset> ListAssets();

// False with why set (naming the file or folder) on the first failure.
bool WriteAssets(const std::string& out_dir, std::string& why);

}  // namespace gomoku
