// Writing sound as a WAV file: 16-bit signed PCM, mono, little-endian, with
// the plain 44-byte RIFF header every audio loader reads.
//
//   WriteWav ....... samples in [-1, 1] (anything beyond is clipped) to a file
#pragma once

#include <string>
#include <vector>

namespace gomoku {

// False with why set when the file could not be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sample_rate,
              std::string& why);

}  // namespace gomoku
