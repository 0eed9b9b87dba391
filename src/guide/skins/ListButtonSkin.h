#pragma once
// A list-row button: one rectangle over the whole button, invisible when up
// and half opaque while pressed.
#include "guide/skins/LayeredButtonSkin.h"

namespace guide {

class ListButtonSkin : public LayeredButtonSkin {
 public:
  ListButtonSkin();
};

}  // namespace guide
