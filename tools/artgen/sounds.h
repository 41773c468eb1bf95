// The game's sounds: every sound effect and the two music loops the generator
// writes, with the length each should have and the function that makes it.
//
//   SoundClip ...... a file name (under sound/), its sample rate and nominal
//                    length, and how to make its samples
//   Sounds ......... the whole list, in the order the files are written
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gomoku {

struct SoundClip {
  std::string file;  // e.g. "btn_click.wav"
  int sample_rate = 44100;
  float seconds = 0.0f;  // the length it is made to
  bool loops = false;    // music: the end runs straight on into the start
  std::string what;      // a few words for the listing
  std::function<std::vector<float>()> make;
};

const std::vector<SoundClip>& Sounds();

}  // namespace gomoku
