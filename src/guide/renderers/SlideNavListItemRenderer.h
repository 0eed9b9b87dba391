#pragma once
// One row of the slide navigation, given one AppSection. The section decides
// the row state: "default" (a top-level row that opens a screen), "parent"
// (a row with children, with its indicator), "childMinified" (a folded child
// row, 0 high and without separator) or "child" (an unfolded one); and which
// of the seven section icons shows. A child row given a section comes up folded.
#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RowRenderer.h"

namespace guide {

class SlideNavListItemRenderer : public platform::RowRenderer {
 public:
  SlideNavListItemRenderer();

  void setData(platform::RecordPtr data) override;
  void updateDisplayList(double width, double height) override;

  // A child row folds out ("childMinified" to "child") or in; other rows stay.
  void toggleFolded();

  bool isHome = false;
  bool isFeatured = false;
  bool isThingsToDo = false;
  bool isDeals = false;
  bool isNearMe = false;
  bool isMyTrips = false;
  bool isWalkingTours = false;

 private:
  struct Icon {
    const char* section;
    bool SlideNavListItemRenderer::*flag;
    const char* image;
    const char* picture;
  };
  static const std::array<Icon, 7> ICONS;

  platform::Group* rowGroup_;
  platform::Label* titleLabel_;
  std::array<platform::Image*, 7> iconImages_{};
  platform::Image* indicator_;
  platform::Button* linkButton_;
  double separatorWeight_ = 1;
};

}  // namespace guide
