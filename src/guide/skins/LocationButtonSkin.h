#pragma once
// The detail screen's action buttons: background, icon, label and a press
// overlay that darkens while pressed; disabled, background, icon and label
// are half opaque.
#include "guide/skins/LayeredButtonSkin.h"

namespace guide {

class LocationButtonSkin : public LayeredButtonSkin {
 public:
  LocationButtonSkin();
};

}  // namespace guide
