#pragma once
// A square button: one rectangle and the label, blue with white text when up
// or pressed; disabled, the base colours with the whole skin half opaque. It
// sets its button's minimum size to 21 wide and 30 high.
#include "guide/skins/LayeredButtonSkin.h"

namespace guide {

class SquareButtonSkin : public LayeredButtonSkin {
 public:
  static constexpr double MIN_WIDTH = 21;
  static constexpr double MIN_HEIGHT = 30;

  SquareButtonSkin();
};

}  // namespace guide
