#pragma once
// The skin of a paged list's scroller. It draws nothing of its own, except
// while the platform captures the scroller as a bitmap for its focus
// highlight: then it fills its whole area with opaque black.
#include <cstdint>

#include "platform/ui/Skin.h"

namespace guide {

class PagedListScrollerSkin : public platform::Skin {
 public:
  static constexpr std::uint32_t CAPTURE_COLOR = 0x000000;

  void beginHighlightBitmapCapture();
  void endHighlightBitmapCapture();
  bool capturing() const { return capturing_; }

  void updateDisplayList(double width, double height) override;

 private:
  bool capturing_ = false;
};

}  // namespace guide
