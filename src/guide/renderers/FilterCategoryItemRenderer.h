#pragma once
// A row of the filter screen's filter categories: the category's `name`, the
// grouped look, and the picture chosen by the row's selection in the list.
#include "guide/renderers/StyledIconItemRenderer.h"

namespace guide {

class FilterCategoryItemRenderer : public StyledIconItemRenderer {
 public:
  FilterCategoryItemRenderer();
};

}  // namespace guide
