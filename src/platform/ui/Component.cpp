/*
 * Holds the UI tree's state and drives its layout through one queue shared by all components. A
 * change to size, style, state, skin or children marks the component invalid and queues it, and a
 * single task posted on the loop validates what is queued before calling the render listeners.
 * Questions such as whether a component is shown, can be tapped or has a style are answered by
 * walking the parent links at the time of asking. State changes and taps end in events, so
 * listeners run inside the call that caused them.
 */
#include "platform/ui/Component.h"

#include <algorithm>

#include "platform/Env.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Skin.h"

namespace platform {
namespace {

// The components waiting for a layout pass, and the pass scheduled on the loop.
struct LayoutQueue {
  // Raw pointers: a component is listed here exactly while its invalid_ flag is true, and its
  // destructor takes it out.
  std::vector<Component*> pending;
  bool scheduled = false;
  std::vector<std::shared_ptr<std::function<void()>>> renderListeners;
};

LayoutQueue& queue() {
  static LayoutQueue q;
  return q;
}

std::vector<std::pair<std::string, Value>>& defaultStyles() {
  static std::vector<std::pair<std::string, Value>> styles;
  return styles;
}

// Clears the scheduled flag when the posted pass is run or dropped with its loop.
struct ScheduleGuard {
  // The posted task owns the guard. If the loop discards the task unrun, the flag still clears;
  // otherwise schedule() would return early from then on and no pass would be posted.
  ~ScheduleGuard() { queue().scheduled = false; }
};

void runPass();

void schedule() {
  auto& q = queue();
  if (q.scheduled || !Env::installed()) return;
  q.scheduled = true;
  auto guard = std::make_shared<ScheduleGuard>();
  Env::current().loop().post([guard] { runPass(); });
}

void runPass() {
  auto& q = queue();
  // Cleared before drawing, so that an invalidation made during the pass can post another one.
  q.scheduled = false;
  // validateNow() takes each component off the queue; one that keeps
  // invalidating itself while drawing is left for a later pass.
  for (int steps = 0; !q.pending.empty() && steps < 100000; ++steps) q.pending.front()->validateNow();
  // Moved out first: a listener that calls onNextRender() again waits for the next pass and
  // doesn't alter the list being walked.
  auto listeners = std::move(q.renderListeners);
  q.renderListeners.clear();
  for (auto& l : listeners)
    if (*l) (*l)();
}

}  // namespace

Component::Component(std::string id) : id_(std::move(id)) {}

Component::~Component() {
  // runPass() would otherwise call validateNow() on a destroyed object.
  if (invalid_) std::erase(queue().pending, this);
  held_.clear();
  skin_.reset();
  children_.clear();
}

bool Component::isShown() const {
  if (!visible_ || alpha_ <= 0) return false;
  if (explicitWidth_ && *explicitWidth_ == 0) return false;
  if (explicitHeight_ && *explicitHeight_ == 0) return false;
  // With names given but no ancestor that has states, the component counts as hidden.
  if (!includedIn_.empty()) {
    const Component* owner = stateOwner();
    if (!owner) return false;
    if (std::find(includedIn_.begin(), includedIn_.end(), owner->currentState()) == includedIn_.end()) return false;
  }
  return true;
}

// Compares the resulting sizes, not the values set: with a minimum width of 100, going from an
// explicit 40 to 60 gives 100 both times and sends no RESIZE.
template <typename F>
void Component::resizing(F change) {
  if (!hasEventListener(RESIZE)) {
    change();
    return;
  }
  const double w = width(), h = height();
  change();
  if (width() != w || height() != h) dispatchEvent(Event(RESIZE));
}

void Component::setWidth(double w) {
  resizing([&] { explicitWidth_ = w; });
  invalidateDisplayList();
}

void Component::setHeight(double h) {
  resizing([&] { explicitHeight_ = h; });
  invalidateDisplayList();
}

void Component::setLayoutSize(double w, double h) {
  // A layout may give the same size on every pass without queueing the component again. An unset
  // size equals no number, so a first size of 0 by 0 still counts as a change.
  if (layoutWidth_ == w && layoutHeight_ == h) return;
  resizing([&] {
    layoutWidth_ = w;
    layoutHeight_ = h;
  });
  invalidateDisplayList();
}

void Component::setMinimumSize(double w, double h) {
  if (minWidth_ == w && minHeight_ == h) return;
  resizing([&] {
    minWidth_ = w;
    minHeight_ = h;
  });
  invalidateDisplayList();
}

bool Component::isShownOnScreen() const {
  for (const Component* c = this; c; c = c->parent_)
    if (!c->isShown()) return false;
  return true;
}

// The child must not be null. An index past the end appends, and addedToParent() runs once the
// child is linked and in the list.
void Component::adopt(std::unique_ptr<Component> child, std::size_t index) {
  Component* c = child.get();
  c->parent_ = this;
  c->setEventParent(this);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  c->addedToParent();
  invalidateDisplayList();
}

std::unique_ptr<Component> Component::removeChild(Component& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  out->setEventParent(nullptr);
  return out;
}

void Component::removeAllChildren() {
  auto old = std::move(children_);
  // The list is empty before any child is let go, as without an Env releaseLater() destroys each
  // one at once.
  children_.clear();
  for (auto& c : old) releaseLater(std::move(c));
}

bool Component::canInteract() const {
  if (!isShownOnScreen()) return false;
  for (const Component* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

// With duplicate ids the first match wins, a child's whole subtree coming before its next sibling.
// Skins are not searched.
Component* Component::find(std::string_view id) const {
  for (auto& c : children_) {
    if (c->id_ == id) return c.get();
    if (auto* found = c->find(id)) return found;
  }
  return nullptr;
}

Screen* Component::screen() const {
  for (const Component* c = this; c; c = c->parent_)
    if (auto* s = dynamic_cast<const Screen*>(c)) return const_cast<Screen*>(s);
  return nullptr;
}

// Gives nullptr while the tree this belongs to is not attached to an Application.
Application* Component::application() const {
  const Component* c = this;
  while (c->parent_) c = c->parent_;
  return const_cast<Application*>(dynamic_cast<const Application*>(c));
}

void Component::setStyle(const std::string& name, Value value) {
  for (auto& [k, v] : styles_)
    if (k == name) {
      v = std::move(value);
      invalidateDisplayList();
      return;
    }
  styles_.emplace_back(name, std::move(value));
  invalidateDisplayList();
}

bool Component::hasOwnStyle(const std::string& name) const {
  return std::any_of(styles_.begin(), styles_.end(), [&](auto& s) { return s.first == name; });
}

// The nearest entry ends the search even if its value is null.
Value Component::getStyle(const std::string& name) const {
  for (const Component* c = this; c; c = c->parent_)
    for (auto& [k, v] : c->styles_)
      if (k == name) return v;
  for (auto& [k, v] : defaultStyles())
    if (k == name) return v;
  return {};
}

void Component::setDefaultStyle(const std::string& name, Value value) {
  for (auto& [k, v] : defaultStyles())
    if (k == name) {
      v = std::move(value);
      return;
    }
  defaultStyles().emplace_back(name, std::move(value));
}

void Component::clearDefaultStyles() { defaultStyles().clear(); }

void Component::addState(const std::string& name, std::function<void()> enter) {
  if (hasState(name)) return;
  // stateNames_ and stateEnters_ share their indexes, so both must grow together.
  stateNames_.push_back(name);
  stateEnters_.push_back(std::move(enter));
  if (stateNames_.size() == 1) {
    currentState_ = name;
    if (stateEnters_.front()) stateEnters_.front()();
  }
}

bool Component::hasState(const std::string& name) const {
  return std::find(stateNames_.begin(), stateNames_.end(), name) != stateNames_.end();
}

void Component::setCurrentState(const std::string& name, bool playTransition) {
  auto it = std::find(stateNames_.begin(), stateNames_.end(), name);
  if (it == stateNames_.end() || name == currentState_) return;
  std::string from = currentState_;
  // Set before enter() runs, so that code called from there already sees the new state.
  currentState_ = name;
  if (auto& enter = stateEnters_[static_cast<std::size_t>(it - stateNames_.begin())]) enter();
  invalidateDisplayList();
  stateChanged(from, name);
  if (playTransition) {
    for (auto& t : transitions_)
      if (t.matches(from, name)) {
        // Copied because play() may run code that changes transitions_.
        auto effects = t.effects;
        for (auto& e : effects)
          if (e) e->play();
        break;
      }
  }
  dispatchEvent(Event(CURRENT_STATE_CHANGE));
}

void Component::addTransition(StateTransition transition) { transitions_.push_back(std::move(transition)); }

// Starts at the parent: a component's own states don't decide its own includeIn().
Component* Component::stateOwner() const {
  for (Component* c = parent_; c; c = c->parent_)
    if (!c->stateNames_.empty()) return c;
  return nullptr;
}

bool Component::tap() {
  if (!canInteract()) return false;
  dispatchEvent(Event(CLICK));
  return true;
}

bool Component::pan(double offsetX, double offsetY) {
  if (!canInteract()) return false;
  dispatchEvent(GestureEvent(GestureEvent::PAN, offsetX, offsetY, 1, 1));
  return true;
}

bool Component::pinch(double scaleX, double scaleY) {
  if (!canInteract()) return false;
  dispatchEvent(GestureEvent(GestureEvent::PINCH, 0, 0, scaleX, scaleY));
  return true;
}

Subscription Component::onClick(std::function<void()> fn) {
  return addEventListener(CLICK, [fn = std::move(fn)](const Event&) { fn(); });
}

void Component::setSkin(std::unique_ptr<Skin> skin) {
  skin_ = std::move(skin);
  if (skin_) {
    skin_->host_ = this;
    // The parent link lets the skin inherit the host's styles, though it is not among the host's
    // children.
    skin_->parent_ = this;
    skin_->setEventParent(this);
    skin_->attached();
  }
  invalidateDisplayList();
}

void Component::invalidateDisplayList() {
  if (!invalid_) {
    invalid_ = true;
    queue().pending.push_back(this);
  }
  // Called even when already invalid, since the earlier call may have found no Env to post on.
  schedule();
}

void Component::validateNow() {
  if (invalid_) {
    // Cleared before drawing, so that an invalidation from inside updateDisplayList() queues the
    // component again and is not lost.
    invalid_ = false;
    std::erase(queue().pending, this);
    const Component* sized = this;
    // A skin queued on its own is drawn at its host's size.
    if (auto* self = dynamic_cast<Skin*>(this); self && self->host_) sized = self->host_;
    updateDisplayList(sized->width(), sized->height());
    if (skin_) {
      // The skin is drawn with its host, so its own entry is dropped to avoid drawing it twice.
      skin_->invalid_ = false;
      std::erase(queue().pending, skin_.get());
      skin_->updateDisplayList(width(), height());
    }
  }
  // Children are visited even when this component is valid, as a descendant may not be.
  for (auto& c : children_) c->validateNow();
}

void Component::updateDisplayList(double, double) {}

Subscription Component::onNextRender(std::function<void()> fn) {
  auto slot = std::make_shared<std::function<void()>>(std::move(fn));
  queue().renderListeners.push_back(slot);
  schedule();
  return Subscription([slot] {
    // Erasing covers a listener still queued; emptying the slot covers one that runPass() has
    // already moved out but not yet called.
    std::erase(queue().renderListeners, slot);
    *slot = nullptr;
  });
}

void Component::releaseLater(std::unique_ptr<Component> component) {
  if (!component) return;
  if (!Env::installed()) return;  // destroyed here, at the end of this call
  std::shared_ptr<Component> held(std::move(component));
  // The empty task only owns the component, which is destroyed along with it.
  Env::current().loop().post([held] {});
}

}  // namespace platform
