/*
 * Builds pages from templates by name and places them in one of two layers, the page layer or the
 * popup layer. Opening keeps a fixed order: build, add to the layer, run the registered factory,
 * start the page behaviours; a page's Start can therefore rely on its parent and siblings.
 * Messages take the same path into the popup layer. The manager also holds the services, schedules
 * delayed calls and steps the online link each frame.
 */
#include "shell/ui_manager.h"

#include <iostream>

#include "bridges/ads_sdk.h"
#include "bridges/call_android.h"
#include "shell/page.h"
#include "shell/prompt_dialog.h"

namespace gomoku {

namespace {

UIManager* g_instance = nullptr;

std::map<std::string, UIManager::PageFactory>& Factories() {
  // Built on first use, so pages can register before any manager exists.
  static std::map<std::string, UIManager::PageFactory> factories;
  return factories;
}

// Starts every page behaviour of a freshly built page.
void StartPages(Node& page) {
  for (const auto& b : page.behaviours())
    if (auto* p = dynamic_cast<Page*>(b.get())) p->Start();
}

}  // namespace

void UIManager::RegisterPage(const std::string& name, PageFactory factory) {
  // Registering a name again replaces its earlier factory.
  Factories()[name] = std::move(factory);
}

bool UIManager::HasPage(const std::string& name) { return Factories().count(name) > 0; }

UIManager& UIManager::Create(Node& root, ShellServices services) {
  auto layer = std::make_unique<Node>("UIManager");
  layer->rect = {0, 0, kCanvasWidth, kCanvasHeight};
  Node* pages = root.AddChild(std::move(layer));
  // A sibling of the page layer, not a child, so clearing the pages leaves the popups alone.
  auto pop = std::make_unique<Node>("PopCanvas");
  pop->rect = {0, 0, kCanvasWidth, kCanvasHeight};
  Node* popup = root.AddChild(std::move(pop));
  UIManager& ui = pages->AddBehaviour<UIManager>(std::move(services));
  ui.m_popCanvas = popup;
  return ui;
}

UIManager::UIManager(ShellServices services) : services_(std::move(services)) {
  // The first manager keeps the place; one built while it lives does not take over, and clears
  // nothing when it goes.
  if (!g_instance) g_instance = this;
}

UIManager::~UIManager() {
  if (g_instance == this) g_instance = nullptr;
}

UIManager* UIManager::Instance() { return g_instance; }

void UIManager::SetScreenSize(Vec2 screen) {
  services_.screen = screen;
  // Width over height, with 1.0 standing in when the height is not positive, which avoids dividing
  // by zero. A 768 by 1024 screen gives 0.75, above the 0.65 pad limit; 1080 by 1920 gives 0.5625,
  // below it.
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  // The canvas is letterboxed to fit, so a tablet's height-driven scaling is
  // what the layout already does; the flags tell pages the screen's shape.
  g_bIsPad = aspect > 0.65f;
  g_bIsLongScreen = fWinsizeDesign > aspect;
}

void UIManager::Start() {
  SetScreenSize(services_.screen);
  g_nRateCountLimit = 2;
  g_nRateTimeLimit = 180;
  // Placed before GetUI, which starts the first page at once, so that page comes after the daily
  // check.
  save().CheckDailyCounters();
  GetUI(firstPage, 0);
  delays_.Timeout(2500, [] { CallAndroid::callAndroidLogin(); });
}

OnlineLink& UIManager::online() {
  // Stands in when no link was supplied, so callers get a usable reference and need no null check.
  static OfflineLink offline;
  return services_.online ? *services_.online : offline;
}

bool UIManager::AllowRating() const { return services_.ads && services_.ads->AllowRating(); }

Node* UIManager::LoadUI(std::string_view name, int nCanvas, std::any args) {
  if (!services_.templates) return nullptr;
  std::string problem;
  std::unique_ptr<Node> page = services_.templates->Build("UI", name, &problem);
  if (!page) {
    // A build can fail without giving a reason; then the null result is the only sign and
    // lastTemplateProblem keeps its earlier text.
    if (!problem.empty()) {
      lastTemplateProblem = problem;
      std::clog << problem << "\n";
    }
    return nullptr;
  }
  page->SetName(std::string(name));
  // Only 1, with a popup layer present, selects that layer; any other number falls back to the
  // page layer.
  Node* layer = nCanvas == 1 && m_popCanvas ? m_popCanvas : &node();
  Node* added = layer->AddChild(std::move(page));
  auto it = Factories().find(std::string(name));
  // A page without a factory is still returned, but its args are dropped and no Start is run here.
  if (it != Factories().end() && it->second) {
    // The context is a temporary that ends with this call, so a factory must not keep a reference
    // to it.
    it->second(*added, PageContext{*this, std::move(args)});
    StartPages(*added);
  }
  return added;
}

Node* UIManager::GetUI(std::string_view name, int nCanvas, std::any args) {
  Node* page = LoadUI(name, nCanvas, std::move(args));
  // Runs after the page's own Start, so a page which that Start opened in the same layer ends up
  // before this one.
  if (page) page->SetAsLastSibling();
  return page;
}

Node* UIManager::LoadPrefebs(std::string_view name, Node* parent) {
  if (!services_.templates || !parent) return nullptr;
  std::string problem;
  std::unique_ptr<Node> widget = services_.templates->Build("Prefebs", name, &problem);
  if (!widget) {
    if (!problem.empty()) {
      lastTemplateProblem = problem;
      std::clog << problem << "\n";
    }
    return nullptr;
  }
  widget->SetName(std::string(name));
  Node* added = parent->AddChild(std::move(widget));
  // No factory is run for a widget, unlike in LoadUI; only page behaviours it already carries are
  // started.
  StartPages(*added);
  return added;
}

float UIManager::getCanvasWidth() const { return node().rect.w; }

float UIManager::getCanvasHeight() const { return node().rect.h; }

void UIManager::showMessage(const std::string& strMessage, int nType, std::function<void()> sure,
                            std::function<void()> cancle, float timeLimit, bool bTimeLimitShow) {
  Node* page = GetUI(UI_PromptDialog::kName, 1);
  if (!page) return;
  // The page sees the canvas, letterboxed into the window: its width is the
  // screen the rule compares, so a large window never scales past the canvas.
  const float width = getCanvasWidth();
  // Applies above a width of 1050: at 1200, 1200 / 750 is 1.6 and the scale becomes 1.2.
  if (UI_PromptDialog::IsWideScreen(width)) page->scale = width / 750.0f - 0.4f;
  if (auto* dialog = page->GetBehaviour<UI_PromptDialog>())
    dialog->setEvent(strMessage, nType, std::move(sure), std::move(cancle), timeLimit,
                     bTimeLimitShow);
}

void UIManager::showMessage(const std::string& strMessage, const std::string& strMessage2) {
  Node* page = GetUI(UI_PromptDialog::kName, 1);
  if (!page) return;
  const float width = getCanvasWidth();
  // Takes off 0.2 where the other overload takes 0.4, so a width of 1200 gives 1.4 here.
  if (UI_PromptDialog::IsWideScreen(width)) page->scale = width / 750.0f - 0.2f;
  if (auto* dialog = page->GetBehaviour<UI_PromptDialog>())
    dialog->setEvent(strMessage, strMessage2);
}

void UIManager::delayShowMessage(const std::string& strMessage, float delayTime) {
  strDelayShowMsg = strMessage;
  // The delay comes in seconds: 1.5 becomes 1500 ms, and a fraction of a millisecond is cut off.
  const int millis = static_cast<int>(delayTime * 1000.0f);
  delays_.Timeout(millis, [this] { showMessage(strDelayShowMsg, 0, nullptr, nullptr, 0, true); });
}

void UIManager::ExitAllPageAndRelogin() {
  for (const auto& page : node().children()) page->Destroy();
  save().CheckDailyCounters();
  // The limit of 2 makes the dialog cancel itself after about two seconds, and false means the
  // countdown text is not switched on.
  showMessage("您的登录已失效，系统将自动重新登陆", 0, nullptr, nullptr, 2, false);
  GetUI("LoginPage", 0);
}

// Lists matches of the page layer first, then those of the popup layer, each in child order. The
// pointers stay owned by their layers, so they are for use at once rather than for keeping.
std::vector<Node*> UIManager::OpenPages(std::string_view name) const {
  std::vector<Node*> out;
  for (const Node* layer :
       {static_cast<const Node*>(&node()), static_cast<const Node*>(m_popCanvas)}) {
    if (!layer) continue;
    for (const auto& page : layer->children())
      if (!page->IsDestroyed() && page->name() == name) out.push_back(page.get());
  }
  return out;
}

// Without a real link the step goes to the shared offline one.
void UIManager::Update(float) { online().FrameStep(); }

}  // namespace gomoku
