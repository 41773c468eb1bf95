// Images by art name: "board" is the file <data>/art/board.png, loaded into a
// texture of one renderer the first time it is asked for and kept until the
// cache goes. A file that is missing or unreadable is reported once, one line
// on stderr, and draws nothing from then on.
//
//   TextureCache images(renderer, data_dir);
//   if (const TextureCache::Image* image = images.Get("panel")) ...;  // null: none
//
// Frame thread only; the cache must go before its renderer.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace gomoku {

class TextureCache {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // in image pixels
  };

  TextureCache(SDL_Renderer* renderer, std::string data_dir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The image of that art name (blend mode blend, linear filtering), or null
  // when the name is empty or its file cannot be loaded. Given the size it
  // will be drawn at, an image drawn at less than half its size comes as a
  // copy halved (2x2 averaged) as often as it stays at least that size, so
  // thin lines survive the shrinking instead of vanishing between samples.
  const Image* Get(const std::string& name, int draw_w = 0, int draw_h = 0);

  // How many names could not be loaded so far.
  int MissingCount() const { return missing_; }

 private:
  const Image* Load(const std::string& name);
  const Image* Halved(const std::string& name, const Image& full, int levels);

  SDL_Renderer* renderer_;
  std::string art_dir_;
  // A name that failed is kept with a null texture, so it is tried once.
  std::unordered_map<std::string, Image> images_;
  int missing_ = 0;
};

}  // namespace gomoku
