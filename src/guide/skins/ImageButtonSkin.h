#pragma once
// A picture button: the icon under a press overlay that darkens while
// pressed; disabled, the icon is half opaque.
#include "guide/skins/LayeredButtonSkin.h"

namespace guide {

class ImageButtonSkin : public LayeredButtonSkin {
 public:
  ImageButtonSkin();
};

}  // namespace guide
