#pragma once
// The application: a split screen of the menu pane `leftNav` (the slide
// navigation, for the whole run) and the content pane `rightNav` (the home
// screen first, then every content screen), in the states "default" (menu
// closed) and "menu" (menu open). It turns each ViewEvent raised on either
// pane into a replacement of the content pane's top screen, stores the screen
// metrics in the guide model and sizes the split screen for the device's
// density, and keeps the push registration for the run.
#include <memory>
#include <vector>

#include "guide/TestPushNotifications.h"
#include "guide/events/ViewEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/SplitScreen.h"

namespace guide {

class Trevalo : public platform::Application {
 public:
  // The menu pane's width and the content pane's offset in the state "menu".
  static constexpr double MENU_WIDTH = 260;
  static constexpr std::int64_t CROSS_FADE_MS = 250;

  Trevalo();
  ~Trevalo() override;

  platform::SplitScreen& svn() { return *svn_; }
  platform::ScreenNavigator& leftNav() { return svn_->first(); }
  platform::ScreenNavigator& rightNav() { return svn_->second(); }
  platform::Button& listButton() { return *listButton_; }

  // The application's width, taken when the content has been created.
  double appWidth = 0;

  void completeHandler();
  void letsGetStarted();
  void application1_applicationCompleteHandler();
  void leftNav_changeViewHandler(const ViewEvent& event);
  void switchToDefaultState();
  void listButton_clickHandler();
  void resize1_effectEndHandler();
  void resize2_effectEndHandler();

 private:
  void setRightHeaderButtonsVisible(bool visible);

  platform::SplitScreen* svn_;
  platform::Button* listButton_;
  platform::ScreenTransitionPtr xFadeTrans_ = platform::ScreenTransition::crossFade(CROSS_FADE_MS);
  std::unique_ptr<TestPushNotifications> pushNotifications_;
  std::vector<platform::Timer> defaultStateTimers_;
};

}  // namespace guide
