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
// its class. A name with a template but no factory opens as a bare page.
// The page layer is the manager's own node; the pop-up layer, drawn above it,
// is its sibling "PopCanvas". Each GetUI makes a new instance on top of its
// layer; a page closes by destroying itself.
// Frame thread only.
#pragma once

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
#include "shell/timing_tools.h"

namespace gomoku {

// What the shell's pages reach outside themselves. Hooks to the layers above
// (match, online) are set by the app; each has a harmless default.
struct ShellServices {
  GameSave* save = nullptr;
  const Clock* clock = nullptr;
  TemplateLibrary* templates = nullptr;
  SystemServices* system = nullptr;
  TimingTools* timing = nullptr;
  AppSettings settings;
  Vec2 screen{540, 960};  // the window's size in pixels

  // The online rank name of a score (the match layer's rank table).
  std::function<std::string(int score)> rankName = [](int) { return std::string(); };
  // The ads facade's own check whether a store-rating prompt may be shown.
  std::function<bool()> adsAllowRating = [] { return false; };
  // The hall client: whether it is logged in, and a request to connect.
  std::function<bool()> hallLoggedIn = [] { return false; };
  std::function<void()> hallConnect = [] {};
  // The login client: close its connection; log in again.
  std::function<void()> closeLoginConnection = [] {};
  std::function<void()> relogin = [] {};
  // Match set-ups that the home page asks for before opening "GamePage".
  std::function<void()> startLocalTwoPlayers = [] {};
  std::function<void()> startOnlineMatch = [] {};
  // The open match screen redraws its move numbers.
  std::function<void()> refreshMoveNumbers = [] {};
  // The rating page shows a notice (once it exists).
  std::function<void(int notice)> showRateNotice = [](int) {};
  // Called once per frame by the manager (the hall client's pump).
  std::function<void()> perFrame = [] {};
};

class UIManager : public Behaviour {
 public:
  using PageFactory = std::function<void(Node& page)>;

  // The design canvas, in layout units.
  static constexpr float kCanvasWidth = 750;
  static constexpr float kCanvasHeight = 1334;

  // Registers the code of the page named name (replacing any earlier one).
  static void RegisterPage(const std::string& name, PageFactory factory);

  // Makes the page layer and the pop-up layer under root and the manager on
  // the page layer. The first manager made becomes Instance.
  static UIManager& Create(Node& root, ShellServices services);
  explicit UIManager(ShellServices services);
  ~UIManager() override;
  static UIManager* Instance();

  ShellServices& services() { return services_; }
  GameSave& save() { return *services_.save; }

  // Start-up: tablet and tall-screen flags, rate limits, the daily counters,
  // the first page, and the native login 2.5 s later.
  void Start();
  // The window changed size (pixels): the flags follow its shape.
  void SetScreenSize(Vec2 screen);

  Node* LoadUI(std::string_view name, int nCanvas = 0);
  Node* GetUI(std::string_view name, int nCanvas = 0);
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
  DelayOwner delays_;
};

}  // namespace gomoku
