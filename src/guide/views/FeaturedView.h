#pragma once
// The featured page of the guide's web site in a web pane under a header with
// the featured title, a menu button and browser back and forward buttons. The
// pane is made once, when the screen is first shown, in the viewport below the
// header, and goes with the screen. The menu button opens the menu and hides
// the pane, or closes the menu and shows the pane again with its history.
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebPane.h"

namespace guide {

class FeaturedView : public platform::Screen {
 public:
  static inline const std::string PAGE_PATH = "/app/pages/zorvex.html";

  FeaturedView();
  ~FeaturedView() override;

  void created() override;
  void activated() override;
  void removed() override;

  // The pane, from the first display until the screen goes; null otherwise.
  platform::WebPane* webView() const { return webView_.get(); }
  // Where the pane shows while the menu is closed.
  platform::Rect viewPort() const;

  void listButton_clickHandler();

 private:
  void locationChanged();

  std::unique_ptr<platform::WebPane> webView_;
  bool _pageLoaded = false;
  platform::Button* browserBackButton_;
  platform::Button* browserForwardButton_;
  platform::Subscription locationChange_;
};

}  // namespace guide
