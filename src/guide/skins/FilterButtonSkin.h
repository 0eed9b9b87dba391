#pragma once
// A filter-screen button: background, a bottom rule and a press overlay, then
// the label; pressed, the overlay shows; disabled, background and label are
// half opaque.
#include "guide/skins/LayeredButtonSkin.h"

namespace guide {

class FilterButtonSkin : public LayeredButtonSkin {
 public:
  FilterButtonSkin();
};

}  // namespace guide
