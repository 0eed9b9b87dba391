/*
 * Brings the UI tree to life and routes the back key, both by walking the tree for navigators.
 * start() works once: it sizes the application from the device, starts the navigators, then
 * dispatches two events, the second through the loop. Without an installed Env, the sizing and the
 * second event are skipped.
 */
#include "platform/ui/Application.h"

#include <functional>

#include "platform/Env.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/SplitScreen.h"

namespace platform {
namespace {

// Lists a parent before its children. With shownOnly, a hidden component cuts off its whole
// subtree.
void collectNavigators(Component& c, std::vector<ScreenNavigator*>& out, bool shownOnly) {
  if (shownOnly && !c.isShown()) return;
  if (auto* nav = dynamic_cast<ScreenNavigator*>(&c)) out.push_back(nav);
  for (auto& child : c.children()) collectNavigators(*child, out, shownOnly);
}

}  // namespace

Application::Application() : Group("application", Layout::Absolute) {}

Application::~Application() {
  if (current_ == this) current_ = nullptr;
}

int Application::runtimeDPI() const { return Env::installed() ? Env::current().device().metrics().densityClass : 160; }

double Application::scaleFactor() const {
  return applicationDPI_ > 0 ? static_cast<double>(runtimeDPI()) / applicationDPI_ : 1.0;
}

void Application::start() {
  if (started_) return;
  started_ = true;
  current_ = this;
  if (Env::installed()) {
    const ScreenMetrics& m = Env::current().device().metrics();
    stage_.setSize(m.fullWidth, m.fullHeight);
    double scale = scaleFactor();
    // With applicationDPI 160 on density class 320 the scale is 2, so 1080 pixels become 540
    // units.
    if (!explicitWidth()) setWidth(m.fullWidth / scale);
    if (!explicitHeight()) setHeight(m.fullHeight / scale);
  }
  std::vector<ScreenNavigator*> navigators;
  collectNavigators(*this, navigators, false);
  for (auto* nav : navigators) nav->start();
  dispatchEvent(Event(CREATION_COMPLETE));
  if (Env::installed()) {
    std::weak_ptr<int> alive = aliveToken();
    // The application may be destroyed before the loop gets here; the token then has expired and
    // this is not touched.
    Env::current().loop().post([this, alive] {
      if (!alive.expired()) dispatchEvent(Event(APPLICATION_COMPLETE));
    });
  }
}

void Application::updateDisplayList(double width, double height) {
  for (auto& child : children())
    if (dynamic_cast<ScreenNavigator*>(child.get()) || dynamic_cast<SplitScreen*>(child.get()))
      child->setLayoutSize(width, height);
}

bool Application::backKeyPressed() {
  std::vector<ScreenNavigator*> navigators;
  collectNavigators(*this, navigators, true);
  // Going backwards reaches a nested navigator before the one containing it.
  for (auto it = navigators.rbegin(); it != navigators.rend(); ++it)
    if ((*it)->length() > 1) return (*it)->popScreen();
  return false;
}

}  // namespace platform
