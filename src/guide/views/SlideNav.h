#pragma once
// The menu: the one screen of the shell's menu pane. It fills the guide
// model's navListDP with every navigation section when it is created, shows
// it one SlideNavListItemRenderer per row, folds the children of "Things To Do"
// out and in, and raises a bubbling, cross-fading ViewEvent for a row that
// has a screen.
#include "platform/data/Record.h"
#include "platform/ui/List.h"
#include "platform/ui/Screen.h"

namespace guide {

class SlideNav : public platform::Screen {
 public:
  SlideNav();

  void created() override;

  // Acts on the row just tapped (also when it was already selected).
  void slideNavList_clickHandler();
  // Folds the rows whose parentName is parentRow's name out or in.
  void handleSubItems(const platform::RecordPtr& parentRow);

  platform::List& slideNavList() { return *slideNavList_; }

 private:
  platform::List* slideNavList_;
};

}  // namespace guide
