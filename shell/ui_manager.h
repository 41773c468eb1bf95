// UIManager: opens pages by name on two drawing layers, shows the common
// message dialog, and starts the app.
//
//   UIManager& ui = UIManager::Create(scene.Root(), services);  // becomes Instance
//   ui.Start();                        // sizing, daily counters, the first page
//   Node* page = ui.GetUI("SettingPage");   // null when there is no template
//   ui.showMessage("金币不够", 0, nullptr, nullptr, 0, true);
//
// A page's code registers a factory under its template name
// (UIManager::RegisterPage), so a page opens another by name without knowing
// its class; the factory gets the page's context (shell/page_context.h), so
// the page receives its arguments and services as it is built. A name with a
// template but no factory opens as a bare page.
// The page layer is the manager's own node; the pop-up layer, drawn above it,
// is its sibling "PopCanvas". Each GetUI makes a new instance on top of its
// layer; a page closes by destroying itself.
// Frame thread only.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/game_save.h"
#include "platform/app_settings.h"
#include "platform/clock.h"
#include "platform/node.h"
#include "platform/system_services.h"
#include "platform/ui_template.h"
#include "shell/delay_owner.h"
#include "shell/online_link.h"
#include "shell/page_context.h"
#include "shell/page_events.h"
#include "shell/timing_tools.h"

namespace gomoku {

class AudioManager;
class ADSDK;

// What pages reach outside themselves, given to the manager by the app. The
// pages' own news travels on the manager's events (shell/page_events.h).
struct ShellServices {
  GameSave* save = nullptr;
  const Clock* clock = nullptr;
  TemplateLibrary* templates = nullptr;
  SystemServices* system = nullptr;
  TimingTools* timing = nullptr;
  AudioManager* audio = nullptr;  // null: no sound
  OnlineLink* online = nullptr;   // null: nothing online (OfflineLink)
  const ADSDK* ads = nullptr;     // null: no store rating
  AppSettings settings;
  Vec2 screen{540, 960};  // the window's size in pixels
};

class UIManager : public Behaviour {
 public:
  using PageFactory = std::function<void(Node& page, const PageContext& context)>;

  // The design canvas, in layout units.
  static constexpr float kCanvasWidth = 750;
  static constexpr float kCanvasHeight = 1334;

  // Registers the code of the page named name (replacing any earlier one).
  static void RegisterPage(const std::string& name, PageFactory factory);
  static bool HasPage(const std::string& name);

  // Makes the page layer and the pop-up layer under root and the manager on
  // the page layer. The first manager made becomes Instance.
  static UIManager& Create(Node& root, ShellServices services);
  explicit UIManager(ShellServices services);
  ~UIManager() override;
  static UIManager* Instance();

  ShellServices& services() { return services_; }
  GameSave& save() { return *services_.save; }
  PageEvents& events() { return events_; }
  OnlineLink& online();
  // Whether the ads facade allows a store-rating prompt.
  bool AllowRating() const;

  // Start-up: tablet and tall-screen flags, rate limits, the daily counters,
  // the first page, and the native login 2.5 s later.
  void Start();
  // The window changed size (pixels): the flags follow its shape.
  void SetScreenSize(Vec2 screen);

  // Builds the page named name on layer nCanvas (1: pop-ups) with the
  // opener's typed arguments (none: the page's defaults).
  Node* LoadUI(std::string_view name, int nCanvas = 0, std::any args = {});
  Node* GetUI(std::string_view name, int nCanvas = 0, std::any args = {});
  // The code of the newest open page of that name, when it is a T.
  template <class T>
  T* OpenPage(std::string_view name) const {
    const std::vector<Node*> pages = OpenPages(name);
    return pages.empty() ? nullptr : pages.back()->GetBehaviour<T>();
  }
  Node* LoadPrefebs(std::string_view name, Node* parent);
  float getCanvasWidth() const;
  float getCanvasHeight() const;

  // The message dialog on the pop-up layer.
  void showMessage(const std::string& strMessage, int nType, std::function<void()> sure,
                   std::function<void()> cancle, float timeLimit, bool bTimeLimitShow);
  // An information box: message, second line, one OK button.
  void showMessage(const std::string& strMessage, const std::string& strMessage2);
  // Shows strDelayShowMsg delayTime seconds later; one slot for the text.
  void delayShowMessage(const std::string& strMessage, float delayTime);
  // Closes every page of the page layer, resets the daily counters if due,
  // says the login expired and opens "LoginPage".
  void ExitAllPageAndRelogin();

  // Open, undestroyed pages of that name on either layer, oldest first.
  std::vector<Node*> OpenPages(std::string_view name) const;

  void Update(float dt) override;

  bool g_bIsPad = false;
  bool g_bIsLongScreen = false;
  float fWinsizeDesign = 0.51f;
  int g_nRateCountLimit = 2;
  int g_nRateTimeLimit = 180;
  Node* m_popCanvas = nullptr;
  std::map<std::string, Node*> loadedUI;  // stays empty: pages are not recorded
  std::string strDelayShowMsg;

  // The first page start-up opens.
  std::string firstPage = "HomePage";
  // The last malformed template met, for the log and tests.
  std::string lastTemplateProblem;

 private:
  ShellServices services_;
  PageEvents events_;
  DelayOwner delays_;
};

}  // namespace gomoku
