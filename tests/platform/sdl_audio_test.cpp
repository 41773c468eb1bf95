// SDL_mixer output on SDL's dummy audio driver, and without a usable device.
#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/persistence/temp_dir.h"

namespace gomoku {
namespace {

using testing_support::TempDir;

// A mono 16-bit PCM WAV file of a sine tone.
void WriteTone(const std::string& path, double seconds) {
  constexpr int kRate = 22050;
  // Two seconds give 44100 frames, and at two bytes each 88200 bytes of samples.
  const auto frames = static_cast<uint32_t>(seconds * kRate);
  std::vector<int16_t> samples(frames);
  for (uint32_t i = 0; i < frames; ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the integer's bytes as they lie in memory, which matches WAV's
  // little-endian fields on a little-endian host.
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t data_bytes = frames * 2;
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
  // count along with the samples.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, then bytes per frame, then bits per sample; all three must agree with mono
  // 16-bit data.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), data_bytes);
}

TEST(SdlAudio, WithoutADeviceIsSilentAndSaysWhy) {
  // SDL reads this variable when its audio starts, so it has to be set before Open.
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  std::string problem;
  auto audio = SdlAudio::Open("nowhere", &problem);
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->IsSilent());
  EXPECT_NE(problem.find("no sound"), std::string::npos) << problem;
  // Everything still works, doing nothing.
  audio->LoadEffect(0, "sound/click");
  audio->PlayEffect(0);
  audio->PlayMusic("sound/sound_bgm");
  audio->SetMusicVolume(0.5f);
  // The volume is remembered even with no device to apply it to.
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.5f);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SdlAudio, PlaysMusicAndEffectsOnTheirOwnPlayers) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "sound");
  // Both tones are long enough to be still sounding when the checks below ask what is playing.
  WriteTone(dir.File("sound/click.wav"), 2.0);
  WriteTone(dir.File("sound/tune.wav"), 2.0);
  std::string problem;
  auto audio = SdlAudio::Open(dir.path().string(), &problem);
  ASSERT_FALSE(audio->IsSilent()) << problem;

  audio->PlayMusic("sound/tune");
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio->SetMusicVolume(0.25f);
  // Passing -1 only reads the volume: a quarter of SDL_mixer's maximum of 128 is 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  // At volume 0 the track goes on.
  audio->SetMusicVolume(0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);

  audio->LoadEffect(2, "sound/click");
  audio->SetEffectVolume(2, 0.5f);
  audio->PlayEffect(2);
  // The player's number is also its mixer channel, so player 2 is looked up as channel 2.
  EXPECT_EQ(Mix_Playing(2), 1);
  EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Playing(3), 0);
  audio->PlayEffect(2);  // restarts on its own channel, takes no other
  EXPECT_EQ(Mix_Playing(-1), 1);

  // Sounds that are not there, and players that are not there, play nothing.
  audio->LoadEffect(3, "sound/missing");
  audio->PlayEffect(3);
  EXPECT_EQ(Mix_Playing(3), 0);
  // kEffectPlayers is one past the last valid player, and -1 is one before the first.
  audio->LoadEffect(AudioOutput::kEffectPlayers, "sound/click");
  audio->PlayEffect(-1);
  audio->PlayEffect(AudioOutput::kEffectPlayers);
  // The one channel still counted is the click on player 2.
  EXPECT_EQ(Mix_Playing(-1), 1);
  // Asking for a track that cannot be found also ends the one that was playing.
  audio->PlayMusic("sound/missing");
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // Destroying the output must shut SDL's audio down again, not just stop the sounds.
  audio.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace gomoku
