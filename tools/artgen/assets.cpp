/*
 * Turns the picture and sound catalogues into either a list of descriptions or the files
 * themselves. ListAssets only copies descriptions, while WriteAssets makes the folders, builds one
 * job a file and shares the jobs among threads through an atomic index. Failures travel back as
 * text, one slot a job, and are read once all threads have joined.
 */
#include "tools/artgen/assets.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "tools/artgen/art.h"
#include "tools/artgen/png_file.h"
#include "tools/artgen/raster.h"
#include "tools/artgen/sounds.h"
#include "tools/artgen/wav.h"

namespace gomoku {

namespace {

namespace fs = std::filesystem;

constexpr const char* kArtFolder = "art";
constexpr const char* kSoundFolder = "sound";
constexpr unsigned kMaxWorkers = 8;

bool MakeFolder(const fs::path& folder, std::string& why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The return value of create_directories is also false for a folder that already exists, so ec
  // and the directory check decide instead.
  if (ec || !fs::is_directory(folder)) {
    why = "cannot make the folder " + folder.string() + ": " +
          (ec ? ec.message() : "a file of that name is in the way");
    return false;
  }
  return true;
}

// Runs write on a temporary name beside target, then renames it into place.
template <typename Write>
bool WriteInPlace(const fs::path& target, std::string& why, Write write) {
  const fs::path part = target.string() + ".part";
  // write must set the message itself; only the rename failure is worded here.
  if (!write(part.string())) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
  }
  std::error_code ec;
  fs::rename(part, target, ec);
  if (ec) {
    // The message is built first, because the remove below overwrites ec.
    why = "cannot move " + part.string() + " to " + target.string() + ": " + ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace

// Fields that belong to the other kind keep their defaults, so a sound has width 0.
std::vector<Asset> ListAssets() {
  std::vector<Asset> assets;
  for (const Picture& p : Pictures()) {
    Asset a;
    a.path = std::string(kArtFolder) + "/" + p.file;
    a.kind = Asset::Kind::kPicture;
    a.width = p.width;
    a.height = p.height;
    a.what = p.what;
    assets.push_back(a);
  }
  for (const SoundClip& s : Sounds()) {
    Asset a;
    a.path = std::string(kSoundFolder) + "/" + s.file;
    a.kind = Asset::Kind::kSound;
    a.sample_rate = s.sample_rate;
    a.seconds = s.seconds;
    a.loops = s.loops;
    a.what = s.what;
    assets.push_back(a);
  }
  return assets;
}

bool WriteAssets(const std::string& out_dir, std::string& why) {
  if (out_dir.empty()) {
    why = "no output folder given";
    return false;
  }
  const fs::path root(out_dir);
  if (!MakeFolder(root / kArtFolder, why) || !MakeFolder(root / kSoundFolder, why)) return false;

  // One job a file. Each is drawn from its own seeds, so running them side by
  // side changes nothing in what is written.
  std::vector<std::function<bool(std::string&)>> jobs;
  // The jobs hold references to the catalogue entries and to root, which must stay alive until the
  // threads are joined.
  for (const Picture& p : Pictures()) {
    jobs.push_back([&p, &root](std::string& error) {
      Canvas canvas(p.width, p.height);
      p.draw(canvas);
      return WriteInPlace(root / kArtFolder / p.file, error,
                          [&](const std::string& path) { return SavePng(canvas, path, error); });
    });
  }
  for (const SoundClip& s : Sounds()) {
    jobs.push_back([&s, &root](std::string& error) {
      const std::vector<float> samples = s.make();
      return WriteInPlace(root / kSoundFolder / s.file, error, [&](const std::string& path) {
        return WriteWav(path, samples, s.sample_rate, error);
      });
    });
  }

  std::vector<std::string> errors(jobs.size());
  // char and not bool: vector<bool> packs its elements into shared words, so threads writing
  // neighbouring entries would race.
  std::vector<char> done(jobs.size(), 0);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // next++ hands out each index once. After a failure no new job starts, but those already
    // running finish.
    for (size_t i = next++; i < jobs.size() && !failed; i = next++) {
      done[i] = 1;
      if (!jobs[i](errors[i])) failed = true;
    }
  };
  // hardware_concurrency may return 0 when unknown: 0 becomes 1, 4 stays 4 and 32 becomes 8.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread works too.
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  // Reports the failure earliest in job order, which need not be the first to happen.
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (done[i] && !errors[i].empty()) {
      why = errors[i];
      return false;
    }
  }
  return true;
}

}  // namespace gomoku
