#pragma once
// A row of one filter category's options: the option's `labelField`, the
// grouped look, and the check mark of the option's own `selected` flag, so
// every chosen option shows as chosen, whatever row the list selected.
#include "guide/renderers/StyledIconItemRenderer.h"

namespace guide {

class FilterOptionItemRenderer : public StyledIconItemRenderer {
 public:
  FilterOptionItemRenderer();

  // selectedImage when the item's `selected` is true, else unselectedImage.
  std::string optionIconHandler(const platform::RecordPtr& item) const;
};

}  // namespace guide
