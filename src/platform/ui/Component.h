#pragma once
// The node of the UI tree: it holds state, not pixels. A component owns its
// children; a child's events bubble to its parent. Besides id, visibility,
// enabled and alpha it carries a size (explicit or measured), styles looked up
// through its ancestors, named view states with transitions, recorded drawing
// and the subscriptions it holds for its lifetime.
//
// Shown: visible, alpha above 0, not given an explicit width or height of 0,
// and (when includeIn() was used) the owning component is in one of the named
// states. The owning component is the nearest ancestor that has states.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Subscription.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StateTransition.h"

namespace platform {

class Application;
class Screen;
class Skin;

class Component : public EventDispatcher {
 public:
  // Dispatched (plain Event) after setCurrentState changed the state.
  static inline const std::string CURRENT_STATE_CHANGE = "currentStateChange";
  // Dispatched (plain Event, not bubbling) by tap() on an enabled, shown component.
  static inline const std::string CLICK = "click";
  // Dispatched (plain Event, not bubbling) when width() or height() changed
  // through an explicit or a layout size.
  static inline const std::string RESIZE = "resize";

  explicit Component(std::string id = "");
  ~Component() override;

  const std::string& id() const { return id_; }
  void setId(std::string id) { id_ = std::move(id); }

  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  bool includeInLayout() const { return includeInLayout_; }
  void setIncludeInLayout(bool v) { includeInLayout_ = v; }
  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool v) { enabled_ = v; }
  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a; }

  // Position and size in layout units. width()/height() are the explicit
  // value when set, else the one the parent's layout gave, else the measured
  // one; never less than the minimum size (0 by 0 unless set).
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { x_ = v; }
  void setY(double v) { y_ = v; }
  double width() const {
    return std::max(minWidth_, explicitWidth_ ? *explicitWidth_ : layoutWidth_ ? *layoutWidth_ : measuredWidth());
  }
  double height() const {
    return std::max(minHeight_, explicitHeight_ ? *explicitHeight_ : layoutHeight_ ? *layoutHeight_ : measuredHeight());
  }
  double minWidth() const { return minWidth_; }
  double minHeight() const { return minHeight_; }
  // A change invalidates the layout.
  void setMinimumSize(double w, double h);
  void setWidth(double w);
  void setHeight(double h);
  void clearExplicitWidth() { explicitWidth_.reset(); }
  void clearExplicitHeight() { explicitHeight_.reset(); }
  const std::optional<double>& explicitWidth() const { return explicitWidth_; }
  const std::optional<double>& explicitHeight() const { return explicitHeight_; }
  // The size a parent's layout gives (a navigator to its screens, say); an
  // explicit size still wins. A change invalidates the layout.
  void setLayoutSize(double w, double h);
  // Explicit or given by a layout: not measured from the content.
  bool hasGivenWidth() const { return explicitWidth_ || layoutWidth_; }
  virtual double measuredWidth() const { return 0; }
  virtual double measuredHeight() const { return 0; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double s) { scaleX_ = s; }
  void setScaleY(double s) { scaleY_ = s; }

  // Visible, alpha > 0, no explicit 0 width or height, and in an included state.
  bool isShown() const;
  // isShown() of this component and every ancestor.
  bool isShownOnScreen() const;
  // Shown on screen, and it and every ancestor enabled: the visitor can act on it.
  bool canInteract() const;

  // Tree. add<T>(args...) constructs a child and returns it; children keep order.
  template <typename T, typename... Args>
  T& add(Args&&... args) {
    return addChild(std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <typename T>
  T& addChild(std::unique_ptr<T> child) {
    T& ref = *child;
    adopt(std::move(child), children_.size());
    return ref;
  }
  template <typename T>
  T& addChildAt(std::unique_ptr<T> child, std::size_t index) {
    T& ref = *child;
    adopt(std::move(child), index);
    return ref;
  }
  // Detaches a child and hands it back (nullptr when it is not a child).
  std::unique_ptr<Component> removeChild(Component& child);
  void removeAllChildren();
  const std::vector<std::unique_ptr<Component>>& children() const { return children_; }
  Component* parent() const { return parent_; }

  // Depth-first search of the descendants (not this one) by id.
  Component* find(std::string_view id) const;
  template <typename T>
  T* findAs(std::string_view id) const { return dynamic_cast<T*>(find(id)); }
  // The nearest ancestor (or this) of the given kind; the application at the root.
  Screen* screen() const;
  Application* application() const;

  // Styles: own value, else the nearest ancestor's, else the default set with
  // setDefaultStyle (the build's style sheet); null when none.
  void setStyle(const std::string& name, Value value);
  Value getStyle(const std::string& name) const;
  bool hasOwnStyle(const std::string& name) const;
  static void setDefaultStyle(const std::string& name, Value value);
  static void clearDefaultStyles();

  // View states. The first state added is the initial one. enter runs each
  // time the state is entered (also the initial one, at addState), and is the
  // place to set the state's property values.
  void addState(const std::string& name, std::function<void()> enter = {});
  const std::vector<std::string>& states() const { return stateNames_; }
  bool hasState(const std::string& name) const;
  const std::string& currentState() const { return currentState_; }
  // Enters a known state (an unknown or the current one changes nothing),
  // plays the first matching transition and dispatches CURRENT_STATE_CHANGE.
  void setCurrentState(const std::string& name, bool playTransition = true);
  void addTransition(StateTransition transition);
  // Shown only while the owning component is in one of these states.
  void includeIn(std::initializer_list<std::string> states) { includedIn_.assign(states); }
  void includeIn(std::vector<std::string> states) { includedIn_ = std::move(states); }
  const std::vector<std::string>& includedIn() const { return includedIn_; }
  // The nearest ancestor that has states (the owner of includeIn names).
  Component* stateOwner() const;

  // Tap as the visitor does: when enabled and shown on screen, dispatches
  // CLICK; returns whether it did. Subclasses add their own reaction.
  virtual bool tap();
  // Gestures as the visitor makes them: when shown on screen and enabled,
  // dispatch GestureEvent PAN (offsets) or PINCH (scale factors); return
  // whether they did. Listeners decide what the gesture moves.
  bool pan(double offsetX, double offsetY);
  bool pinch(double scaleX, double scaleY);
  // Convenience: listens for CLICK.
  [[nodiscard]] Subscription onClick(std::function<void()> fn);
  // The text the driver matches a tap by and the text view prints (a
  // button's label); empty for plain components.
  virtual std::string tapLabel() const { return {}; }
  // Whether the text view numbers this component (buttons, toggles, and any
  // component with a CLICK listener).
  virtual bool isTappable() const { return hasEventListener(CLICK); }

  // Recorded drawing of this component.
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  // Skin: drawn after the component at each layout pass; owned.
  void setSkin(std::unique_ptr<Skin> skin);
  Skin* skin() const { return skin_.get(); }

  // Layout pass: invalidateDisplayList() schedules one on the loop (passes are
  // coalesced); validateNow() runs it at once for this subtree. A pass calls
  // updateDisplayList(width(), height()) on each invalid component, then the
  // skin's, then notifies onNextRender listeners.
  void invalidateDisplayList();
  void validateNow();
  virtual void updateDisplayList(double width, double height);
  // Calls fn once, after the next layout pass (the next render).
  [[nodiscard]] static Subscription onNextRender(std::function<void()> fn);

  // Keeps a subscription for this component's lifetime (until releaseHeld()).
  void hold(Subscription subscription) { held_.push_back(std::move(subscription)); }
  void releaseHeld() { held_.clear(); }

  // Destroys a detached component on a later turn of the loop (at once when
  // no Env is installed), so a handler running inside it can finish.
  static void releaseLater(std::unique_ptr<Component> component);

 protected:
  // Called after a state change (old, new), before CURRENT_STATE_CHANGE.
  virtual void stateChanged(const std::string& /*from*/, const std::string& /*to*/) {}
  // Called when this component has been added to a parent.
  virtual void addedToParent() {}
  // Expires when this component is destroyed (to tell after a dispatch).
  std::weak_ptr<int> aliveToken() const { return alive_; }

 private:
  void adopt(std::unique_ptr<Component> child, std::size_t index);
  // Runs change, then dispatches RESIZE when it changed the size (only
  // measured when someone listens).
  template <typename F>
  void resizing(F change);

  std::string id_;
  bool visible_ = true;
  bool includeInLayout_ = true;
  bool enabled_ = true;
  double alpha_ = 1;
  double x_ = 0;
  double y_ = 0;
  std::optional<double> explicitWidth_;
  std::optional<double> explicitHeight_;
  std::optional<double> layoutWidth_;
  std::optional<double> layoutHeight_;
  double minWidth_ = 0;
  double minHeight_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
  Component* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> children_;
  std::vector<std::pair<std::string, Value>> styles_;
  std::vector<std::string> stateNames_;
  std::vector<std::function<void()>> stateEnters_;
  std::string currentState_;
  std::vector<StateTransition> transitions_;
  std::vector<std::string> includedIn_;
  Graphics graphics_;
  std::unique_ptr<Skin> skin_;
  bool invalid_ = false;
  std::vector<Subscription> held_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
