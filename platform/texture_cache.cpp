#include "platform/texture_cache.h"

#include <SDL_image.h>

#include <cstdio>

namespace gomoku {

TextureCache::TextureCache(SDL_Renderer* renderer, std::string data_dir)
    : renderer_(renderer), art_dir_(std::move(data_dir) + "/art/") {}

TextureCache::~TextureCache() {
  for (auto& [name, image] : images_)
    if (image.texture) SDL_DestroyTexture(image.texture);
}

const TextureCache::Image* TextureCache::Get(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = images_.find(name); it != images_.end())
    return it->second.texture ? &it->second : nullptr;

  Image image;
  const std::string path = art_dir_ + name + ".png";
  const char* problem = nullptr;
  if (SDL_Surface* surface = IMG_Load(path.c_str())) {
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.w = surface->w;
    image.h = surface->h;
    SDL_FreeSurface(surface);
    if (!image.texture) problem = SDL_GetError();
  } else {
    problem = IMG_GetError();
  }
  if (image.texture) {
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  } else {
    ++missing_;
    std::string why = problem && *problem ? problem : "cannot load it";
    if (why.find(path) == std::string::npos) why = path + ": " + why;
    std::fprintf(stderr, "image \"%s\" not drawn: %s\n", name.c_str(), why.c_str());
  }
  auto [it, added] = images_.emplace(name, image);
  return it->second.texture ? &it->second : nullptr;
}

}  // namespace gomoku
