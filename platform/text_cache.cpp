#include "platform/text_cache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace gomoku {

namespace {

// Beyond this a text would be a texture larger than any screen.
constexpr int kMaxPixelSize = 512;
// How often EndFrame looks for texts to drop.
constexpr uint64_t kSweepEveryFrames = 30;

int ToTtfAlign(HAlign align) {
  switch (align) {
    case HAlign::kCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case HAlign::kRight: return TTF_WRAPPED_ALIGN_RIGHT;
    case HAlign::kLeft: break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// The character at text[i], advancing i past it (a broken sequence is one
// character of its own).
char32_t NextChar(std::string_view text, size_t& i) {
  const auto c = static_cast<unsigned char>(text[i++]);
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
  for (; more > 0 && i < text.size() && (text[i] & 0xC0) == 0x80; --more)
    cp = cp << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
  return cp;
}

// Closing punctuation does not start a line, opening punctuation does not end one.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。、！？：；）】》」』’”〉〕…·～%,.!?:;)]}";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（【《「『‘“〈〔([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// Letters of scripts written with spaces between words (CJK text breaks
// between any two characters).
bool InWord(char32_t c) { return c < 0x2E80 && c != ' ' && c != '\t'; }

// Breaks one paragraph (no '\n' in it) into lines of at most width pixels,
// appending them to out separated by '\n'. A word of Latin letters moves down
// whole when its line has room before it; a closing punctuation mark takes the
// character before it down rather than start a line.
void BreakParagraph(TTF_Font* font, std::string_view paragraph, int width, std::string& out) {
  std::string rest(paragraph);
  std::vector<size_t> starts;
  std::vector<char32_t> chars;
  while (!rest.empty()) {
    int extent = 0, fit = 0;
    if (TTF_MeasureUTF8(font, rest.c_str(), width, &extent, &fit) != 0) break;
    starts.clear();
    chars.clear();
    for (size_t i = 0; i < rest.size();) {
      starts.push_back(i);
      chars.push_back(NextChar(rest, i));
    }
    if (static_cast<size_t>(fit) >= chars.size()) break;
    size_t cut = std::max(fit, 1);
    if (InWord(chars[cut - 1]) && InWord(chars[cut])) {
      size_t k = cut;
      while (k > 0 && InWord(chars[k - 1])) --k;
      if (k > 0) cut = k;
    }
    for (int tries = 0; tries < 3 && cut > 1; ++tries) {
      if (!NoLineStart(chars[cut]) && !NoLineEnd(chars[cut - 1])) break;
      --cut;
    }
    size_t end = starts[cut], next = end;
    while (end > 0 && rest[end - 1] == ' ') --end;
    while (next < rest.size() && rest[next] == ' ') ++next;
    out.append(rest, 0, end);
    out += '\n';
    rest.erase(0, next);
  }
  out += rest;
}

}  // namespace

std::string FindCjkFont() {
  static constexpr const char* kCandidates[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
  };
  std::error_code ec;
  for (const char* path : kCandidates)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](uint64_t v) {
    h ^= std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  };
  mix(static_cast<uint64_t>(k.pixel_size) << 32 | static_cast<uint32_t>(k.wrap_width));
  mix(static_cast<uint64_t>(k.rgb) << 32 | static_cast<uint64_t>(k.outline) << 8 |
      static_cast<uint64_t>(k.align) << 1 | (k.bold ? 1 : 0));
  return h;
}

bool TextCache::KeyEqual::operator()(const KeyView& a, const KeyView& b) const {
  return a.pixel_size == b.pixel_size && a.outline == b.outline && a.wrap_width == b.wrap_width &&
         a.rgb == b.rgb && a.align == b.align && a.bold == b.bold && a.text == b.text;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string font_file)
    : renderer_(renderer), font_file_(std::move(font_file)) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.text.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixel_size, bool bold, int outline) {
  if (font_failed_) return nullptr;
  const auto key = std::make_tuple(pixel_size, bold, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // At SDL_ttf's 72 dpi a point is a pixel.
  TTF_Font* font = font_file_.empty() ? nullptr : TTF_OpenFont(font_file_.c_str(), pixel_size);
  if (!font) {
    font_failed_ = true;
    std::fprintf(stderr, "text not drawn: font \"%s\": %s\n", font_file_.c_str(),
                 font_file_.empty() ? "no font file given" : TTF_GetError());
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(key, font);
  return font;
}

int TextCache::Ascent(int pixel_size, bool bold) {
  TTF_Font* font = Font(std::clamp(pixel_size, 1, kMaxPixelSize), bold, 0);
  return font ? TTF_FontAscent(font) : 0;
}

TextCache::Text TextCache::Render(const Key& key) {
  Text text;
  TTF_Font* font = Font(key.pixel_size, key.bold, key.outline);
  if (!font) return text;
  const SDL_Color color{static_cast<uint8_t>(key.rgb >> 16), static_cast<uint8_t>(key.rgb >> 8),
                        static_cast<uint8_t>(key.rgb), 255};
  SDL_Surface* surface = nullptr;
  if (key.wrap_width > 0) {
    // Lines are broken here, measured without the outline, so an outline
    // breaks where its glyphs do; SDL_ttf then only breaks at the '\n's.
    TTF_Font* plain = key.outline > 0 ? Font(key.pixel_size, key.bold, 0) : font;
    std::string lines;
    size_t from = 0;
    for (size_t nl; (nl = key.text.find('\n', from)) != std::string::npos; from = nl + 1) {
      BreakParagraph(plain, std::string_view(key.text).substr(from, nl - from), key.wrap_width,
                     lines);
      lines += '\n';
    }
    BreakParagraph(plain, std::string_view(key.text).substr(from), key.wrap_width, lines);
    TTF_SetFontWrappedAlign(font, key.align);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), color, 0);
  } else if (key.text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, key.align);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), color, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), color);
  }
  if (!surface) return text;  // only blanks, or a glyph set the font cannot shape
  text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  text.w = surface->w;
  text.h = surface->h;
  SDL_FreeSurface(surface);
  if (text.texture) {
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(text.texture, SDL_ScaleModeLinear);
  }
  return text;
}

const TextCache::Text* TextCache::Get(std::string_view text, const TextStyle& style) {
  if (text.empty()) return nullptr;
  const KeyView view{text,
                     std::clamp(style.pixel_size, 1, kMaxPixelSize),
                     std::max(0, style.outline),
                     std::max(0, style.wrap_width),
                     static_cast<uint32_t>(style.color.r) << 16 |
                         static_cast<uint32_t>(style.color.g) << 8 | style.color.b,
                     static_cast<uint8_t>(ToTtfAlign(style.align)),
                     style.bold};
  auto it = texts_.find(view);
  if (it != texts_.end()) {
    ++hits_;
  } else {
    ++misses_;
    Key key{std::string(text), view.pixel_size, view.outline, view.wrap_width,
            view.rgb,          view.align,      view.bold};
    // A text that cannot be drawn is kept too, so it is not tried every frame.
    Entry entry{Render(key), frame_};
    it = texts_.emplace(std::move(key), entry).first;
  }
  it->second.last_used = frame_;
  return it->second.text.texture ? &it->second.text : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEveryFrames != 0) return;
  std::erase_if(texts_, [this](const auto& item) {
    if (frame_ - item.second.last_used <= kEvictAfterFrames) return false;
    if (item.second.text.texture) SDL_DestroyTexture(item.second.text.texture);
    return true;
  });
}

}  // namespace gomoku
