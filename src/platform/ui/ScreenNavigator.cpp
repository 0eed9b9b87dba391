/*
 * Keeps a stack of entries, each with a class name, data, context and possibly a live screen.
 * Every move follows the same path: leaveTop() retires the current screen, the stack changes,
 * record() logs the change and showTop() makes or reveals the new top. An entry can outlive its
 * screen, which is then made afresh from the entry when it is uncovered. Screen hooks may call
 * back into the navigator, so showTop() and leaveTop() check or look up their state again after
 * running them.
 */
#include "platform/ui/ScreenNavigator.h"

#include "platform/ui/PlaceholderScreen.h"
#include "platform/ui/ScreenRegistry.h"

namespace platform {

std::string ScreenNavigator::Change::describe() const {
  static const char* actions[] = {"first", "push", "pop", "replace"};
  // The array must stay in the order of the Change::Action values, which index it.
  std::string out = actions[static_cast<int>(action)];
  out += " ";
  if (!from.empty()) out += from + " -> ";
  out += to + " (" + transition.describe() + (usedDefault ? ", default" : "") + ")";
  return out;
}

ScreenNavigator::ScreenNavigator(std::string id, std::string firstScreen)
    : Component(std::move(id)),
      first_(std::move(firstScreen)),
      defaultPush_(ScreenTransition::slide(ScreenTransition::Mode::Push, ScreenTransition::Direction::Left)),
      defaultPop_(ScreenTransition::slide(ScreenTransition::Mode::Push, ScreenTransition::Direction::Right)) {}

ScreenNavigator::~ScreenNavigator() = default;

void ScreenNavigator::setFirstScreen(std::string className, Value data, Value context) {
  first_ = std::move(className);
  firstData_ = std::move(data);
  firstContext_ = std::move(context);
  // A navigator started without a first screen shows one as soon as it is set; in other cases the
  // values are only stored.
  if (started_ && stack_.empty()) {
    stack_.push_back({first_, firstData_, firstContext_});
    record(Change::Action::First, "", first_, nullptr, defaultPush_);
    showTop();
  }
}

void ScreenNavigator::start() {
  if (started_) return;
  started_ = true;
  // Screens pushed before start() stay as they are, and the first screen is not placed under them.
  if (first_.empty() || !stack_.empty()) return;
  stack_.push_back({first_, firstData_, firstContext_});
  record(Change::Action::First, "", first_, nullptr, defaultPush_);
  showTop();
}

void ScreenNavigator::pushScreen(const std::string& className, Value data, Value context, ScreenTransitionPtr transition) {
  std::string from = stack_.empty() ? std::string() : stack_.back().className;
  // A covered screen stays alive only if it asks to with keepAlive; its entry remains on the stack
  // either way.
  if (!stack_.empty()) leaveTop(!stack_.back().screen || !stack_.back().screen->keepAlive());
  stack_.push_back({className, std::move(data), std::move(context)});
  record(Change::Action::Push, from, className, transition, defaultPush_);
  showTop();
}

bool ScreenNavigator::popScreen(ScreenTransitionPtr transition) {
  // The bottom entry is never popped.
  if (stack_.size() < 2) return false;
  std::string from = stack_.back().className;
  // Must precede pop_back(), since leaveTop() works on the last entry.
  leaveTop(true);
  stack_.pop_back();
  record(Change::Action::Pop, from, stack_.back().className, transition, defaultPop_);
  showTop();
  return true;
}

void ScreenNavigator::replaceScreen(const std::string& className, Value data, Value context,
                                    ScreenTransitionPtr transition) {
  std::string from;
  if (!stack_.empty()) {
    from = stack_.back().className;
    leaveTop(true);
    stack_.pop_back();
  }
  stack_.push_back({className, std::move(data), std::move(context)});
  record(Change::Action::Replace, from, className, transition, defaultPush_);
  showTop();
}

Screen* ScreenNavigator::activeScreen() const {
  // While created() runs, active_ is still false, so the result is null.
  if (stack_.empty() || !stack_.back().screen || !stack_.back().screen->isActive()) return nullptr;
  return stack_.back().screen;
}

std::vector<std::string> ScreenNavigator::stackClassNames() const {
  std::vector<std::string> out;
  for (auto& e : stack_) out.push_back(e.className);
  return out;
}

Screen* ScreenNavigator::screenAt(std::size_t i) const { return i < stack_.size() ? stack_[i].screen : nullptr; }

void ScreenNavigator::setDefaultLeftContent(std::unique_ptr<Component> content) {
  if (defaultLeft_) releaseLater(removeChild(*defaultLeft_));
  defaultLeft_ = content ? &addChild(std::move(content)) : nullptr;
}

std::unique_ptr<Screen> ScreenNavigator::make(const Entry& entry) {
  std::unique_ptr<Screen> screen = ScreenRegistry::create(entry.className);
  // An unregistered class name still gives a screen, so navigation goes on.
  if (!screen) screen = std::make_unique<PlaceholderScreen>(entry.className);
  screen->className_ = entry.className;
  screen->data_ = entry.data;
  screen->context_ = entry.context;
  screen->navigator_ = this;
  return screen;
}

void ScreenNavigator::size(Screen& screen) {
  if (hasGivenWidth()) screen.setLayoutSize(width(), height());
}

void ScreenNavigator::updateDisplayList(double, double) {
  // Hidden screens that were kept alive are resized too, ready for their return.
  for (auto& e : stack_)
    if (e.screen) size(*e.screen);
}

void ScreenNavigator::showTop() {
  if (stack_.empty()) return;
  std::size_t depth = stack_.size();
  Screen* screen = stack_.back().screen;
  // Without a live screen the entry is either new or was let go while covered. In the second case
  // created() runs on a new object, with the entry's stored data but none of the old screen's
  // state.
  if (!screen) {
    screen = &addChild(make(stack_.back()));
    // Stored before created(), so a navigation call made in that hook finds this screen and can
    // retire it.
    stack_.back().screen = screen;
    size(*screen);
    screen->created();
    // created() may itself have moved the navigator on.
    if (stack_.size() != depth || stack_.back().screen != screen) return;
  }
  // Undoes the hiding that leaveTop() applied to a screen kept alive.
  screen->setVisible(true);
  screen->active_ = true;
  screen->activated();
}

void ScreenNavigator::leaveTop(bool letGo) {
  Entry& entry = stack_.back();
  Screen* screen = entry.screen;
  if (!screen) return;
  if (screen->active_) {
    // Cleared before the hook, so that isActive() is already false there and a nested leaveTop()
    // does not call deactivated() twice.
    screen->active_ = false;
    screen->deactivated();
  }
  if (!letGo) {
    screen->setVisible(false);
    return;
  }
  screen->removed();
  screen->releaseHeld();
  // Finds the entry by its screen again, because a hook may have changed the stack since the
  // reference was taken.
  for (auto& e : stack_)
    if (e.screen == screen) e.screen = nullptr;
  releaseLater(removeChild(*screen));
}

void ScreenNavigator::record(Change::Action action, const std::string& from, const std::string& to,
                             const ScreenTransitionPtr& given, const ScreenTransitionPtr& fallback) {
  const ScreenTransitionPtr& played = given ? given : fallback;
  // Stores a copy of the transition, so the log entry does not change if the shared object does
  // later.
  ScreenTransition copy = played ? *played : *ScreenTransition::slide(ScreenTransition::Mode::Push, ScreenTransition::Direction::Left, 0);
  changes_.push_back({action, from, to, copy, !given});
}

}  // namespace platform
