// The shell without a window: a scene on a manual clock, the page manager
// over the game's own templates, a save over an in-memory store, and doubles
// for the system, the native host and the audio output.
//
// The templates are the shipped ones, copied into a temporary data folder
// together with stand-ins for the pages later subsystems build ("GamePage",
// "RatePage", ...), so a test can see which page a button opened.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridges/ads_sdk.h"
#include "bridges/call_android.h"
#include "persistence/game_save.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/kv_store.h"
#include "platform/scene.h"
#include "platform/system_services.h"
#include "platform/ui_template.h"
#include "shell/audio_manager.h"
#include "shell/match_setup.h"
#include "shell/online_link.h"
#include "shell/page_events.h"
#include "shell/prompt_dialog.h"
#include "shell/rate_notice.h"
#include "shell/shell_pages.h"
#include "shell/timing_tools.h"
#include "shell/ui_manager.h"
#include "shell/use_for_delay_time.h"

namespace gomoku::testing {

class FakeSystem final : public SystemServices {
 public:
  bool OpenUrl(const std::string& url, std::string* why) override {
    if (!IsWebAddress(url)) {
      if (why) *why = "not a web address";
      return false;
    }
    urls.push_back(url);
    return true;
  }
  bool NetworkReachable() const override { return network; }
  bool network = true;
  std::vector<std::string> urls;
};

class RecordingHost final : public NativeHost {
 public:
  void CallStatic(const std::string& klass, const std::string& method) override {
    calls.push_back(klass + "." + method);
  }
  std::vector<std::string> calls;
};

class RecordingAudio final : public AudioOutput {
 public:
  void PlayMusic(const std::string& name) override { music.push_back(name); }
  void SetMusicVolume(float v) override { volume = v; }
  float MusicVolume() const override { return volume; }
  void LoadEffect(int, const std::string&) override {}
  void PlayEffect(int index) override { effects.push_back(index); }
  void SetEffectVolume(int, float) override {}
  bool IsSilent() const override { return false; }
  std::vector<std::string> music;  // every track started, in order
  std::vector<int> effects;        // every effect played, in order
  float volume = 1;
};

// The online clients as far as the shell asks them.
class RecordingLink final : public OnlineLink {
 public:
  RecordingLink(bool& hall, int& relogins) : hall_(hall), relogins_(relogins) {}
  bool HallLoggedIn() const override { return hall_; }
  void ConnectHall() override {}
  void CloseLoginConnection() override {}
  void Relogin() override { ++relogins_; }
  bool RequestRandomMatch() override {
    ++matchRequests;
    return hall_ && acceptMatch;
  }
  void FrameStep() override {}
  int matchRequests = 0;
  bool acceptMatch = true;

 private:
  bool& hall_;
  int& relogins_;
};

// Pages of later subsystems: a bare page each, so that opening them shows.
inline const std::vector<std::string> kStandInPages = {
    "LevelChoose", "GamePage",   "ChallengeChoose",  "NetFriendHomePage", "RatePage",
    "PlayerPage",  "ReplayPage", "healthGameNotice", "LoginPage",         "SimulateIndoorPage"};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "gomoku-shell-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    data_ = pattern;
    fs::copy(fs::path(GOMOKU_SOURCE_DATA) / "UI", data_ / "UI", fs::copy_options::recursive);
    for (const std::string& name : kStandInPages) {
      std::ofstream(data_ / "UI" / (name + ".json")) << R"({"size": [750, 1334]})";
    }
    templates_ = std::make_unique<TemplateLibrary>(data_.string());
  }

  ~ShellTest() override {
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // Builds the manager (with any change to the services first) and starts it.
  void Boot(Vec2 screen = {540, 960}) {
    RegisterShellPages();
    ShellServices s;
    s.save = &save;
    s.clock = &clock;
    s.templates = templates_.get();
    s.system = &system;
    s.timing = &timing;
    s.screen = screen;
    s.audio = AudioManager::Instance();  // the test's own, when it made one
    s.online = &link;
    s.ads = &ads;
    if (customize) customize(s);
    RegisterRecordingStandIns();
    ui = &UIManager::Create(scene.Root(), std::move(s));
    move_numbers_ = ui->events().Subscribe<MoveNumbersChanged>(
        [this](const MoveNumbersChanged&) { ++moveNumberRedraws; });
    ui->Start();
  }

  // The match screen and the rating page, where no real page is registered,
  // record the typed arguments they are opened with.
  void RegisterRecordingStandIns() {
    if (!UIManager::HasPage("GamePage"))
      UIManager::RegisterPage("GamePage", [this](Node&, const PageContext& context) {
        const auto* setup = context.Args<MatchSetup>();
        matchSetups.push_back(setup ? *setup : MatchSetup{-1});
      });
    if (!UIManager::HasPage("RatePage"))
      UIManager::RegisterPage("RatePage", [this](Node&, const PageContext& context) {
        const auto* notice = context.Args<RateNotice>();
        rateNotices.push_back(notice ? notice->notice : -1);
      });
  }
  int Starts(int mode) const {
    return static_cast<int>(
        std::count_if(matchSetups.begin(), matchSetups.end(),
                      [mode](const MatchSetup& s) { return s.nGameMode == mode; }));
  }
  int LocalStarts() const { return Starts(kModeTwoPlayers); }
  int OnlineStarts() const { return Starts(kModeOnlineRandom); }

  // One frame: the clock moves by dt, delayed calls run, then every page.
  void Frame(double dt = 1.0 / 60) {
    clock.Advance(dt);
    host.Frame(clock.Seconds());
    scene.Update(static_cast<float>(dt));
  }
  void Run(double seconds, double dt = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += dt) Frame(dt);
  }

  // The newest open page of that name, or null.
  Node* Page(const std::string& name) const {
    auto pages = ui->OpenPages(name);
    return pages.empty() ? nullptr : pages.back();
  }
  size_t Count(const std::string& name) const { return ui->OpenPages(name).size(); }

  // Presses a button by path inside a page; fails the test when it cannot.
  void Press(Node* page, const std::string& path) {
    ASSERT_NE(page, nullptr);
    auto* button = page->FindAs<Button>(path);
    ASSERT_NE(button, nullptr) << "no button " << path;
    EXPECT_TRUE(button->Click()) << path << " is not clickable";
  }
  Label* LabelAt(Node* page, const std::string& path) const {
    return page ? page->FindAs<Label>(path) : nullptr;
  }
  std::string TextAt(Node* page, const std::string& path) const {
    Label* l = LabelAt(page, path);
    return l ? l->text : "<no label " + path + ">";
  }
  bool Shown(Node* page, const std::string& path) const {
    Node* n = page ? page->Find(path) : nullptr;
    return n && n->visible;
  }
  // The texts of the open message dialogs, oldest first.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (Node* d : ui->OpenPages("UI_PromptDialog"))
      if (auto* l = d->FindAs<Label>("bg/text_prompt")) out.push_back(l->text);
    return out;
  }

  ManualClock clock{1767225600000};  // 2026-01-01 00:00 UTC
  UseForDelayTime host{clock.Seconds()};
  std::shared_ptr<KvStore> store = KvStore::InMemory();
  GameSave save{store, clock};
  FakeSystem system;
  RecordingHost nativeHost;
  CallAndroid bridge{nativeHost, save};
  RecordingAudio audioOut;
  TimingTools timing{clock};
  Scene scene{{750, 1334}};
  UIManager* ui = nullptr;
  std::function<void(ShellServices&)> customize;

  bool hallLoggedIn = true;
  int relogins = 0;
  int moveNumberRedraws = 0;
  std::vector<int> rateNotices;         // the notice of each rating page opened
  std::vector<MatchSetup> matchSetups;  // each stand-in match screen's arguments
  RecordingLink link{hallLoggedIn, relogins};
  ADSDK ads;
  Subscription move_numbers_;

  std::filesystem::path data_;

 private:
  std::unique_ptr<TemplateLibrary> templates_;
};

}  // namespace gomoku::testing
