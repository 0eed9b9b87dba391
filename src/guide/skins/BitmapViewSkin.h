#pragma once
// The background skin of most screens: the grid picture "assets/bg_grid.png"
// drawn over the whole skin behind the screen's content. States "disabled"
// (the first) and "normal" look the same.
#include <string>

#include "platform/ui/Skin.h"

namespace guide {

class BitmapViewSkin : public platform::Skin {
 public:
  static inline const std::string BG_GRID = "assets/bg_grid.png";

  BitmapViewSkin();
  void updateDisplayList(double width, double height) override;
};

}  // namespace guide
