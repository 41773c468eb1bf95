/*
 * Turns art names into textures and keeps them in one map, which holds full-size images under
 * their plain names and shrunken copies under the name plus "@" and a level. Get goes through Load
 * first, which finds the earlier result or reads the PNG, and then asks Halved for a smaller copy
 * when the drawn size calls for one. Failures are stored too, so a repeated call neither reads the
 * disk nor prints again.
 */
#include "platform/texture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace gomoku {

namespace {

// A drawable copy of surface (blended, linear filtering); empty on failure.
TextureCache::Image ToImage(SDL_Renderer* renderer, SDL_Surface* surface) {
  TextureCache::Image image;
  image.texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!image.texture) return image;
  image.w = surface->w;
  image.h = surface->h;
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  return image;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string data_dir)
    : renderer_(renderer), art_dir_(std::move(data_dir) + "/art/") {}

TextureCache::~TextureCache() {
  for (auto& [name, image] : images_)
    if (image.texture) SDL_DestroyTexture(image.texture);
}

const TextureCache::Image* TextureCache::Get(const std::string& name, int draw_w, int draw_h) {
  const Image* full = Load(name);
  if (!full || draw_w <= 0 || draw_h <= 0) return full;
  int levels = 0;
  // Halves while both sides stay at least the drawn size: 400x200 drawn at 90x45 goes to 200x100,
  // then 100x50, and stops before 50x25, so levels is 2.
  for (int w = full->w, h = full->h; w / 2 >= draw_w && h / 2 >= draw_h && w > 1 && h > 1;
       w /= 2, h /= 2)
    ++levels;
  return levels == 0 ? full : Halved(name, *full, levels);
}

const TextureCache::Image* TextureCache::Halved(const std::string& name, const Image& full,
                                                int levels) {
  const std::string key = name + "@" + std::to_string(levels);
  // A level that failed before is stored with a null texture and falls back to full. That
  // reference stays valid as the map grows, since unordered_map does not move its elements.
  if (auto it = images_.find(key); it != images_.end())
    return it->second.texture ? &it->second : &full;
  Image image;
  SDL_Surface* loaded = IMG_Load((art_dir_ + name + ".png").c_str());
  // SDL_SoftStretchLinear needs 32-bit surfaces of the same format, so the pixels are converted
  // first.
  SDL_Surface* level =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  for (int i = 0; level && i < levels; ++i) {
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, level->w / 2), std::max(1, level->h / 2), 32, SDL_PIXELFORMAT_ARGB8888);
    // Bilinear sampling at exactly half the size averages each 2x2 block.
    if (half && SDL_SoftStretchLinear(level, nullptr, half, nullptr) != 0) {
      SDL_FreeSurface(half);
      half = nullptr;
    }
    // The larger level is freed even when the stretch failed; level is then null, which ends the
    // loop and leaves image empty.
    SDL_FreeSurface(level);
    level = half;
  }
  if (level) {
    image = ToImage(renderer_, level);
    SDL_FreeSurface(level);
  }
  auto [it, added] = images_.emplace(key, image);
  return it->second.texture ? &it->second : &full;
}

const TextureCache::Image* TextureCache::Load(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = images_.find(name); it != images_.end())
    return it->second.texture ? &it->second : nullptr;

  Image image;
  const std::string path = art_dir_ + name + ".png";
  const char* problem = nullptr;
  if (SDL_Surface* surface = IMG_Load(path.c_str())) {
    image = ToImage(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!image.texture) problem = SDL_GetError();
  } else {
    problem = IMG_GetError();
  }
  if (!image.texture) {
    ++missing_;
    std::string why = problem && *problem ? problem : "cannot load it";
    if (why.find(path) == std::string::npos) why = path + ": " + why;
    std::fprintf(stderr, "image \"%s\" not drawn: %s\n", name.c_str(), why.c_str());
  }
  auto [it, added] = images_.emplace(name, image);
  return it->second.texture ? &it->second : nullptr;
}

}  // namespace gomoku
