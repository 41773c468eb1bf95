// Text drawn with SDL2_ttf: one TTF_Font per pixel size, bold flag and
// outline, and the rendered texts kept as textures, so a page of unchanged text
// costs one table look-up per label per frame.
//
//   TextCache texts(renderer, FindCjkFont());
//   const TextCache::Text* t = texts.Get("五子棋", {.pixel_size = 40, .color = brown});
//   ... SDL_RenderCopy(renderer, t->texture, ...) ...
//   texts.EndFrame();            // once a frame: drops texts unused for a while
//
// Wrapped text breaks between any two CJK characters and between words of
// Latin text; closing punctuation does not start a line, opening punctuation
// does not end one.
//
// Sizes are output pixels: the renderer asks for the size the text has on the
// screen, so it is shaped at the resolution it is shown at. A texture has the
// style's colour, its alpha the glyphs' coverage: fade it with
// SDL_SetTextureAlphaMod. A font file that cannot be opened is reported once on
// stderr and the text draws nothing.
//
// Frame thread only; the cache must go before its renderer and before TTF_Quit.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/node.h"

namespace gomoku {

// The first CJK font installed at one of the usual system places (the WenQuanYi
// and Noto CJK packages), or empty when there is none.
std::string FindCjkFont();

struct TextStyle {
  int pixel_size = 16;
  Color color{0, 0, 0, 255};  // its alpha is not used: fade the texture instead
  bool bold = false;
  int outline = 0;               // pixels: the glyphs' outline of that thickness, not the glyphs
  int wrap_width = 0;            // pixels: the longest a line may be; 0: lines break only at '\n'
  HAlign align = HAlign::kLeft;  // of the lines within the text's box
};

class TextCache {
 public:
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // pixels
  };
  struct Stats {
    int64_t hits = 0, misses = 0;
    size_t entries = 0;
  };
  // A text not drawn for this many frames gives its texture back.
  static constexpr uint64_t kEvictAfterFrames = 300;

  TextCache(SDL_Renderer* renderer, std::string font_file);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of text in that style, made on first use; null for empty text,
  // or when the font or the texture cannot be made.
  const Text* Get(std::string_view text, const TextStyle& style);
  // The font's height above the baseline, in pixels (0 without a font).
  int Ascent(int pixel_size, bool bold);

  // Ends a frame: texts not asked for in the last kEvictAfterFrames frames go.
  void EndFrame();

  Stats stats() const { return {hits_, misses_, texts_.size()}; }
  void ResetStats() { hits_ = misses_ = 0; }

 private:
  struct Key {
    std::string text;
    int pixel_size, outline, wrap_width;
    uint32_t rgb;
    uint8_t align;
    bool bold;
  };
  struct KeyView {
    std::string_view text;
    int pixel_size, outline, wrap_width;
    uint32_t rgb;
    uint8_t align;
    bool bold;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(View(k)); }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const;
    bool operator()(const Key& a, const Key& b) const { return (*this)(View(a), View(b)); }
    bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, View(b)); }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(View(a), b); }
  };
  struct Entry {
    Text text;
    uint64_t last_used = 0;
  };
  static KeyView View(const Key& k) {
    return {k.text, k.pixel_size, k.outline, k.wrap_width, k.rgb, k.align, k.bold};
  }

  TTF_Font* Font(int pixel_size, bool bold, int outline);
  Text Render(const Key& key);

  SDL_Renderer* renderer_;
  std::string font_file_;
  bool font_failed_ = false;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::unordered_map<Key, Entry, KeyHash, KeyEqual> texts_;
  uint64_t frame_ = 0;
  int64_t hits_ = 0, misses_ = 0;
};

}  // namespace gomoku
