/*
 * Paints according to one flag: beginning a capture sets it and draws at once, without waiting for
 * a layout pass, and ending it wipes the fill.
 */
#include "guide/skins/PagedListScrollerSkin.h"

namespace guide {

void PagedListScrollerSkin::beginHighlightBitmapCapture() {
  capturing_ = true;
  const platform::Component* sized = hostComponent() ? hostComponent() : this;
  updateDisplayList(sized->width(), sized->height());
}

void PagedListScrollerSkin::endHighlightBitmapCapture() {
  capturing_ = false;
  graphics().clear();
}

void PagedListScrollerSkin::updateDisplayList(double width, double height) {
  auto& g = graphics();
  g.clear();
  // Clearing comes first, so a pass outside a capture leaves nothing behind.
  if (!capturing_) return;
  g.beginFill(CAPTURE_COLOR, 1);
  g.drawRect(0, 0, width, height);
  g.endFill();
}

}  // namespace guide
