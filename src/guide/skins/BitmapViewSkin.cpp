/*
 * Repaints the grid at the skin's current size, clearing the previous drawing first.
 */
#include "guide/skins/BitmapViewSkin.h"

namespace guide {

BitmapViewSkin::BitmapViewSkin() {
  addState("disabled");
  addState("normal");
}

void BitmapViewSkin::updateDisplayList(double width, double height) {
  auto& g = graphics();
  g.clear();
  g.drawImage(BG_GRID, 0, 0, width, height);
}

}  // namespace guide
