/*
 * Draws a filter option row whose icon follows the item's own flag.
 */
#include "guide/renderers/FilterOptionItemRenderer.h"

namespace guide {

FilterOptionItemRenderer::FilterOptionItemRenderer() {
  useGroupedListStyle("labelField");
  setIconFunction([this](const platform::RecordPtr& item) { return optionIconHandler(item); });
}

std::string FilterOptionItemRenderer::optionIconHandler(const platform::RecordPtr& item) const {
  // A null item is tested first and gets the unselected picture.
  return item && item->get("selected").asBool() ? selectedImage() : unselectedImage();
}

}  // namespace guide
