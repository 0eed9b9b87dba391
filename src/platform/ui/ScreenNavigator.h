#pragma once
// A stack of screens. Each entry keeps its class name, data and context; the
// top screen is the active one. A covered screen that is not keepAlive is let
// go and made again from its entry (class, data, context) when uncovered. An
// unregistered class shows a PlaceholderScreen titled with its name.
//
// Every change is recorded (action, classes, the transition that played) and
// happens at once; a transition is not waited for. With no transition given,
// the navigator's default one for that action plays. Once the navigator has a
// size (explicit or from its container's layout), its screens take it, a new
// screen before its created() hook.
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/ui/Component.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTransition.h"

namespace platform {

class ScreenNavigator : public Component {
 public:
  struct Change {
    enum class Action { First, Push, Pop, Replace };
    Action action;
    std::string from;          // class of the screen left ("" for First)
    std::string to;            // class of the screen shown
    ScreenTransition transition;  // a copy of what played (as it was then)
    bool usedDefault = false;  // no transition was given
    std::string describe() const;  // e.g. "push DiningListView -> ToDoFilterView (slide cover up 300ms)"
  };

  explicit ScreenNavigator(std::string id = "", std::string firstScreen = "");
  ~ScreenNavigator() override;

  // The first screen, shown when the application starts (or at once when it
  // has started already).
  void setFirstScreen(std::string className, Value data = {}, Value context = {});
  const std::string& firstScreen() const { return first_; }

  void pushScreen(const std::string& className, Value data = {}, Value context = {},
                  ScreenTransitionPtr transition = nullptr);
  // false (nothing happens) with fewer than two screens.
  bool popScreen(ScreenTransitionPtr transition = nullptr);
  // Replaces only the top screen, always with a new one; pushes on an empty stack.
  void replaceScreen(const std::string& className, Value data = {}, Value context = {},
                     ScreenTransitionPtr transition = nullptr);

  Screen* activeScreen() const;
  std::size_t length() const { return stack_.size(); }
  std::vector<std::string> stackClassNames() const;
  // The screen object of entry i (0 = bottom), nullptr when it was let go.
  Screen* screenAt(std::size_t i) const;

  const std::vector<Change>& changes() const { return changes_; }

  ScreenTransitionPtr defaultPushTransition() const { return defaultPush_; }
  ScreenTransitionPtr defaultPopTransition() const { return defaultPop_; }
  void setDefaultPushTransition(ScreenTransitionPtr t) { defaultPush_ = std::move(t); }
  void setDefaultPopTransition(ScreenTransitionPtr t) { defaultPop_ = std::move(t); }

  // Shown in the active screen's left header group while the screen puts
  // nothing there (a menu button, say). Owned.
  void setDefaultLeftContent(std::unique_ptr<Component> content);
  Component* defaultLeftContent() const { return defaultLeft_; }

  void updateDisplayList(double width, double height) override;

  // Called by the application when it starts.
  void start();
  bool started() const { return started_; }

 private:
  struct Entry {
    std::string className;
    Value data;
    Value context;
    Screen* screen = nullptr;  // a child of the navigator while it lives
  };
  std::unique_ptr<Screen> make(const Entry& entry);
  void size(Screen& screen);
  void showTop();
  void leaveTop(bool letGo);
  void record(Change::Action action, const std::string& from, const std::string& to,
              const ScreenTransitionPtr& given, const ScreenTransitionPtr& fallback);

  std::string first_;
  Value firstData_;
  Value firstContext_;
  bool started_ = false;
  std::vector<Entry> stack_;
  std::vector<Change> changes_;
  ScreenTransitionPtr defaultPush_;
  ScreenTransitionPtr defaultPop_;
  Component* defaultLeft_ = nullptr;  // a child of the navigator
};

}  // namespace platform
