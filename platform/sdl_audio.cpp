/*
 * Plays music and effects through SDL_mixer, with decoded files cached by name until the object
 * goes. Open brings up SDL audio, the device and the channels before it creates the object, and
 * the destructor takes them down again. An effect player's index is also its mixer channel number,
 * so LoadEffect, PlayEffect and SetEffectVolume for one index all act on the same channel.
 */
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace gomoku {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
// Mixer channels: one per effect player, and a few spare.
constexpr int kMixChannels = 8;

// Maps 0..1 to the mixer's integer range: 0.5 becomes 64 of 128, and values outside 0..1 are
// clamped first.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Tells a missing file from one the mixer could not load. When neither format exists, the path
// shown is the .wav one, PathOf's fallback.
void Report(const char* what, const std::string& name, const std::string& path) {
  std::error_code ec;
  const char* why = std::filesystem::is_regular_file(path, ec) ? Mix_GetError() : "no such file";
  std::fprintf(stderr, "%s \"%s\" not played: %s: %s\n", what, name.c_str(), path.c_str(), why);
}

bool ValidPlayer(int index) { return index >= 0 && index < AudioOutput::kEffectPlayers; }

}  // namespace

std::unique_ptr<AudioOutput> SdlAudio::Open(std::string data_dir, std::string* problem) {
  auto silent = [problem](std::string why) -> std::unique_ptr<AudioOutput> {
    if (problem) *problem = std::move(why);
    return std::make_unique<SilentAudio>();
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return silent(std::string("no sound: cannot start SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkFrames) != 0) {
    std::string why = std::string("no sound: cannot open the audio device: ") + Mix_GetError();
    // Undoes the SDL_InitSubSystem above, since no SdlAudio will exist whose destructor could do
    // it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(std::move(why));
  }
  Mix_Init(MIX_INIT_OGG);  // when it fails only .ogg files do not load
  Mix_AllocateChannels(kMixChannels);
  // Channels of the effect players are never picked for a sound played on "any channel".
  Mix_ReserveChannels(kEffectPlayers);
  auto audio = std::unique_ptr<SdlAudio>(new SdlAudio(std::move(data_dir)));
  Mix_VolumeMusic(MixVolume(audio->music_volume_));
  for (int i = 0; i < kEffectPlayers; ++i) Mix_Volume(i, MIX_MAX_VOLUME);
  return audio;
}

SdlAudio::~SdlAudio() {
  // Playback stops before the sounds are freed, and they are freed before the mixer that loaded
  // them closes.
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [name, music] : music_)
    if (music) Mix_FreeMusic(music);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudio::PathOf(const std::string& name) const {
  const std::string base = data_dir_ + "/" + name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(base + ".ogg", ec)) return base + ".ogg";
  return base + ".wav";
}

void SdlAudio::PlayMusic(const std::string& name) {
  auto it = music_.find(name);
  if (it == music_.end()) {
    const std::string path = PathOf(name);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) Report("music", name, path);
    // A failed load is stored as null, so later calls find the entry and neither read the file nor
    // report it again.
    it = music_.emplace(name, music).first;
  }
  if (!it->second) {
    Mix_HaltMusic();  // the new track is silence, not the old one going on
    return;
  }
  // -1 loops the track without end. Asking for the track already playing starts it over.
  Mix_PlayMusic(it->second, -1);
  Mix_VolumeMusic(MixVolume(music_volume_));
}

void SdlAudio::SetMusicVolume(float volume) {
  music_volume_ = std::clamp(volume, 0.0f, 1.0f);
  Mix_VolumeMusic(MixVolume(music_volume_));
}

void SdlAudio::LoadEffect(int index, const std::string& name) {
  if (!ValidPlayer(index)) return;
  auto it = chunks_.find(name);
  if (it == chunks_.end()) {
    const std::string path = PathOf(name);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Report("sound", name, path);
    it = chunks_.emplace(name, chunk).first;
  }
  // A new sound cuts off the player's old one, while loading the same name again lets it play on.
  if (players_[index].chunk && players_[index].chunk != it->second) Mix_HaltChannel(index);
  players_[index].chunk = it->second;
}

void SdlAudio::PlayEffect(int index) {
  if (!ValidPlayer(index) || !players_[index].chunk) return;
  // On its own channel: a sound still playing there is cut and starts over.
  Mix_Volume(index, MixVolume(players_[index].volume));
  Mix_PlayChannel(index, players_[index].chunk, 0);
}

void SdlAudio::SetEffectVolume(int index, float volume) {
  if (!ValidPlayer(index)) return;
  // Kept for later PlayEffect calls, and set on the channel at once so a sound already playing
  // changes too.
  players_[index].volume = std::clamp(volume, 0.0f, 1.0f);
  Mix_Volume(index, MixVolume(players_[index].volume));
}

}  // namespace gomoku
