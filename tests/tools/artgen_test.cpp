/*
 * Runs the asset writer into a temporary folder and compares the result with a table kept by hand.
 * Each file is decoded again through SDL, so what is judged is the content and not just its
 * presence: pictures by size, coverage and contrast, sounds by format, length, loudness and how
 * they end. The table, the writer's own listing and the files on disk must agree, so a new asset
 * needs a row here as well. A second test covers an output folder that cannot be created.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tests/persistence/temp_dir.h"
#include "tools/artgen/assets.h"

namespace gomoku {
namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// What a written picture holds, read back through SDL2_image.
struct PictureFacts {
  bool loaded = false;
  int width = 0;
  int height = 0;
  double drawn = 0.0;  // share of pixels that are not fully clear
  // Brightest minus darkest pixel, 0..255, with the picture laid on mid grey:
  // 0 for a picture that is all clear or all one colour.
  int brightness_span = 0;
};

// If loading or converting fails, loaded stays false and the other fields keep their zeros, so
// callers check loaded first.
PictureFacts ReadPicture(const std::string& path) {
  PictureFacts facts;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return facts;
  // In RGBA32 the bytes of a pixel lie in the order R, G, B, A on any machine, which the indexing
  // below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return facts;
  facts.loaded = true;
  facts.width = rgba->w;
  facts.height = rgba->h;
  int lo = 255;
  int hi = 0;
  long drawn = 0;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are pitch bytes apart, which can be more than width times 4.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const uint8_t* px = row + x * 4;
      if (px[3] != 0) ++drawn;
      // Despite its name, on_grey is the pixel's own brightness, weighted 3:6:1 for red, green and
      // blue. The grey comes in on the next line, in proportion to the transparency: opaque white
      // gives 255, white at alpha 128 gives 191, and a fully clear pixel gives 128 whatever colour
      // it hides.
      const int on_grey = (px[0] * 3 + px[1] * 6 + px[2]) / 10;
      const int luma = (on_grey * px[3] + 128 * (255 - px[3])) / 255;
      lo = std::min(lo, luma);
      hi = std::max(hi, luma);
    }
  }
  facts.drawn = static_cast<double>(drawn) / (static_cast<double>(rgba->w) * rgba->h);
  facts.brightness_span = hi - lo;
  SDL_FreeSurface(rgba);
  return facts;
}

// What a written sound holds, read back through SDL's WAV loader.
struct SoundFacts {
  bool loaded = false;
  SDL_AudioFormat format = 0;
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
};

// Copies the sample bytes as they are, without converting them. They are meaningful only for
// 16-bit data in the machine's byte order, so the caller also checks format.
SoundFacts ReadSound(const std::string& path) {
  SoundFacts facts;
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(path.c_str(), &wav, &data, &bytes) == nullptr) return facts;
  facts.loaded = true;
  facts.format = wav.format;
  facts.channels = wav.channels;
  facts.rate = wav.freq;
  // The division drops an odd last byte, and the copy below uses the rounded size, so it stays
  // inside both buffers.
  facts.samples.resize(bytes / sizeof(int16_t));
  std::copy_n(data, facts.samples.size() * sizeof(int16_t),
              reinterpret_cast<Uint8*>(facts.samples.data()));
  // SDL allocated the buffer and has to free it; samples holds its own copy.
  SDL_FreeWAV(data);
  return facts;
}

// Root mean square on a scale where full volume is 1: a constant 16384 gives 0.5. An empty sound
// gives 0 instead of dividing by zero.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0.0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// The largest jump between neighbouring samples, or 0 for fewer than two. The subtraction is done
// in int, so even -32768 to 32767 gives 65535 without overflow.
int LargestStep(const std::vector<int16_t>& s) {
  int step = 0;
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

// Every file the game loads, with the size it is drawn for or the length it
// should play.
struct Expected {
  // Relative to the output folder, in the same form as the listing's paths.
  const char* path;
  // Also tells the two kinds apart: a width above 0 marks a picture, and sounds leave it at 0.
  int width = 0;  // pictures
  int height = 0;
  float min_seconds = 0.0f;  // sounds
  float max_seconds = 0.0f;
  // Looping music may use the lower sample rate and is checked at its seam instead of for a quiet
  // end.
  bool loops = false;
};

// Makes one row for each name, all of the same size; the sound fields keep their defaults.
std::vector<Expected> Pictures(std::initializer_list<const char*> names, int width, int height) {
  std::vector<Expected> rows;
  for (const char* name : names) rows.push_back({name, width, height});
  return rows;
}

// Written out by hand and not taken from ListAssets, so that a file missing from the listing is
// noticed.
std::vector<Expected> ExpectedFiles() {
  std::vector<Expected> all;
  auto add = [&](std::vector<Expected> rows) { all.insert(all.end(), rows.begin(), rows.end()); };
  add(Pictures({"art/panel.png"}, 128, 128));
  add(Pictures({"art/panel_title.png"}, 128, 96));
  add(Pictures({"art/btn_primary.png", "art/btn_primary_pressed.png", "art/btn_secondary.png",
                "art/btn_secondary_pressed.png", "art/btn_green.png", "art/btn_green_pressed.png",
                "art/btn_gold.png", "art/btn_gold_pressed.png", "art/btn_disabled.png",
                "art/tab_on.png", "art/tab_off.png", "art/input_bg.png", "art/row_bg.png"},
               96, 96));
  add(Pictures({"art/pill.png"}, 96, 64));
  add(Pictures({"art/bg_home.png", "art/bg_plain.png"}, 750, 1334));
  add(Pictures({"art/logo_stones.png"}, 360, 160));
  add(Pictures({"art/board_0.png", "art/board_1.png", "art/board_2.png", "art/board_3.png"}, 720,
               720));
  add(Pictures({"art/head_0.png", "art/head_1.png", "art/head_2.png", "art/head_3.png"}, 160, 160));
  add(Pictures({"art/mode_ai.png", "art/mode_online.png", "art/mode_friend.png", "art/mode_two.png",
                "art/mode_challenge.png", "art/mode_parlour.png", "art/prop_undo.png",
                "art/prop_hint.png", "art/gold_pack.png"},
               128, 128));
  add(Pictures({"art/stone_black.png",  "art/stone_white.png", "art/icon_setting.png",
                "art/icon_replay.png",  "art/icon_rule.png",   "art/icon_shop.png",
                "art/icon_notice.png",  "art/icon_menu.png",   "art/icon_close.png",
                "art/icon_back.png",    "art/icon_more.png",   "art/icon_undo.png",
                "art/icon_hint.png",    "art/icon_video.png",  "art/icon_music.png",
                "art/icon_sound.png",   "art/icon_check.png",  "art/icon_service.png",
                "art/icon_privacy.png", "art/icon_logout.png", "art/icon_close_round.png",
                "art/icon_gold.png",    "art/icon_lock.png"},
               96, 96));
  add(Pictures({"art/mark_new.png"}, 64, 64));
  add(Pictures({"art/switch_off.png", "art/switch_on.png"}, 120, 64));
  add(Pictures({"art/gomoku.png"}, 256, 256));
  add(Pictures({"art/result_win.png", "art/result_lose.png"}, 420, 210));
  add(Pictures({"art/forbid_0.png", "art/forbid_1.png", "art/forbid_2.png", "art/forbid_3.png",
                "art/score_rule_0.png", "art/score_rule_1.png", "art/score_rule_2.png"},
               560, 460));
  // The two zeros are the unused picture size; then come the shortest and longest length in
  // seconds, and whether the sound loops.
  add({{"sound/btn_click.wav", 0, 0, 0.04f, 0.08f},
       {"sound/put_chess.wav", 0, 0, 0.1f, 0.2f},
       {"sound/game_win.wav", 0, 0, 1.1f, 1.5f},
       {"sound/game_lose.wav", 0, 0, 1.1f, 1.5f},
       {"sound/game_draw.wav", 0, 0, 0.8f, 1.2f},
       {"sound/get_gold.wav", 0, 0, 0.4f, 0.6f},
       {"sound/sound_bgm.wav", 0, 0, 24.0f, 32.0f, true},
       {"sound/simulate_bgm.wav", 0, 0, 20.0f, 28.0f, true}});
  return all;
}

TEST(Artgen, WritesEveryFileTheGameLoads) {
  TempDir dir;
  std::string why;
  ASSERT_TRUE(WriteAssets(dir.path().string(), why)) << why;

  // The listing names exactly these files, with the same sizes.
  std::map<std::string, Asset> listed;
  // emplace refuses a path that is already there, so a file listed twice fails here.
  for (const Asset& a : ListAssets()) EXPECT_TRUE(listed.emplace(a.path, a).second) << a.path;
  const std::vector<Expected> expected = ExpectedFiles();
  // Equal counts, together with the lookup of every expected path below, leave no room for a
  // listed file that the table lacks.
  EXPECT_EQ(listed.size(), expected.size());

  uintmax_t sound_bytes = 0;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.path);
    const auto it = listed.find(e.path);
    // This has to stop the test, because the next line reads through the iterator.
    ASSERT_NE(it, listed.end()) << "not in the listing";
    const Asset& a = it->second;
    const std::string path = (dir.path() / e.path).string();
    ASSERT_TRUE(fs::is_regular_file(path));
    if (e.width > 0) {
      EXPECT_EQ(a.width, e.width);
      EXPECT_EQ(a.height, e.height);
      const PictureFacts p = ReadPicture(path);
      ASSERT_TRUE(p.loaded) << IMG_GetError();
      EXPECT_EQ(p.width, e.width);
      EXPECT_EQ(p.height, e.height);
      // More than 2% of the pixels must not be fully clear. The contrast check after it catches a
      // picture that is filled but shows nothing.
      EXPECT_GT(p.drawn, 0.02) << "next to nothing drawn";
      EXPECT_GT(p.brightness_span, 40) << "one flat colour";
      continue;
    }
    sound_bytes += fs::file_size(path);
    const SoundFacts s = ReadSound(path);
    ASSERT_TRUE(s.loaded) << SDL_GetError();
    ASSERT_FALSE(s.samples.empty());
    EXPECT_EQ(s.format, AUDIO_S16LSB);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.rate, a.sample_rate);
    // One-shot effects must be at 44100 Hz; only loops may use half that rate.
    EXPECT_TRUE(s.rate == 44100 || (e.loops && s.rate == 22050)) << s.rate;
    // Samples divided by rate gives seconds only because the sound has a single channel.
    const double seconds = static_cast<double>(s.samples.size()) / s.rate;
    EXPECT_GE(seconds, e.min_seconds);
    EXPECT_LE(seconds, e.max_seconds);
    EXPECT_NEAR(seconds, a.seconds, 0.01) << "the listing gives another length";
    EXPECT_GT(Rms(s.samples), 0.02) << "silent";
    if (e.loops) {
      // The step from the last sample round to the first is no bigger than
      // the steps inside the music: no click at the seam.
      EXPECT_LE(std::abs(s.samples.back() - s.samples.front()), LargestStep(s.samples));
    } else {
      // An effect dies away to silence, so it never ends on a click.
      EXPECT_LT(std::abs(s.samples.back()), 64);
    }
  }
  // Even the longest lengths allowed above, about 65 seconds in all at 44100 Hz and two bytes a
  // sample, come to some 5.7 million bytes, which fits.
  EXPECT_LT(sound_bytes, 8u * 1024 * 1024);

  // Nothing else is left behind (no half-written files either).
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // The art and sound folders turn up in the walk too, but the listing names only files.
    if (!entry.is_regular_file()) continue;
    EXPECT_TRUE(listed.count(fs::relative(entry.path(), dir.path()).string()))
        << "unlisted file " << entry.path();
  }
}

TEST(Artgen, AFileInTheWayOfAnOutputFolderIsReportedAndKept) {
  TempDir dir;
  // A file named like the art folder must not be replaced by one.
  const std::string blocker = dir.File("art");
  WriteBytes(blocker, "not a folder");
  std::string why;
  // The writer has to fail, put the blocking path in the message so the user can find it, and
  // leave the file's bytes as they were.
  EXPECT_FALSE(WriteAssets(dir.path().string(), why));
  EXPECT_NE(why.find(blocker), std::string::npos) << why;
  EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

}  // namespace
}  // namespace gomoku
