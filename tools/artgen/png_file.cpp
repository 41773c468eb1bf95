#include "tools/artgen/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "tools/artgen/noise.h"

namespace gomoku {

namespace {

// How many pixels deep the colour of the edge spreads into clear pixels.
constexpr int kBleedPasses = 2;

// 8-bit straight RGBA of the canvas, dithered.
std::vector<uint8_t> ToBytes(const Canvas& canvas) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
  const float* px = canvas.Data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      const float a = std::clamp(px[i + 3], 0.0f, 1.0f);
      const int alpha = static_cast<int>(a * 255.0f + 0.5f);
      bytes[i + 3] = static_cast<uint8_t>(alpha);
      if (alpha == 0) continue;
      // Under one step of 8 bits, so flat colours stay flat.
      const float dither = (Hash(0x5EED, x, y) - 0.5f) * 0.9f + 0.5f;
      const float unpremultiply = 255.0f / px[i + 3];
      for (int c = 0; c < 3; ++c) {
        const float v = px[i + c] * unpremultiply + dither;
        bytes[i + c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
    }
  }
  return bytes;
}

// Clear pixels beside coloured ones take the average colour of those
// neighbours, kBleedPasses pixels deep.
void Bleed(std::vector<uint8_t>& bytes, int w, int h) {
  std::vector<uint8_t> known(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = bytes[i * 4 + 3] != 0;
  std::vector<uint8_t> next;
  for (int pass = 0; pass < kBleedPasses; ++pass) {
    next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0};
        int count = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
          for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
            const size_t j = static_cast<size_t>(ny) * w + nx;
            if (!known[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += bytes[j * 4 + c];
            ++count;
          }
        }
        if (count == 0) continue;
        for (int c = 0; c < 3; ++c) bytes[i * 4 + c] = static_cast<uint8_t>(sum[c] / count);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
}

}  // namespace

bool SavePng(const Canvas& canvas, const std::string& path, std::string& why) {
  std::vector<uint8_t> bytes = ToBytes(canvas);
  Bleed(bytes, canvas.Width(), canvas.Height());
  // SDL shares its pixel formats between surfaces behind a lock of its own;
  // the generator's threads take turns at SDL, so nothing relies on it.
  static std::mutex sdl;
  std::lock_guard<std::mutex> turn(sdl);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.Width(), canvas.Height(), 32,
                                         canvas.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    why = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) why = "cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace gomoku
