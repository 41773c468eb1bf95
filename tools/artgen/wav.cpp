/*
 * Builds the whole WAV image in memory, header first and then the samples, and writes it to disk
 * in one go.
 */
#include "tools/artgen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace gomoku {

namespace {

// Shifting out the low byte first gives little-endian output on any host.
void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sample_rate,
              std::string& why) {
  constexpr uint32_t kChannels = 1;
  constexpr uint32_t kBytesPerSample = 2;
  const auto rate = static_cast<uint32_t>(sample_rate);
  const auto data_bytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);

  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  PutU32(bytes, 36 + data_bytes);
  bytes += "WAVE";
  bytes += "fmt ";
  PutU32(bytes, 16);  // size of the format chunk
  PutU16(bytes, 1);   // PCM
  PutU16(bytes, kChannels);
  PutU32(bytes, rate);
  PutU32(bytes, rate * kChannels * kBytesPerSample);  // bytes a second
  PutU16(bytes, kChannels * kBytesPerSample);         // bytes a frame
  PutU16(bytes, 8 * kBytesPerSample);                 // bits a sample
  bytes += "data";
  PutU32(bytes, data_bytes);
  for (float s : samples) {
    // Clamping first keeps the result within -32767 to 32767, so the int16_t cast can't wrap.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(bytes, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
  }

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, so a failed open, write or final flush all end up here.
  if (!out) {
    why = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace gomoku
