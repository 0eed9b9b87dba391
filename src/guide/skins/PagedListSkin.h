#pragma once
// The skin of a list whose items are pages: the list's background and border,
// its scroller (wearing PagedListScrollerSkin, its viewport inset by the
// border) and, laid over the list, one dot per item, the current page's dot in
// a colour of its own. Redrawn at each layout pass of the list (after its rows
// change, it scrolls, or a style or scroll policy changes).
//
// Styles read from the list: borderVisible, borderColor, borderAlpha,
// contentBackgroundColor, contentBackgroundAlpha.
#include <cstdint>

#include "platform/ui/Skin.h"

namespace guide {

class PagedListScrollerSkin;

class PagedListSkin : public platform::Skin {
 public:
  enum class Orientation { Horizontal, Vertical };

  static constexpr std::uint32_t CURRENT_PAGE_COLOR = 0x4588C5;
  static constexpr std::uint32_t OTHER_PAGE_COLOR = 0xE5176E;

  PagedListSkin();

  // The side of one dot's square cell: 32 at an authored density of 320, 24 at
  // 240, 16 at any other (and without an application).
  unsigned indicatorSize() const;
  // Horizontal when the list scrolls horizontally ("on") and not vertically.
  Orientation orientation() const;

  platform::Component& pageIndicator() { return *pageIndicator_; }
  platform::Component& scroller() { return *scroller_; }
  platform::Component& viewport() { return *viewport_; }
  PagedListScrollerSkin& scrollerSkin() { return *scrollerSkin_; }

  void updateDisplayList(double width, double height) override;

 private:
  void drawBackground(double width, double height, double border);
  void drawDots(double width, double height, double border);

  platform::Component* scroller_;
  platform::Component* viewport_;
  PagedListScrollerSkin* scrollerSkin_;
  platform::Component* pageIndicator_;
};

}  // namespace guide
