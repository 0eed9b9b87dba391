#pragma once
// A row of the Near Me category choice: the option's `labelField`, the grouped
// look, and the picture chosen by the row's selection in the list (the one
// choice made there).
#include "guide/renderers/StyledIconItemRenderer.h"

namespace guide {

class NearMeFilterItemRenderer : public StyledIconItemRenderer {
 public:
  NearMeFilterItemRenderer();
};

}  // namespace guide
